// The play scene's localiser: eight languages of texts and pictures, written into the interface at start.
#pragma once
#include <array>
#include <map>
#include <string>

#include "data/Lang.h"
#include "engine/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

/// Holds every localised text and picture of the play scene and, once before its first frame,
/// writes those of the device language into the wired interface texts and tip captions.
/// assets/strings/strings.json, when present, replaces the built-in texts as the component wakes;
/// the scene builder may still replace any text after that.
class LoadLanguage : public eng::Component {
  public:
    // ---------------------------------------------------------------- texts by language
    // English (also every language without its own texts)
    std::string StrEng_Tips1 = "You can't destroy this line";
    std::string StrEng_Tips2 = "This booster can destroy 3x3 blocks area";
    std::string StrEng_Tips3 = "This booster can detroy row and column";
    std::string StrEng_Tips4 = "This booster can detroy one of three blocks below";
    std::string StrEng_Tips6 = "Detroy line to save baby cats";
    std::string StrEng_Tips17 = "You can't detroy this block!";
    std::string StrEngLevel = "LEVEL";
    std::string StrEngShowVideoAdsInfo = "Watch short video to receive this booster.";
    std::string StrEngNoThanks = "No thanks";
    std::string StrEngNextLevel = "NEXT LEVEL";
    std::string StrEngUpdating = "Updating...";
    std::string StrEngQuestScore = "SCORE";

    // Japanese
    std::string StrJp_Tips1;
    std::string StrJp_Tips2;
    std::string StrJp_Tips3;
    std::string StrJp_Tips4;
    std::string StrJp_Tips6;
    std::string StrJp_Tips17 = "このブロックを破壊できません。";
    std::string StrJpLevel = "ステージ";
    std::string StrJpShowVideoAdsInfo = " 短いビデオを見て、アイテムを受け取りませんか。";
    std::string StrJpNoThanks = "いいえ";
    std::string StrJpNextLevel = "次のレベル";
    std::string StrJpUpdating = "更新中...";
    std::string StrJpQuestScore = "得点";

    // Spanish
    std::string StrTayBaNha_Tips1 = "No puedes destruir esta línea.";
    std::string StrTayBaNha_Tips2 = "Este refuerzo puede destruir un área de 3x3 bloques.";
    std::string StrTayBaNha_Tips3 = "Este refuerzo puede destruir filas y columnas.";
    std::string StrTayBaNha_Tips4 = "Este refuerzo puede destruir uno de los tres bloques de abajo.";
    std::string StrTayBaNha_Tips6 = "Destruye la línea para salvar a los gatos bebés.";
    std::string StrTayBaNha_Tips17 = "¡No puedes destruir este bloque!";
    std::string StrTayBaNha_Level = "NIVEL";
    std::string StrTayBaNha_ShowVideoAdsInfo = " Mira un video corto para recibir este refuerzo.";
    std::string StrTayBaNha_NoThanks = "No gracias";
    std::string StrTayBaNha_NextLevel = "SIGUIENTE NIVEL";
    std::string StrTayBaNha_Updating = "Actualizando...";
    std::string StrTayBaNha_QuestScore = "Puntuación";

    // Portuguese
    std::string StrBoDaoNha_Tips1 = "Você não pode destruir esta linha.";
    std::string StrBoDaoNha_Tips2 = "Este booster pode destruir uma área de 3x3 blocos.";
    std::string StrBoDaoNha_Tips3 = "Este booster pode destruir fileiras e colunas.";
    std::string StrBoDaoNha_Tips4 = "Este booster pode destruir um dos três blocos abaixo.";
    std::string StrBoDaoNha_Tips6 = "Destrua a linha para salvar filhotes de gatos.";
    std::string StrBoDaoNha_Tips17 = "Você não pode destruir este bloco!";
    std::string StrBoDaoNha_Level = "NÍVEL";
    std::string StrBoDaoNha_ShowVideoAdsInfo = "Assista a um breve vídeo para receber este booster.";
    std::string StrBoDaoNha_NoThanks = "Não, obrigado";
    std::string StrBoDaoNha_NextLevel = "PRÓXIMO NÍVEL";
    std::string StrBoDaoNha_Updating = "Atualizando...";
    std::string StrBoDaoNha_QuestScore = "pontuação";

    // Chinese
    std::string StrChina_Tips1 = "你不能破坏这行.";
    std::string StrChina_Tips2 = "这个助推器可以摧毁3x3个方块区域.";
    std::string StrChina_Tips3 = "这个助推器可以摧毁行和列.";
    std::string StrChina_Tips4 = "这个助推器可以摧毁下面三个方块中的其中一个.";
    std::string StrChina_Tips6 = "摧毁这行以拯救小猫.";
    std::string StrChina_Tips17 = "你不能摧毁这个方块！";
    std::string StrChina_Level = "级别";
    std::string StrChina_ShowVideoAdsInfo = "观看短视频以接收此助推器。";
    std::string StrChina_NoThanks = "不，谢谢";
    std::string StrChina_NextLevel = "下一级";
    std::string StrChina_Updating = "正在更新。。。";
    std::string StrChina_QuestScore = "分数";

    // German
    std::string StrGerman_Tips1 = "Diese Linie kann man nicht zerstören..";
    std::string StrGerman_Tips2 = "Dieser Booster kann 3x3 Blocks Flächen zerstören.";
    std::string StrGerman_Tips3 = "Dieser Booster kann Zeilen und Spalten zerstören.";
    std::string StrGerman_Tips4 = "Dieser Booster kann einen der drei Blöcke darunter zerstören.";
    std::string StrGerman_Tips6 = "Zerstören Sie die Linie, um Katzenbabys zu retten.";
    std::string StrGerman_Tips17 = "Sie können diesen Block nicht zerstören!";
    std::string StrGerman_Level = " Ebene";
    std::string StrGerman_ShowVideoAdsInfo =
        "Sehen Sie sich ein kurzes Video an, um diesen Booster zu erhalten.";
    std::string StrGerman_NoThanks = "Nein danke.";
    std::string StrGerman_NextLevel = "NÄCHSTE EBENE.";
    std::string StrGerman_Updating = "Aktualisierung....";
    std::string StrGerman_QuestScore = "Punktzahl";

    // Arabic
    std::string StrArab_Tips1 = "لايمكنك تدمير هذا الصف";
    std::string StrArab_Tips2 = "هذا الصاروخ يمكنه تدمير مكعب بمساحة 3x3";
    std::string StrArab_Tips3 = "هذا الصاروخ يمكنه تدمير صف وعمود";
    std::string StrArab_Tips4 = "هذا الصاروخ يمكنه أن يدمر واحد من ثلاث مكعبات أدناه";
    std::string StrArab_Tips6 = "مر الصف لإنقاذ  القطط  الصغار";
    std::string StrArab_Tips17 = "لا يمكنك تدمير هذا المكعب!";
    std::string StrArab_Level = " مستوى";
    std::string StrArab_ShowVideoAdsInfo = "شاهد مقطع فيديو قصيرًا للحصول على هذا الصاروخ";
    std::string StrArab_NoThanks = "لا شكرا";
    std::string StrArab_NextLevel = "لمرحلة التالية";
    std::string StrArab_Updating = "تحديث...";
    std::string StrArab_QuestScore = "االنقاط";

    // Korean
    std::string StrKorean_Tips1 = "이 라인을 파괴 할 수 없습니다";
    std::string StrKorean_Tips2 = "이 부스터는 3x3 블록을 파괴 할 수 있습니다.";
    std::string StrKorean_Tips3 = "이 부스터는 행과 열을 파괴 할 수 있습니다.";
    std::string StrKorean_Tips4 = "이 부스터는 아래 세 블록 중 하나를 파괴 할 수 있습니다.";
    std::string StrKorean_Tips6 = "아기 고양이를 구하기 위해 라인을 파괴하세요.";
    std::string StrKorean_Tips17 = "이 블록을 파괴 할 수 없습니다!";
    std::string StrKorean_Level = " 레벨";
    std::string StrKorean_ShowVideoAdsInfo = "이 부스터를 받으려면 짧은 영상을 보세요.";
    std::string StrKorean_NoThanks = "고맙지만 괜찮아요";
    std::string StrKorean_NextLevel = "다음 레벨";
    std::string StrKorean_Updating = "업데이트 중...";
    std::string StrKorean_QuestScore = "점수";

    // ---------------------------------------------------------------- localised pictures
    // Sprite keys per language. Empty until real art exists: the picture is then drawn as its text
    // label (keys "AreYouSure", "Exit", "IfYouLikeThisGame", "Rate", "LoadingTip").
    std::string SprEng_AreYouSure, SprEng_Exit, SprEng_IfYouLikeThisGame, SprEng_Rate, SprEng_LoadingTip;
    std::string SprJp_AreYouSure, SprJp_Exit, SprJp_IfYouLikeThisGame, SprJp_Rate, SprJp_LoadingTip;
    std::string SprTayBaNha_AreYouSure, SprTayBaNha_Exit, SprTayBaNha_IfYouLikeThisGame, SprTayBaNha_Rate,
        SprTayBaNha_LoadingTip;
    std::string SprBoDaoNha_AreYouSure, SprBoDaoNha_Exit, SprBoDaoNha_IfYouLikeThisGame, SprBoDaoNha_Rate,
        SprBoDaoNha_LoadingTip;
    std::string SprChina_AreYouSure, SprChina_Exit, SprChina_IfYouLikeThisGame, SprChina_Rate,
        SprChina_LoadingTip;
    std::string SprGerman_AreYouSure, SprGerman_Exit, SprGerman_IfYouLikeThisGame, SprGerman_Rate,
        SprGerman_LoadingTip;
    std::string SprArab_AreYouSure, SprArab_Exit, SprArab_IfYouLikeThisGame, SprArab_Rate, SprArab_LoadingTip;
    std::string SprKorean_AreYouSure, SprKorean_Exit, SprKorean_IfYouLikeThisGame, SprKorean_Rate,
        SprKorean_LoadingTip;

    // ---------------------------------------------------------------- scene references (null = skipped)
    eng::Text* TxtLevel = nullptr;
    eng::Text* TxtLevelOutLine = nullptr;
    eng::Text* TxtShowVideoAdsInfo = nullptr;
    eng::Text* TxtNoThanks = nullptr;
    eng::Text* TxtNextLevel = nullptr;
    eng::Text* TxtUpdating = nullptr;
    eng::Text* TxtQuestScore = nullptr;
    eng::Text* TxtQuestScoreLose = nullptr;
    eng::Text* TxtQuestScoreWin = nullptr;
    eng::Text* TxtQuestScoreGoal = nullptr;

    /// The tips panel's caption fields (TipsController::Tips1 ...); see WireTips.
    std::string* Tips1 = nullptr;
    std::string* Tips2 = nullptr;
    std::string* Tips3 = nullptr;
    std::string* Tips4 = nullptr;
    std::string* Tips6 = nullptr;
    std::string* Tips17 = nullptr;

    /// The five localised pictures; each takes its language's sprite at native size when one is set.
    eng::Image* AreYouSure = nullptr;
    eng::Image* Exit = nullptr;
    eng::Image* IfYouLikeThisGame = nullptr;
    eng::Image* Rate = nullptr;
    eng::Image* LoadingTip = nullptr;
    /// Text labels standing in for those pictures; emptied when the picture has real art.
    eng::Text* TxtAreYouSure = nullptr;
    eng::Text* TxtExit = nullptr;
    eng::Text* TxtIfYouLikeThisGame = nullptr;
    eng::Text* TxtRate = nullptr;
    eng::Text* TxtLoadingTip = nullptr;

    /// Names of the localised pictures, in the order above.
    static constexpr std::array<const char*, 5> kImages = {"AreYouSure", "Exit", "IfYouLikeThisGame", "Rate",
                                                           "LoadingTip"};

    LoadLanguage();

    /// Reads assets/strings/strings.json when it exists.
    void Awake() override;
    /// Localises the interface in the device's language (English without a device).
    void Start() override;

    /// Writes `lang`'s texts and pictures into everything wired; Start does this once.
    void Apply(Lang lang);
    /// The language last applied (English before Start).
    Lang language() const { return language_; }

    /// Current text of `key` in `lang` (built-in, from strings.json or set by the scene); empty for an
    /// unknown key.
    std::string Get(Lang lang, const std::string& key) const;
    /// Replaces one text; false (nothing changed) for an unknown key.
    bool Set(Lang lang, const std::string& key, std::string value);
    /// Sprite key of a localised picture in `lang`; empty when none is set or the picture is unknown.
    std::string Sprite(Lang lang, const std::string& image) const;

    /// Applies a strings document: {"<tag>": {"<key>": "text", ...}, ...}. Unknown tags and keys are
    /// logged and skipped; a document that is not JSON or has a value of the wrong kind changes
    /// nothing, is logged (naming `source`) and gives false.
    bool LoadStrings(const std::string& jsonText, const std::string& source = "strings document");
    /// LoadStrings on a file; a missing file is no error (true, nothing changed), a broken one is logged.
    bool LoadStringsFile(const std::string& path);

    /// Points the six tip references at a tips panel's caption fields.
    template <class Panel>
    void WireTips(Panel& panel) {
        Tips1 = &panel.Tips1;
        Tips2 = &panel.Tips2;
        Tips3 = &panel.Tips3;
        Tips4 = &panel.Tips4;
        Tips6 = &panel.Tips6;
        Tips17 = &panel.Tips17;
    }

  private:
    std::string* Field(Lang lang, const std::string& key);
    const std::string* Field(Lang lang, const std::string& key) const;
    void ApplyPicture(eng::Image* image, eng::Text* label, const std::string& sprite,
                      const std::string& text);

    /// Captions of the pictures and of the menu's loading panel, by language then key.
    std::array<std::map<std::string, std::string>, kLangCount> labels_;
    Lang language_ = Lang::Eng;
};

}  // namespace game
