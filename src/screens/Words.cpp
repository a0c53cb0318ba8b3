// The words table: headings, hints and lesson lines by language, written for each language's players.
#include "screens/Words.h"

#include <array>
#include <cstdio>
#include <optional>

#include "engine/Files.h"
#include "engine/Json.h"
#include "scenes/Scenes.h"

namespace game {
namespace {

// Supplies the game's texts by language and key, from two sources. Word searches the table built
// in here and falls back to its first column, English. ShippedText looks in a JSON asset that is
// read on the first call, and turns to Localized for whatever the asset does not give. ClockText
// stands apart and formats a number of seconds.
struct Entry {
    const char* key;
    // In the order of kAllLangs: Eng, Jp, TayBaNha (es), BoDaoNha (pt), China, German, Arab, Korean.
    std::array<const char*, kLangCount> text;
};

// The texts are found by position, so a new row must follow the language order above. A row with
// too few texts compiles and leaves null pointers at its end, which Word replaces with English. If
// a key appears twice, the first row wins.
const Entry kWords[] = {
    {"LevelComplete",
     {"Level complete!", "ステージクリア！", "¡Nivel superado!", "Nível concluído!", "关卡完成！", "Level geschafft!",
      "اكتملت المرحلة!", "레벨 완료!"}},
    {"OutOfMoves",
     {"Out of moves", "手数切れ", "Sin movimientos", "Sem movimentos", "步数用完了", "Keine Züge mehr",
      "نفدت الحركات", "이동 횟수 소진"}},
    {"OutOfTime",
     {"Out of time", "時間切れ", "Se acabó el tiempo", "O tempo acabou", "时间到了", "Zeit abgelaufen", "انتهى الوقت",
      "시간 초과"}},
    {"NoSpaceLeft",
     {"No space left", "置ける場所がありません", "No queda espacio", "Sem espaço livre", "没有空位了", "Kein Platz mehr",
      "لم تعد هناك مساحة", "놓을 자리가 없어요"}},
    {"TimeBlockRanOut",
     {"A time block ran out", "タイムブロックが0になった", "Un bloque de tiempo llegó a cero", "Um bloco de tempo zerou",
      "计时方块归零了", "Ein Zeitblock ist abgelaufen", "انتهى وقت مكعب المؤقت", "시간 블록이 0이 됐어요"}},
    {"GameOver",
     {"Game over", "ゲームオーバー", "Fin del juego", "Fim de jogo", "游戏结束", "Spiel vorbei", "انتهت اللعبة",
      "게임 오버"}},
    {"NewBest",
     {"New best!", "ベスト更新！", "¡Nuevo récord!", "Novo recorde!", "新纪录！", "Neuer Rekord!", "رقم قياسي جديد!",
      "최고 기록!"}},
    {"Paused", {"Paused", "一時停止中", "En pausa", "Pausado", "已暂停", "Pausiert", "متوقفة مؤقتًا", "일시 정지"}},
    {"TapACell",
     {"Tap a cell", "マスをタップ", "Toca una casilla", "Toque numa casa", "点击一个格子", "Tippe auf ein Feld",
      "اضغط على خانة", "칸을 탭하세요"}},
    {"TapAPiece",
     {"Tap a piece", "ピースをタップ", "Toca una pieza", "Toque numa peça", "点击一个方块", "Tippe auf ein Teil",
      "اضغط على قطعة", "조각을 탭하세요"}},
    {"Later", {"Later", "あとで", "Más tarde", "Mais tarde", "以后再说", "Später", "لاحقًا", "나중에"}},
    {"FromLevel10",
     {"From level 10", "レベル10から", "Desde el nivel 10", "A partir do nível 10", "第10关起可用", "Ab Level 10",
      "من المرحلة 10", "레벨 10부터"}},
    {"LessonDrag",
     {"Drag the piece onto the board", "ピースを盤面にドラッグしよう", "Arrastra la pieza al tablero",
      "Arraste a peça para o tabuleiro", "把方块拖到棋盘上", "Zieh das Teil aufs Spielfeld", "اسحب القطعة إلى اللوحة",
      "조각을 판 위로 끌어 놓으세요"}},
    {"LessonLine",
     {"Fill a row or column to clear it", "横か縦の一列を埋めると消えるよ", "Llena una fila o columna para borrarla",
      "Complete uma linha ou coluna para limpá-la", "填满一行或一列即可消除", "Füll eine Reihe oder Spalte, um sie abzuräumen",
      "املأ صفًا أو عمودًا لإزالته", "가로줄이나 세로줄을 채우면 사라져요"}},
    {"LessonBooster",
     {"Tap the booster to use it", "ブースターをタップして使おう", "Toca el refuerzo para usarlo",
      "Toque no booster para usá-lo", "点击助推器来使用", "Tippe auf den Booster, um ihn zu nutzen",
      "اضغط على المعزز لاستخدامه", "부스터를 탭해서 사용하세요"}},
};

}  // namespace

const std::vector<std::string>& WordKeys() {
    // Built from the table on the first call and kept, so the returned reference stays valid and
    // the keys come in table order.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const Entry& e : kWords) k.emplace_back(e.key);
        return k;
    }();
    return keys;
}

std::string Word(Lang lang, const std::string& key) {
    for (const Entry& e : kWords) {
        // key is a std::string, so this compares characters, not pointers.
        if (key != e.key) continue;
        // The language value is used directly as the column and is not range-checked, so it must
        // be below kLangCount.
        const char* t = e.text[static_cast<size_t>(lang)];
        return t && *t ? t : e.text[0];
    }
    // An unknown key gives an empty string, not the key itself.
    return {};
}

std::string ShippedText(Lang lang, const std::string& key) {
    // Read once: the file is part of the game's assets and does not change while it runs.
    static const std::optional<eng::Json> doc = []() -> std::optional<eng::Json> {
        const auto text = eng::ReadFile(AssetPath("strings/strings.json"));
        if (!text) return std::nullopt;
        // The last argument turns exceptions off: malformed text comes back as a discarded value,
        // which the next line tests.
        eng::Json j = eng::Json::parse(*text, nullptr, false);
        // A failure is kept like a success: doc stays empty for the whole run, and every call then
        // goes to Localized.
        if (j.is_discarded() || !j.is_object()) return std::nullopt;
        return j;
    }();
    if (doc) {
        const std::string tag = LangTag(lang);
        // The file maps a language tag to an object of key and text pairs. Each level is tested
        // before it is read, because doc is const and indexing a missing key there is not allowed.
        if (doc->contains(tag) && (*doc)[tag].is_object() && (*doc)[tag].contains(key) && (*doc)[tag][key].is_string())
            return (*doc)[tag][key].get<std::string>();
    }
    // The fallback works per key, so a text absent from the file does not affect the others.
    return Localized(lang, key);
}

std::string ClockText(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[16];
    // Minutes are not padded or turned into hours: 65 gives 1:05 and 3600 gives 60:00. The largest
    // int gives 35791394:07, which fits the buffer.
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace game
