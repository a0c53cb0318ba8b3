// The languages: their tags, the choice by platform language code, and the built-in texts by key.
#include "data/Lang.h"

#include <utility>

namespace game {
namespace {

// Indexed by the enum's value, so the order must be that of Lang: Lang::China is 4 and finds
// "China". Unlike the text table below, this order is not covered by the static_assert; reordering
// the enum means reordering this list by hand.
constexpr const char* kTags[kLangCount] = {"Eng",   "Jp",     "TayBaNha", "BoDaoNha",
                                           "China", "German", "Arab",     "Korean"};

/// Texts per language: the six tip captions, the six interface texts, the captions of the localised
/// pictures (drawn as text until they have art) and of the menu's loading panel.
constexpr size_t kTextCount = 20;

// Each row carries its own language so that the static_assert below can compare it with the row's
// position. The texts are looked up by position alone, and a row in the wrong place would
// otherwise show another language's words.
struct LangTexts {
    Lang lang;
    std::array<std::pair<const char*, const char*>, kTextCount> texts;
};

// Every language lists the same keys in the same order (English's order is LocalizedKeys()).
constexpr LangTexts kBuiltIns[kLangCount] = {
    // English
    {Lang::Eng,
     {{
         {"Tips1", "You can't destroy this line"},
         {"Tips2", "This booster can destroy 3x3 blocks area"},
         {"Tips3", "This booster can detroy row and column"},
         {"Tips4", "This booster can detroy one of three blocks below"},
         {"Tips6", "Detroy line to save baby cats"},
         {"Tips17", "You can't detroy this block!"},
         {"Level", "LEVEL"},
         {"ShowVideoAdsInfo", "Watch short video to receive this booster."},
         {"NoThanks", "No thanks"},
         {"NextLevel", "NEXT LEVEL"},
         {"Updating", "Updating..."},
         {"QuestScore", "SCORE"},
         {"AreYouSure", "Are you sure?"},
         {"Exit", "Exit"},
         {"IfYouLikeThisGame", "If you like this game, please rate us!"},
         {"Rate", "Rate"},
         {"LoadingTip", "Tip: fill a whole row or column to clear it!"},
         {"Classic", "CLASSIC"},
         {"Challenge", "CHALLENGE"},
         {"Loading", "Loading..."},
     }}},
    // Japanese (its first five tips have no text yet)
    {Lang::Jp,
     {{
         {"Tips1", ""},
         {"Tips2", ""},
         {"Tips3", ""},
         {"Tips4", ""},
         {"Tips6", ""},
         {"Tips17", "このブロックを破壊できません。"},
         {"Level", "ステージ"},
         {"ShowVideoAdsInfo", " 短いビデオを見て、アイテムを受け取りませんか。"},
         {"NoThanks", "いいえ"},
         {"NextLevel", "次のレベル"},
         {"Updating", "更新中..."},
         {"QuestScore", "得点"},
         {"AreYouSure", "よろしいですか？"},
         {"Exit", "終了"},
         {"IfYouLikeThisGame", "このゲームが気に入ったら、ぜひ評価してください！"},
         {"Rate", "評価する"},
         {"LoadingTip", "ヒント：横か縦の一列をすべて埋めると消えます！"},
         {"Classic", "クラシック"},
         {"Challenge", "チャレンジ"},
         {"Loading", "読み込み中..."},
     }}},
    // Spanish
    {Lang::TayBaNha,
     {{
         {"Tips1", "No puedes destruir esta línea."},
         {"Tips2", "Este refuerzo puede destruir un área de 3x3 bloques."},
         {"Tips3", "Este refuerzo puede destruir filas y columnas."},
         {"Tips4", "Este refuerzo puede destruir uno de los tres bloques de abajo."},
         {"Tips6", "Destruye la línea para salvar a los gatos bebés."},
         {"Tips17", "¡No puedes destruir este bloque!"},
         {"Level", "NIVEL"},
         {"ShowVideoAdsInfo", " Mira un video corto para recibir este refuerzo."},
         {"NoThanks", "No gracias"},
         {"NextLevel", "SIGUIENTE NIVEL"},
         {"Updating", "Actualizando..."},
         {"QuestScore", "Puntuación"},
         {"AreYouSure", "¿Estás seguro?"},
         {"Exit", "Salir"},
         {"IfYouLikeThisGame", "Si te gusta este juego, ¡califícanos!"},
         {"Rate", "Calificar"},
         {"LoadingTip", "Consejo: ¡llena una fila o columna entera para eliminarla!"},
         {"Classic", "CLÁSICO"},
         {"Challenge", "DESAFÍO"},
         {"Loading", "Cargando..."},
     }}},
    // Portuguese
    {Lang::BoDaoNha,
     {{
         {"Tips1", "Você não pode destruir esta linha."},
         {"Tips2", "Este booster pode destruir uma área de 3x3 blocos."},
         {"Tips3", "Este booster pode destruir fileiras e colunas."},
         {"Tips4", "Este booster pode destruir um dos três blocos abaixo."},
         {"Tips6", "Destrua a linha para salvar filhotes de gatos."},
         {"Tips17", "Você não pode destruir este bloco!"},
         {"Level", "NÍVEL"},
         {"ShowVideoAdsInfo", "Assista a um breve vídeo para receber este booster."},
         {"NoThanks", "Não, obrigado"},
         {"NextLevel", "PRÓXIMO NÍVEL"},
         {"Updating", "Atualizando..."},
         {"QuestScore", "pontuação"},
         {"AreYouSure", "Tem certeza?"},
         {"Exit", "Sair"},
         {"IfYouLikeThisGame", "Se você gosta deste jogo, avalie-nos!"},
         {"Rate", "Avaliar"},
         {"LoadingTip", "Dica: preencha uma linha ou coluna inteira para limpá-la!"},
         {"Classic", "CLÁSSICO"},
         {"Challenge", "DESAFIO"},
         {"Loading", "Carregando..."},
     }}},
    // Chinese
    {Lang::China,
     {{
         {"Tips1", "你不能破坏这行."},
         {"Tips2", "这个助推器可以摧毁3x3个方块区域."},
         {"Tips3", "这个助推器可以摧毁行和列."},
         {"Tips4", "这个助推器可以摧毁下面三个方块中的其中一个."},
         {"Tips6", "摧毁这行以拯救小猫."},
         {"Tips17", "你不能摧毁这个方块！"},
         {"Level", "级别"},
         {"ShowVideoAdsInfo", "观看短视频以接收此助推器。"},
         {"NoThanks", "不，谢谢"},
         {"NextLevel", "下一级"},
         {"Updating", "正在更新。。。"},
         {"QuestScore", "分数"},
         {"AreYouSure", "你确定吗？"},
         {"Exit", "退出"},
         {"IfYouLikeThisGame", "如果你喜欢这个游戏，请给我们评分！"},
         {"Rate", "评分"},
         {"LoadingTip", "提示：填满一整行或一整列即可将其消除！"},
         {"Classic", "经典"},
         {"Challenge", "挑战"},
         {"Loading", "加载中..."},
     }}},
    // German
    {Lang::German,
     {{
         {"Tips1", "Diese Linie kann man nicht zerstören.."},
         {"Tips2", "Dieser Booster kann 3x3 Blocks Flächen zerstören."},
         {"Tips3", "Dieser Booster kann Zeilen und Spalten zerstören."},
         {"Tips4", "Dieser Booster kann einen der drei Blöcke darunter zerstören."},
         {"Tips6", "Zerstören Sie die Linie, um Katzenbabys zu retten."},
         {"Tips17", "Sie können diesen Block nicht zerstören!"},
         {"Level", " Ebene"},
         {"ShowVideoAdsInfo", "Sehen Sie sich ein kurzes Video an, um diesen Booster zu erhalten."},
         {"NoThanks", "Nein danke."},
         {"NextLevel", "NÄCHSTE EBENE."},
         {"Updating", "Aktualisierung...."},
         {"QuestScore", "Punktzahl"},
         {"AreYouSure", "Bist du sicher?"},
         {"Exit", "Beenden"},
         {"IfYouLikeThisGame", "Wenn dir dieses Spiel gefällt, bewerte uns bitte!"},
         {"Rate", "Bewerten"},
         {"LoadingTip", "Tipp: Fülle eine ganze Reihe oder Spalte, um sie abzuräumen!"},
         {"Classic", "KLASSISCH"},
         {"Challenge", "HERAUSFORDERUNG"},
         {"Loading", "Wird geladen..."},
     }}},
    // Arabic
    {Lang::Arab,
     {{
         {"Tips1", "لايمكنك تدمير هذا الصف"},
         {"Tips2", "هذا الصاروخ يمكنه تدمير مكعب بمساحة 3x3"},
         {"Tips3", "هذا الصاروخ يمكنه تدمير صف وعمود"},
         {"Tips4", "هذا الصاروخ يمكنه أن يدمر واحد من ثلاث مكعبات أدناه"},
         {"Tips6", "مر الصف لإنقاذ  القطط  الصغار"},
         {"Tips17", "لا يمكنك تدمير هذا المكعب!"},
         {"Level", " مستوى"},
         {"ShowVideoAdsInfo", "شاهد مقطع فيديو قصيرًا للحصول على هذا الصاروخ"},
         {"NoThanks", "لا شكرا"},
         {"NextLevel", "لمرحلة التالية"},
         {"Updating", "تحديث..."},
         {"QuestScore", "االنقاط"},
         {"AreYouSure", "هل أنت متأكد؟"},
         {"Exit", "خروج"},
         {"IfYouLikeThisGame", "إذا أعجبتك هذه اللعبة، فيرجى تقييمنا!"},
         {"Rate", "قيّمنا"},
         {"LoadingTip", "نصيحة: املأ صفًا أو عمودًا كاملًا لإزالته!"},
         {"Classic", "كلاسيكي"},
         {"Challenge", "تحدي"},
         {"Loading", "جارٍ التحميل..."},
     }}},
    // Korean
    {Lang::Korean,
     {{
         {"Tips1", "이 라인을 파괴 할 수 없습니다"},
         {"Tips2", "이 부스터는 3x3 블록을 파괴 할 수 있습니다."},
         {"Tips3", "이 부스터는 행과 열을 파괴 할 수 있습니다."},
         {"Tips4", "이 부스터는 아래 세 블록 중 하나를 파괴 할 수 있습니다."},
         {"Tips6", "아기 고양이를 구하기 위해 라인을 파괴하세요."},
         {"Tips17", "이 블록을 파괴 할 수 없습니다!"},
         {"Level", " 레벨"},
         {"ShowVideoAdsInfo", "이 부스터를 받으려면 짧은 영상을 보세요."},
         {"NoThanks", "고맙지만 괜찮아요"},
         {"NextLevel", "다음 레벨"},
         {"Updating", "업데이트 중..."},
         {"QuestScore", "점수"},
         {"AreYouSure", "정말 하시겠습니까?"},
         {"Exit", "나가기"},
         {"IfYouLikeThisGame", "이 게임이 마음에 드셨다면 평가해 주세요!"},
         {"Rate", "평가하기"},
         {"LoadingTip", "팁: 가로줄이나 세로줄을 가득 채우면 사라져요!"},
         {"Classic", "클래식"},
         {"Challenge", "챌린지"},
         {"Loading", "로딩 중..."},
     }}},
};

// Plain conversion without a range check. LangTag and Localized compare the result with kLangCount
// before using it as an index.
constexpr size_t Index(Lang lang) {
    return static_cast<size_t>(lang);
}

// A comparison that can run at compile time, which std::strcmp cannot. It walks both strings while
// they agree and then compares the characters it stopped on: "Tips1" against "Tips17" stops at the
// terminator and '7', so they differ, while two equal strings both stop on the terminator.
constexpr bool SameKey(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Each row stands at its language's index and lists English's keys in English's order.
static_assert([] {
    // Runs while compiling, so a row out of place or a misspelt key breaks the build instead of
    // leaving a text empty at run time. Adding a text means raising kTextCount and adding the key
    // at the same position in all eight rows.
    for (size_t i = 0; i < kLangCount; ++i) {
        if (Index(kBuiltIns[i].lang) != i) return false;
        for (size_t k = 0; k < kTextCount; ++k)
            if (!SameKey(kBuiltIns[i].texts[k].first, kBuiltIns[0].texts[k].first)) return false;
    }
    return true;
}());

}  // namespace

// A value outside the enum's range, for example one cast from a stored number, gets the tag "Eng"
// instead of reading past the table.
std::string LangTag(Lang lang) {
    const size_t i = Index(lang);
    return i < kLangCount ? kTags[i] : kTags[0];
}

std::optional<Lang> LangFromTag(const std::string& tag) {
    // Compares whole strings, so "Jp" is found while "jp", "Jp " and the empty string fall through
    // to nullopt.
    for (const Lang lang : kAllLangs)
        if (tag == kTags[Index(lang)]) return lang;
    return std::nullopt;
}

// Works in two steps: it collects the lower-cased letters before the first separator, then looks
// the result up as a whole. "pt_BR" gives "pt" and so Portuguese; "zh-Hant-HK" gives "zh" and so
// Chinese. An empty code, or one that starts with a separator, leaves the subtag empty, matches
// nothing and ends in English.
Lang DeviceLang(const std::string& platformCode) {
    // The primary subtag ends at the region/script separator ("pt_BR", "zh-Hant-HK") or at a POSIX
    // codeset or modifier ("de_DE.UTF-8", "de_DE@euro"); matching it whole keeps "jv" or "kok" out.
    std::string primary;
    for (const char c : platformCode) {
        // Must come before the letter test below, which would turn the separator of "pt_BR" into a
        // malformed code. What follows the separator is not looked at.
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        // A digit, space or non-ASCII byte inside the primary subtag makes the whole code
        // malformed: "d3" is English, not a near match for "de".
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return Lang::Eng;
        // Lower-cased by arithmetic rather than std::tolower, whose result depends on the C
        // locale. 'J' - 'A' + 'a' is 'j', so "JA" becomes "ja".
        primary += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // English has no entry because it is also the answer for a code that is not listed. A new
    // language needs a line here as well as its tag and its row of texts.
    static const std::pair<const char*, Lang> kCodes[] = {
        {"ja", Lang::Jp},     {"es", Lang::TayBaNha}, {"pt", Lang::BoDaoNha}, {"zh", Lang::China},
        {"de", Lang::German}, {"ar", Lang::Arab},     {"ko", Lang::Korean},
    };
    for (const auto& [code, lang] : kCodes)
        if (primary == code) return lang;
    return Lang::Eng;
}

const std::vector<std::string>& LocalizedKeys() {
    // Built on the first call and kept, so callers may hold on to the returned reference. The
    // static_assert above makes English's keys stand for those of the other languages too.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& [key, text] : kBuiltIns[0].texts) k.emplace_back(key);
        return k;
    }();
    return keys;
}

std::string Localized(Lang lang, const std::string& key) {
    // A language outside the enum's range reads the English row at index 0.
    const LangTexts& texts = kBuiltIns[Index(lang) < kLangCount ? Index(lang) : 0];
    // A linear search over the twenty entries. A key that exists with an empty text, such as
    // "Tips1" in Japanese, returns the same empty string as an unknown key; there is no fallback
    // to the English text here, so a caller that wants one must ask for it.
    for (const auto& [k, text] : texts.texts)
        if (key == k) return text;
    return {};
}

}  // namespace game
