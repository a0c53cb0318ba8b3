// The daily and statistics words table, written for each language's players.
#include "data/DailyWords.h"

#include <array>
#include <string_view>

namespace game {
namespace {

// Looks up translated words, month names, weekday headings and date texts in constant tables. Each
// table has one column or row per language, and the lookups turn a Lang into that position through
// Index. ShortDate builds on MonthName, and LongDate puts the year around ShortDate. The three
// tables share one language order, so a language added or moved in one must be added or moved in
// the others too.
struct Entry {
    // Compared exactly, case included. Keys must be unique, because the lookup stops at the first
    // match.
    const char* key;
    // In the order of kAllLangs: Eng, Jp, TayBaNha (es), BoDaoNha (pt), China, German, Arab, Korean.
    std::array<const char*, kLangCount> text;
};

// The row order is the order DailyWordKeys returns. A text left out at the end of a row becomes a
// null pointer, which DailyWord replaces with the English one. The marker {0} may stand anywhere
// in a text, as in "第{0}关", but should occur once, since just the first one is replaced.
const Entry kDailyWords[] = {
    {"Daily",
     {"Daily puzzle", "デイリーパズル", "Reto diario", "Desafio diário", "每日挑战", "Tagesrätsel",
      "لغز اليوم", "오늘의 퍼즐"}},
    {"DailyPlay", {"Play", "プレイ", "Jugar", "Jogar", "开始", "Spielen", "العب", "플레이"}},
    {"DailyContinue",
     {"Continue", "つづける", "Continuar", "Continuar", "继续", "Weiter", "تابع", "계속하기"}},
    {"DailyPractice", {"Practice", "練習", "Practicar", "Treinar", "练习", "Üben", "تدرّب", "연습"}},
    {"DailyCounted",
     {"Today's result is in!", "今日の記録が残りました！", "¡Tu resultado de hoy está guardado!",
      "Seu resultado de hoje foi registrado!", "今日的成绩已记录！", "Dein Ergebnis für heute zählt!",
      "تم تسجيل نتيجة اليوم!", "오늘의 기록이 저장됐어요!"}},
    {"DailyPracticeNote",
     {"Practice game: today's result already counts", "練習ゲーム：今日の記録はもう残っています",
      "Partida de práctica: ya cuenta tu resultado de hoy", "Partida de treino: o resultado de hoje já conta",
      "练习局：今日成绩已经记录", "Übungsspiel: dein Ergebnis für heute zählt schon",
      "لعبة تدريب: نتيجة اليوم محسوبة بالفعل", "연습 게임: 오늘의 기록은 이미 저장됐어요"}},
    {"DailyDoneToday",
     {"Come back tomorrow for a new puzzle", "明日また新しいパズルが届きます",
      "Vuelve mañana a por un nuevo reto", "Volte amanhã para um novo desafio", "明天再来挑战新谜题",
      "Morgen wartet ein neues Rätsel", "عد غدًا للغز جديد", "내일 새로운 퍼즐이 기다려요"}},
    {"DailyNewDay",
     {"Everyone gets the same pieces today", "今日はみんな同じピースで遊びます",
      "Hoy todos reciben las mismas piezas", "Hoje todos recebem as mesmas peças", "今天大家拿到的方块都一样",
      "Heute bekommen alle dieselben Teile", "الجميع يحصل على القطع نفسها اليوم",
      "오늘은 모두 같은 블록으로 플레이해요"}},
    {"Streak", {"Streak", "連続", "Racha", "Sequência", "连续", "Serie", "السلسلة", "연속"}},
    {"StreakDays",
     {"{0} days in a row", "{0}日連続", "{0} días seguidos", "{0} dias seguidos", "连续{0}天",
      "{0} Tage in Folge", "{0} أيام متتالية", "{0}일 연속"}},
    {"LongestStreak",
     {"Longest streak", "最長連続", "Racha más larga", "Maior sequência", "最长连续", "Längste Serie",
      "أطول سلسلة", "최장 연속"}},
    {"StreakLost",
     {"Your {0}-day streak has ended. A fresh one starts today!",
      "{0}日の連続記録が途切れました。今日からまた始めよう！",
      "Tu racha de {0} días terminó. ¡Hoy empieza una nueva!",
      "Sua sequência de {0} dias acabou. Hoje começa outra!", "你的{0}天连续记录中断了。今天重新开始吧！",
      "Deine Serie von {0} Tagen ist vorbei. Heute beginnt eine neue!",
      "انتهت سلسلتك التي دامت {0} أيام. ابدأ سلسلة جديدة اليوم!",
      "{0}일 연속 기록이 끝났어요. 오늘 새로 시작해요!"}},
    {"Statistics",
     {"Statistics", "統計", "Estadísticas", "Estatísticas", "统计", "Statistik", "الإحصائيات", "통계"}},
    {"StatsClassic",
     {"Classic", "クラシック", "Clásico", "Clássico", "经典", "Klassisch", "كلاسيكي", "클래식"}},
    {"StatsChallenge",
     {"Challenge", "チャレンジ", "Desafío", "Desafio", "挑战", "Herausforderung", "التحدي", "챌린지"}},
    {"Games", {"Games", "ゲーム数", "Partidas", "Partidas", "局数", "Spiele", "الألعاب", "게임 수"}},
    {"Best", {"Best", "ベスト", "Mejor", "Melhor", "最高", "Bestwert", "الأفضل", "최고"}},
    {"Average", {"Average", "平均", "Media", "Média", "平均", "Schnitt", "المتوسط", "평균"}},
    {"Lines", {"Lines", "ライン", "Líneas", "Linhas", "消除行数", "Reihen", "الصفوف", "줄"}},
    {"BestCombo",
     {"Best combo", "最高コンボ", "Mejor combo", "Melhor combo", "最高连击", "Beste Kombo",
      "أفضل سلسلة ضربات", "최고 콤보"}},
    {"DaysPlayed",
     {"Days played", "プレイ日数", "Días jugados", "Dias jogados", "游玩天数", "Gespielte Tage",
      "الأيام الملعوبة", "플레이한 날"}},
    {"HighestLevel",
     {"Highest level", "最高ステージ", "Nivel más alto", "Nível mais alto", "最高关卡", "Höchstes Level",
      "أعلى مرحلة", "최고 레벨"}},
    {"Wins", {"Wins", "勝ち", "Victorias", "Vitórias", "胜利", "Siege", "الانتصارات", "승리"}},
    {"Losses", {"Losses", "負け", "Derrotas", "Derrotas", "失败", "Niederlagen", "الخسارات", "패배"}},
    {"MostTries",
     {"Most tries", "挑戦回数が多いステージ", "Más intentos", "Mais tentativas", "尝试最多",
      "Meiste Versuche", "أكثر المحاولات", "가장 많이 도전"}},
    {"LevelTries",
     {"Level {0}", "ステージ{0}", "Nivel {0}", "Nível {0}", "第{0}关", "Level {0}", "المرحلة {0}",
      "레벨 {0}"}},
    {"LastScores",
     {"Last 30 scores", "直近30回のスコア", "Últimas 30 puntuaciones", "Últimas 30 pontuações",
      "最近30局得分", "Letzte 30 Punktzahlen", "آخر 30 نتيجة", "최근 30회 점수"}},
    {"NoGamesYet",
     {"No games yet: your scores will show here", "まだ記録がありません", "Aún no hay partidas",
      "Ainda não há partidas", "还没有对局记录", "Noch keine Spiele", "لا توجد ألعاب بعد",
      "아직 게임 기록이 없어요"}},
    {"Score", {"Score", "スコア", "Puntos", "Pontos", "得分", "Punkte", "النقاط", "점수"}},
    {"Share", {"Share", "シェア", "Compartir", "Compartilhar", "分享", "Teilen", "مشاركة", "공유"}},
    {"ShareHeading",
     {"Blockwise daily", "Blockwise デイリー", "Blockwise diario", "Blockwise diário", "Blockwise 每日挑战",
      "Blockwise Tagesrätsel", "Blockwise اليومي", "Blockwise 데일리"}},
    {"ShareScore",
     {"Score {0}", "スコア {0}", "Puntos {0}", "Pontos {0}", "得分 {0}", "{0} Punkte", "النقاط {0}",
      "점수 {0}"}},
    {"ShareLines",
     {"{0} lines", "{0}ライン", "{0} líneas", "{0} linhas", "{0}行", "{0} Reihen", "{0} صفوف", "{0}줄"}},
    {"ShareStreak",
     {"streak {0}", "{0}日連続", "racha {0}", "sequência {0}", "连续{0}天", "Serie {0}", "السلسلة {0}",
      "{0}일 연속"}},
    {"ShareCardSaved",
     {"Picture saved", "画像を保存しました", "Imagen guardada", "Imagem salva", "图片已保存",
      "Bild gespeichert", "تم حفظ الصورة", "이미지를 저장했어요"}},
};

// Rows follow the language order of Entry::text, and January is at index 0. Each row needs its
// twelve names, because MonthName builds a string straight from the pointer with no fallback to
// English.
const std::array<std::array<const char*, 12>, kLangCount> kMonths = {{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
     "November", "December"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
     "noviembre", "diciembre"},
    {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro",
     "novembro", "dezembro"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر",
     "ديسمبر"},
    {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
}};

// Rows follow the same language order, and each week starts on Monday. Spanish has X for Wednesday
// to tell it from Tuesday's M. Portuguese repeats Q and S, so a heading is for display and cannot
// serve to identify a day.
const std::array<std::array<const char*, 7>, kLangCount> kWeekdays = {{
    {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"},
    {"月", "火", "水", "木", "金", "土", "日"},
    {"L", "M", "X", "J", "V", "S", "D"},
    {"S", "T", "Q", "Q", "S", "S", "D"},
    {"一", "二", "三", "四", "五", "六", "日"},
    {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
    {"ن", "ث", "ر", "خ", "ج", "س", "ح"},
    {"월", "화", "수", "목", "금", "토", "일"},
}};

// A value outside the table falls back to row 0, English. A negative one becomes a huge size_t, so
// the single comparison covers both ends.
size_t Index(Lang lang) {
    return static_cast<size_t>(lang) < kLangCount ? static_cast<size_t>(lang) : 0;
}

}  // namespace

// The list is built on the first call and kept for the rest of the program, so callers may hold on
// to the reference. Initialization of a local static is thread-safe.
const std::vector<std::string>& DailyWordKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const Entry& e : kDailyWords) k.emplace_back(e.key);
        return k;
    }();
    return keys;
}

// Scans the table from the top for the key. An unknown key gives an empty string rather than an
// error, so a mistyped key shows up as blank text.
std::string DailyWord(Lang lang, const std::string& key) {
    for (const Entry& e : kDailyWords)
        if (key == e.key) {
            const char* t = e.text[Index(lang)];
            // A null or empty translation falls back to the English text in column 0.
            return t && *t ? t : e.text[0];
        }
    return "";
}

// Fetches the text as the plain overload does, then fills in the number: "StreakDays" in Spanish
// with 5 gives "5 días seguidos". A text without the marker comes back unchanged, and an unknown
// key stays empty.
std::string DailyWord(Lang lang, const std::string& key, long value) {
    std::string text = DailyWord(lang, key);
    const size_t at = text.find("{0}");
    // The 3 is the length of "{0}"; digits are inserted without grouping, so 12345 stays "12345".
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

std::string MonthName(Lang lang, int month) {
    if (month < 1 || month > 12) return "";
    return kMonths[Index(lang)][static_cast<size_t>(month - 1)];
}

// Monday is 0 here, unlike tm_wday, where Sunday is 0. Such a value w has to be passed as (w + 6)
// % 7, which turns Sunday's 0 into 6.
std::string WeekdayShort(Lang lang, int weekday) {
    if (weekday < 0 || weekday > 6) return "";
    return kWeekdays[Index(lang)][static_cast<size_t>(weekday)];
}

// For month 1 and day 3, Korean gives "1월 3일", German "3. Januar", Spanish "3 de enero" and
// English "January 3". The day is neither padded nor checked.
std::string ShortDate(Lang lang, int month, int day) {
    const std::string d = std::to_string(day);
    switch (lang) {
        case Lang::Jp:
        case Lang::China:
            // The month goes in as a number without MonthName, so its range check does not apply
            // here: month 13 would be written as "13月".
            return std::to_string(month) + "月" + d + "日";
        case Lang::Korean:
            return std::to_string(month) + "월 " + d + "일";
        case Lang::German:
            return d + ". " + MonthName(lang, month);
        case Lang::TayBaNha:
        case Lang::BoDaoNha:
            return d + " de " + MonthName(lang, month);
        case Lang::Arab:
            return d + " " + MonthName(lang, month);
        // Takes English and any unlisted value, which matches Index falling back to English for
        // values outside the table.
        default:
            return MonthName(lang, month) + " " + d;
    }
}

// Japanese, Chinese and Korean go from the largest unit to the smallest, so the year comes before
// the short date: "2027年1月3日".
std::string LongDate(Lang lang, int year, int month, int day) {
    const std::string y = std::to_string(year);
    switch (lang) {
        case Lang::Jp:
        case Lang::China:
            return y + "年" + ShortDate(lang, month, day);
        case Lang::Korean:
            return y + "년 " + ShortDate(lang, month, day);
        // The other languages put the year last, after a space, as in German "3. Januar 2027".
        default:
            return ShortDate(lang, month, day) + " " + y;
    }
}

}  // namespace game
