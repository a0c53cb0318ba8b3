// The words table: headings, hints and lesson lines by language, written for each language's players.
#include "data/Words.h"

#include <array>
#include <cstdio>
#include <optional>

#include "data/AssetPath.h"
#include "engine/Files.h"
#include "engine/Json.h"

namespace game {
namespace {

// Looks up display text by key and language, and formats seconds for a clock. Entry pairs a key
// with one string per language, and the kWords table of entries is the source for both WordKeys,
// which lists the keys, and Word, which scans for one of them. ShippedText takes another path: it
// reads the strings file on its first call, keeps the parsed result for the rest of the run, and
// hands over to Localized, not to this table, when the file cannot answer. The numeric value of
// Lang is the column index into an entry, so the enum and the columns must stay in the same order.
struct Entry {
    // Compared by content, exactly and with case, so a caller's "tip5" does not find "Tip5".
    const char* key;
    // In the order of kAllLangs: Eng, Jp, TayBaNha (es), BoDaoNha (pt), China, German, Arab, Korean.
    std::array<const char*, kLangCount> text;
};

// Row order is what WordKeys reports, so moving a row changes that order. Keys should stay unique:
// Word stops at the first match, so a second row with the same key could never be reached, while
// WordKeys would list the key twice. A row with fewer strings than there are languages still
// compiles; the remaining pointers are null, and Word answers those languages in English. The
// strings are matched to languages by position alone, so one left out in the middle shifts every
// later language by one column.
const Entry kWords[] = {
    {"LevelComplete",
     {"Level complete!", "ステージクリア！", "¡Nivel superado!", "Nível concluído!", "关卡完成！",
      "Level geschafft!", "اكتملت المرحلة!", "레벨 완료!"}},
    {"OutOfMoves",
     {"Out of moves", "手数切れ", "Sin movimientos", "Sem movimentos", "步数用完了", "Keine Züge mehr",
      "نفدت الحركات", "이동 횟수 소진"}},
    {"OutOfTime",
     {"Out of time", "時間切れ", "Se acabó el tiempo", "O tempo acabou", "时间到了", "Zeit abgelaufen",
      "انتهى الوقت", "시간 초과"}},
    {"NoSpaceLeft",
     {"No space left", "置ける場所がありません", "No queda espacio", "Sem espaço livre", "没有空位了",
      "Kein Platz mehr", "لم تعد هناك مساحة", "놓을 자리가 없어요"}},
    {"TimeBlockRanOut",
     {"A time block ran out", "タイムブロックが0になった", "Un bloque de tiempo llegó a cero",
      "Um bloco de tempo zerou", "计时方块归零了", "Ein Zeitblock ist abgelaufen", "انتهى وقت مكعب المؤقت",
      "시간 블록이 0이 됐어요"}},
    {"GameOver",
     {"Game over", "ゲームオーバー", "Fin del juego", "Fim de jogo", "游戏结束", "Spiel vorbei",
      "انتهت اللعبة", "게임 오버"}},
    {"NewBest",
     {"New best!", "ベスト更新！", "¡Nuevo récord!", "Novo recorde!", "新纪录！", "Neuer Rekord!",
      "رقم قياسي جديد!", "최고 기록!"}},
    {"Paused",
     {"Paused", "一時停止中", "En pausa", "Pausado", "已暂停", "Pausiert", "متوقفة مؤقتًا", "일시 정지"}},
    {"TapACell",
     {"Tap a cell", "マスをタップ", "Toca una casilla", "Toque numa casa", "点击一个格子",
      "Tippe auf ein Feld", "اضغط على خانة", "칸을 탭하세요"}},
    {"TapAPiece",
     {"Tap a piece", "ピースをタップ", "Toca una pieza", "Toque numa peça", "点击一个方块",
      "Tippe auf ein Teil", "اضغط على قطعة", "조각을 탭하세요"}},
    {"Later", {"Later", "あとで", "Más tarde", "Mais tarde", "以后再说", "Später", "لاحقًا", "나중에"}},
    {"FromLevel10",
     {"From level 10", "レベル10から", "Desde el nivel 10", "A partir do nível 10", "第10关起可用",
      "Ab Level 10", "من المرحلة 10", "레벨 10부터"}},
    {"LessonDrag",
     {"Drag the piece onto the board", "ピースを盤面にドラッグしよう", "Arrastra la pieza al tablero",
      "Arraste a peça para o tabuleiro", "把方块拖到棋盘上", "Zieh das Teil aufs Spielfeld",
      "اسحب القطعة إلى اللوحة", "조각을 판 위로 끌어 놓으세요"}},
    {"LessonLine",
     {"Fill a row or column to clear it", "横か縦の一列を埋めると消えるよ",
      "Llena una fila o columna para borrarla", "Complete uma linha ou coluna para limpá-la",
      "填满一行或一列即可消除", "Füll eine Reihe oder Spalte, um sie abzuräumen", "املأ صفًا أو عمودًا لإزالته",
      "가로줄이나 세로줄을 채우면 사라져요"}},
    {"LessonBooster",
     {"Tap the booster to use it", "ブースターをタップして使おう", "Toca el refuerzo para usarlo",
      "Toque no booster para usá-lo", "点击助推器来使用", "Tippe auf den Booster, um ihn zu nutzen",
      "اضغط على المعزز لاستخدامه", "부스터를 탭해서 사용하세요"}},
    // Captions of the tips that have none of their own in the catalogue, by tip number.
    {"Tip5",
     {"Fill a row or column to clear it", "横か縦の一列を埋めると消えます",
      "Llena una fila o columna para borrarla", "Complete uma linha ou coluna para limpá-la",
      "填满一行或一列即可消除", "Füll eine Reihe oder Spalte, um sie abzuräumen", "املأ صفًا أو عمودًا لإزالته",
      "가로줄이나 세로줄을 채우면 사라져요"}},
    {"Tip7",
     {"Columns clear just like rows", "縦の列も横と同じように消えます",
      "Las columnas se borran igual que las filas", "As colunas somem como as linhas",
      "竖列和横行一样可以消除", "Spalten verschwinden genau wie Reihen", "الأعمدة تُزال مثل الصفوف تمامًا",
      "세로줄도 가로줄처럼 사라져요"}},
    {"Tip8",
     {"Clear a row and a column at once", "横と縦を同時に消そう", "Borra una fila y una columna a la vez",
      "Limpe uma linha e uma coluna de uma vez", "同时消除一行和一列",
      "Räum eine Reihe und eine Spalte auf einmal ab", "أزل صفًا وعمودًا معًا",
      "가로줄과 세로줄을 한 번에 지워 보세요"}},
    {"Tip9",
     {"Clear lines beside a big bubble to pop it", "大きな泡の横のラインを消すと割れます",
      "Borra líneas junto a una burbuja grande para reventarla",
      "Limpe linhas ao lado da bolha grande para estourá-la", "消除大泡泡旁边的行即可戳破它",
      "Räum Linien neben einer großen Blase ab, um sie platzen zu lassen",
      "أزل الصفوف بجانب الفقاعة الكبيرة لتفجيرها", "큰 거품 옆 줄을 지우면 터져요"}},
    {"Tip10",
     {"Clear lines beside a cake to eat it up", "ケーキの横のラインを消して食べよう",
      "Borra líneas junto a un pastel para comértelo", "Limpe linhas ao lado do bolo para comê-lo",
      "消除蛋糕旁边的行来吃掉它", "Räum Linien neben einem Kuchen ab, um ihn aufzuessen",
      "أزل الصفوف بجانب الكعكة لتأكلها", "케이크 옆 줄을 지워서 먹어 치워요"}},
    {"Tip11",
     {"A cleared rocket flies to its target", "消えたロケットは目標へ飛んでいきます",
      "Un cohete liberado vuela hacia su objetivo", "Um foguete liberado voa até o alvo",
      "被消除的火箭会飞向目标", "Eine befreite Rakete fliegt zu ihrem Ziel", "الصاروخ المُحرَّر يطير نحو هدفه",
      "풀려난 로켓은 목표로 날아가요"}},
    {"Tip12",
     {"Bricks break when a line beside them clears", "横のラインが消えるとレンガが壊れます",
      "Los ladrillos se rompen al borrar una línea a su lado",
      "Os tijolos quebram quando uma linha ao lado some", "旁边的行被消除时砖块会碎",
      "Ziegel zerbrechen, wenn daneben eine Linie verschwindet", "ينكسر الطوب عند إزالة صف بجانبه",
      "옆 줄이 지워지면 벽돌이 깨져요"}},
    {"Tip13",
     {"Chocolate melts when a line beside it clears", "横のラインが消えるとチョコが溶けます",
      "El chocolate se derrite al borrar una línea a su lado",
      "O chocolate derrete quando uma linha ao lado some", "旁边的行被消除时巧克力会融化",
      "Schokolade schmilzt, wenn daneben eine Linie verschwindet", "تذوب الشوكولاتة عند إزالة صف بجانبها",
      "옆 줄이 지워지면 초콜릿이 녹아요"}},
    {"Tip14",
     {"Boosters break chains too", "ブースターは鎖も壊せます", "Los refuerzos también rompen cadenas",
      "Os boosters também quebram correntes", "助推器也能打碎锁链", "Booster sprengen auch Ketten",
      "المعززات تكسر السلاسل أيضًا", "부스터는 사슬도 부숴요"}},
    {"Tip15",
     {"Clear the row under the watermelon to bring it down", "スイカの下の列を消すと落ちてきます",
      "Borra la fila bajo la sandía para que baje", "Limpe a linha sob a melancia para ela descer",
      "消除西瓜下面的行让它落下", "Räum die Reihe unter der Melone ab, damit sie fällt",
      "أزل الصف تحت البطيخة لتنزل", "수박 아래 줄을 지우면 떨어져요"}},
    {"Tip18",
     {"Some big bubbles take two hits", "2回当てないと割れない泡もあります",
      "Algunas burbujas grandes necesitan dos golpes", "Algumas bolhas grandes precisam de dois golpes",
      "有些大泡泡要打两次才会破", "Manche großen Blasen brauchen zwei Treffer",
      "بعض الفقاعات الكبيرة تحتاج ضربتين", "어떤 큰 거품은 두 번 맞아야 터져요"}},
    // Lesson lines of the booster lesson's second step.
    {"LessonTapTarget",
     {"Tap the glowing cell", "光っているマスをタップ", "Toca la casilla que brilla",
      "Toque na casa que brilha", "点击发光的格子", "Tippe auf das leuchtende Feld",
      "اضغط على الخانة المضيئة", "빛나는 칸을 탭하세요"}},
    {"LessonHammer",
     {"Tap a piece to change its shape", "ピースをタップして形を変えよう",
      "Toca una pieza para cambiar su forma", "Toque numa peça para mudar o formato",
      "点击方块来改变它的形状", "Tippe auf ein Teil, um seine Form zu ändern", "اضغط على قطعة لتغيير شكلها",
      "조각을 탭해서 모양을 바꾸세요"}},
    // The game's own ads: the full-screen card, the rewarded video's countdown and the bottom banner.
    {"AdLabel", {"Advertisement", "広告", "Anuncio", "Anúncio", "广告", "Werbung", "إعلان", "광고"}},
    {"AdRewarded",
     {"Rewarded video", "リワード動画", "Vídeo con premio", "Vídeo premiado", "奖励视频",
      "Video mit Belohnung", "فيديو بمكافأة", "보상형 동영상"}},
    {"AdTagline",
     {"Hundreds of levels, boosters and kittens in bubbles!", "数百のステージと泡の中の子猫たち！",
      "¡Cientos de niveles, refuerzos y gatitos en burbujas!",
      "Centenas de níveis, boosters e gatinhos em bolhas!", "数百个关卡、助推器，还有泡泡里的小猫！",
      "Hunderte Level, Booster und Kätzchen in Blasen!", "مئات المراحل ومعززات وقطط في فقاعات!",
      "수백 개의 레벨과 부스터, 방울 속 아기 고양이까지!"}},
    {"AdPlayNow",
     {"PLAY NOW", "今すぐプレイ", "JUGAR AHORA", "JOGAR AGORA", "立即开玩", "JETZT SPIELEN", "العب الآن",
      "지금 플레이"}},
    {"AdBannerText",
     {"Blockwise Challenge: can you clear them all?", "Blockwise チャレンジ：全部クリアできる？",
      "Blockwise Desafío: ¿puedes superarlos todos?", "Blockwise Desafio: consegue passar todos?",
      "Blockwise 挑战：你能全部通关吗？", "Blockwise Challenge: Schaffst du alle?",
      "تحدي Blockwise: هل تنهيها كلها؟", "Blockwise 챌린지: 전부 깰 수 있나요?"}},
    {"AdPlay", {"PLAY", "プレイ", "JUGAR", "JOGAR", "开玩", "SPIELEN", "العب", "플레이"}},
    {"AdBadge", {"Ad", "広告", "Anuncio", "Anúncio", "广告", "Anzeige", "إعلان", "광고"}},
    // SECONDS stands for the seconds left.
    {"AdRewardIn",
     {"Reward in SECONDS s", "あとSECONDS秒で報酬", "Premio en SECONDS s", "Prêmio em SECONDS s",
      "SECONDS 秒后获得奖励", "Belohnung in SECONDS s", "المكافأة بعد SECONDS ث", "SECONDS초 후 보상"}},
    {"AdRewardEarned",
     {"Reward earned!", "報酬ゲット！", "¡Premio conseguido!", "Prêmio ganho!", "已获得奖励！",
      "Belohnung erhalten!", "حصلت على المكافأة!", "보상 획득!"}},
    // The cross-promotion popup: its title, and the caption of a game the document gives no name.
    {"MoreGames",
     {"More games", "ほかのゲーム", "Más juegos", "Mais jogos", "更多游戏", "Mehr Spiele",
      "المزيد من الألعاب", "다른 게임"}},
    {"FreeGame",
     {"Free game", "無料ゲーム", "Juego gratis", "Jogo grátis", "免费游戏", "Gratis-Spiel", "لعبة مجانية",
      "무료 게임"}},
};

}  // namespace

// The list is built from kWords on the first call and the same vector is returned afterwards, so
// the reference stays valid until the program's static objects are destroyed.
const std::vector<std::string>& WordKeys() {
    static const std::vector<std::string> keys = [] {
        // Copies the keys into std::string objects in table order, without removing duplicates.
        std::vector<std::string> k;
        for (const Entry& e : kWords) k.emplace_back(e.key);
        return k;
    }();
    return keys;
}

// Walks the table from the top, so the cost grows with the number of rows. The text is returned as
// stored: the SECONDS marker in AdRewardIn is still in it, and the caller has to put the number
// in.
std::string Word(Lang lang, const std::string& key) {
    for (const Entry& e : kWords) {
        if (key != e.key) continue;
        // The index is not range checked, so lang must be one of the kLangCount real languages,
        // not a count or a marker value.
        const char* t = e.text[static_cast<size_t>(lang)];
        // Both a null pointer (a row with too few strings) and an empty string count as "no
        // translation" and give column 0, which is English. The null test must come first, because
        // *t reads through the pointer.
        return t && *t ? t : e.text[0];
    }
    // An unknown key gives an empty string and no log line, so a misspelt key shows up only as
    // blank text.
    return {};
}

// Tries the shipped file first and the built-in text second. The fallback stays in the requested
// language: a key missing from that language's section goes to Localized with the same lang, and
// the file's English section is not consulted.
std::string ShippedText(Lang lang, const std::string& key) {
    // Read once: the file is part of the game's assets and does not change while it runs.
    static const std::optional<eng::Json> doc = []() -> std::optional<eng::Json> {
        // A failed read is remembered like a successful one. Once doc is empty, every later call
        // goes straight to Localized, and the file is not tried again until the next run.
        const auto text = eng::ReadFile(AssetPath("strings/strings.json"));
        if (!text) return std::nullopt;
        // The last argument turns parse exceptions off, so malformed text comes back as a
        // discarded value that the next line tests for, instead of throwing out of the
        // initialiser.
        eng::Json j = eng::Json::parse(*text, nullptr, false);
        // A document whose top level is an array or a plain value is refused too, since the lookup
        // below needs an object keyed by language tag.
        if (j.is_discarded() || !j.is_object()) return std::nullopt;
        return j;
    }();
    if (doc) {
        const std::string tag = LangTag(lang);
        // The order of these tests matters. doc is const, and operator[] on a const JSON object
        // requires the key to exist, so contains has to succeed before each access. The type tests
        // keep get<std::string> from throwing on a value that is not a string. An empty string in
        // the file passes them all and is returned as it is, unlike in Word, where empty means
        // missing.
        if (doc->contains(tag) && (*doc)[tag].is_object() && (*doc)[tag].contains(key) &&
            (*doc)[tag][key].is_string())
            return (*doc)[tag][key].get<std::string>();
    }
    return Localized(lang, key);
}

// Minutes are not split into hours: 75 gives "1:15" and 3600 gives "60:00".
std::string ClockText(int seconds) {
    // Without this, -5 would give a quotient of 0 and a remainder of -5, which prints as "0:-5".
    if (seconds < 0) seconds = 0;
    // Large enough for every int: the maximum, 2147483647, prints as "35791394:07", which is 11
    // characters and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace game
