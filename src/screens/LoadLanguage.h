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
    // Each starts as its built-in text (Localized, data/Lang.cpp); strings.json or the scene may replace it.
    // English (also every language without its own texts)
    std::string StrEng_Tips1;
    std::string StrEng_Tips2;
    std::string StrEng_Tips3;
    std::string StrEng_Tips4;
    std::string StrEng_Tips6;
    std::string StrEng_Tips17;
    std::string StrEngLevel;
    std::string StrEngShowVideoAdsInfo;
    std::string StrEngNoThanks;
    std::string StrEngNextLevel;
    std::string StrEngUpdating;
    std::string StrEngQuestScore;

    // Japanese
    std::string StrJp_Tips1;
    std::string StrJp_Tips2;
    std::string StrJp_Tips3;
    std::string StrJp_Tips4;
    std::string StrJp_Tips6;
    std::string StrJp_Tips17;
    std::string StrJpLevel;
    std::string StrJpShowVideoAdsInfo;
    std::string StrJpNoThanks;
    std::string StrJpNextLevel;
    std::string StrJpUpdating;
    std::string StrJpQuestScore;

    // Spanish
    std::string StrTayBaNha_Tips1;
    std::string StrTayBaNha_Tips2;
    std::string StrTayBaNha_Tips3;
    std::string StrTayBaNha_Tips4;
    std::string StrTayBaNha_Tips6;
    std::string StrTayBaNha_Tips17;
    std::string StrTayBaNha_Level;
    std::string StrTayBaNha_ShowVideoAdsInfo;
    std::string StrTayBaNha_NoThanks;
    std::string StrTayBaNha_NextLevel;
    std::string StrTayBaNha_Updating;
    std::string StrTayBaNha_QuestScore;

    // Portuguese
    std::string StrBoDaoNha_Tips1;
    std::string StrBoDaoNha_Tips2;
    std::string StrBoDaoNha_Tips3;
    std::string StrBoDaoNha_Tips4;
    std::string StrBoDaoNha_Tips6;
    std::string StrBoDaoNha_Tips17;
    std::string StrBoDaoNha_Level;
    std::string StrBoDaoNha_ShowVideoAdsInfo;
    std::string StrBoDaoNha_NoThanks;
    std::string StrBoDaoNha_NextLevel;
    std::string StrBoDaoNha_Updating;
    std::string StrBoDaoNha_QuestScore;

    // Chinese
    std::string StrChina_Tips1;
    std::string StrChina_Tips2;
    std::string StrChina_Tips3;
    std::string StrChina_Tips4;
    std::string StrChina_Tips6;
    std::string StrChina_Tips17;
    std::string StrChina_Level;
    std::string StrChina_ShowVideoAdsInfo;
    std::string StrChina_NoThanks;
    std::string StrChina_NextLevel;
    std::string StrChina_Updating;
    std::string StrChina_QuestScore;

    // German
    std::string StrGerman_Tips1;
    std::string StrGerman_Tips2;
    std::string StrGerman_Tips3;
    std::string StrGerman_Tips4;
    std::string StrGerman_Tips6;
    std::string StrGerman_Tips17;
    std::string StrGerman_Level;
    std::string StrGerman_ShowVideoAdsInfo;
    std::string StrGerman_NoThanks;
    std::string StrGerman_NextLevel;
    std::string StrGerman_Updating;
    std::string StrGerman_QuestScore;

    // Arabic
    std::string StrArab_Tips1;
    std::string StrArab_Tips2;
    std::string StrArab_Tips3;
    std::string StrArab_Tips4;
    std::string StrArab_Tips6;
    std::string StrArab_Tips17;
    std::string StrArab_Level;
    std::string StrArab_ShowVideoAdsInfo;
    std::string StrArab_NoThanks;
    std::string StrArab_NextLevel;
    std::string StrArab_Updating;
    std::string StrArab_QuestScore;

    // Korean
    std::string StrKorean_Tips1;
    std::string StrKorean_Tips2;
    std::string StrKorean_Tips3;
    std::string StrKorean_Tips4;
    std::string StrKorean_Tips6;
    std::string StrKorean_Tips17;
    std::string StrKorean_Level;
    std::string StrKorean_ShowVideoAdsInfo;
    std::string StrKorean_NoThanks;
    std::string StrKorean_NextLevel;
    std::string StrKorean_Updating;
    std::string StrKorean_QuestScore;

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
