// Localised texts and pictures: catalogue, language choice, strings file, writing into the interface.
#include "screens/LoadLanguage.h"

#include <exception>
#include <tuple>
#include <utility>
#include <vector>

#include "data/AssetPath.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/TextOutline.h"

namespace game {
namespace {

// Keeps the localised texts and picture names of eight languages and writes one language into the
// interface. The constructor fills in built-in texts, Awake lays the strings file over them, and
// Start picks the device's language and calls Apply, so the file's texts are in place before
// anything is written. The tables here tie a language and key to a member string; keys without a
// row live in the labels_ maps, and Field hides that difference from Get and Set. Changing a text
// later does not reach the screen until Apply runs again.
struct TextField {
    Lang lang;
    const char* key;
    // A pointer to member, so one static table serves any LoadLanguage object through
    // this->*field.
    std::string LoadLanguage::*field;
};

// Every text field by language and key; each starts as its built-in text (data/Lang.cpp).
const TextField kTextFields[] = {
    {Lang::Eng, "Tips1", &LoadLanguage::StrEng_Tips1},
    {Lang::Eng, "Tips2", &LoadLanguage::StrEng_Tips2},
    {Lang::Eng, "Tips3", &LoadLanguage::StrEng_Tips3},
    {Lang::Eng, "Tips4", &LoadLanguage::StrEng_Tips4},
    {Lang::Eng, "Tips6", &LoadLanguage::StrEng_Tips6},
    {Lang::Eng, "Tips17", &LoadLanguage::StrEng_Tips17},
    {Lang::Eng, "Level", &LoadLanguage::StrEngLevel},
    {Lang::Eng, "ShowVideoAdsInfo", &LoadLanguage::StrEngShowVideoAdsInfo},
    {Lang::Eng, "NoThanks", &LoadLanguage::StrEngNoThanks},
    {Lang::Eng, "NextLevel", &LoadLanguage::StrEngNextLevel},
    {Lang::Eng, "Updating", &LoadLanguage::StrEngUpdating},
    {Lang::Eng, "QuestScore", &LoadLanguage::StrEngQuestScore},
    {Lang::Jp, "Tips1", &LoadLanguage::StrJp_Tips1},
    {Lang::Jp, "Tips2", &LoadLanguage::StrJp_Tips2},
    {Lang::Jp, "Tips3", &LoadLanguage::StrJp_Tips3},
    {Lang::Jp, "Tips4", &LoadLanguage::StrJp_Tips4},
    {Lang::Jp, "Tips6", &LoadLanguage::StrJp_Tips6},
    {Lang::Jp, "Tips17", &LoadLanguage::StrJp_Tips17},
    {Lang::Jp, "Level", &LoadLanguage::StrJpLevel},
    {Lang::Jp, "ShowVideoAdsInfo", &LoadLanguage::StrJpShowVideoAdsInfo},
    {Lang::Jp, "NoThanks", &LoadLanguage::StrJpNoThanks},
    {Lang::Jp, "NextLevel", &LoadLanguage::StrJpNextLevel},
    {Lang::Jp, "Updating", &LoadLanguage::StrJpUpdating},
    {Lang::Jp, "QuestScore", &LoadLanguage::StrJpQuestScore},
    {Lang::TayBaNha, "Tips1", &LoadLanguage::StrTayBaNha_Tips1},
    {Lang::TayBaNha, "Tips2", &LoadLanguage::StrTayBaNha_Tips2},
    {Lang::TayBaNha, "Tips3", &LoadLanguage::StrTayBaNha_Tips3},
    {Lang::TayBaNha, "Tips4", &LoadLanguage::StrTayBaNha_Tips4},
    {Lang::TayBaNha, "Tips6", &LoadLanguage::StrTayBaNha_Tips6},
    {Lang::TayBaNha, "Tips17", &LoadLanguage::StrTayBaNha_Tips17},
    {Lang::TayBaNha, "Level", &LoadLanguage::StrTayBaNha_Level},
    {Lang::TayBaNha, "ShowVideoAdsInfo", &LoadLanguage::StrTayBaNha_ShowVideoAdsInfo},
    {Lang::TayBaNha, "NoThanks", &LoadLanguage::StrTayBaNha_NoThanks},
    {Lang::TayBaNha, "NextLevel", &LoadLanguage::StrTayBaNha_NextLevel},
    {Lang::TayBaNha, "Updating", &LoadLanguage::StrTayBaNha_Updating},
    {Lang::TayBaNha, "QuestScore", &LoadLanguage::StrTayBaNha_QuestScore},
    {Lang::BoDaoNha, "Tips1", &LoadLanguage::StrBoDaoNha_Tips1},
    {Lang::BoDaoNha, "Tips2", &LoadLanguage::StrBoDaoNha_Tips2},
    {Lang::BoDaoNha, "Tips3", &LoadLanguage::StrBoDaoNha_Tips3},
    {Lang::BoDaoNha, "Tips4", &LoadLanguage::StrBoDaoNha_Tips4},
    {Lang::BoDaoNha, "Tips6", &LoadLanguage::StrBoDaoNha_Tips6},
    {Lang::BoDaoNha, "Tips17", &LoadLanguage::StrBoDaoNha_Tips17},
    {Lang::BoDaoNha, "Level", &LoadLanguage::StrBoDaoNha_Level},
    {Lang::BoDaoNha, "ShowVideoAdsInfo", &LoadLanguage::StrBoDaoNha_ShowVideoAdsInfo},
    {Lang::BoDaoNha, "NoThanks", &LoadLanguage::StrBoDaoNha_NoThanks},
    {Lang::BoDaoNha, "NextLevel", &LoadLanguage::StrBoDaoNha_NextLevel},
    {Lang::BoDaoNha, "Updating", &LoadLanguage::StrBoDaoNha_Updating},
    {Lang::BoDaoNha, "QuestScore", &LoadLanguage::StrBoDaoNha_QuestScore},
    {Lang::China, "Tips1", &LoadLanguage::StrChina_Tips1},
    {Lang::China, "Tips2", &LoadLanguage::StrChina_Tips2},
    {Lang::China, "Tips3", &LoadLanguage::StrChina_Tips3},
    {Lang::China, "Tips4", &LoadLanguage::StrChina_Tips4},
    {Lang::China, "Tips6", &LoadLanguage::StrChina_Tips6},
    {Lang::China, "Tips17", &LoadLanguage::StrChina_Tips17},
    {Lang::China, "Level", &LoadLanguage::StrChina_Level},
    {Lang::China, "ShowVideoAdsInfo", &LoadLanguage::StrChina_ShowVideoAdsInfo},
    {Lang::China, "NoThanks", &LoadLanguage::StrChina_NoThanks},
    {Lang::China, "NextLevel", &LoadLanguage::StrChina_NextLevel},
    {Lang::China, "Updating", &LoadLanguage::StrChina_Updating},
    {Lang::China, "QuestScore", &LoadLanguage::StrChina_QuestScore},
    {Lang::German, "Tips1", &LoadLanguage::StrGerman_Tips1},
    {Lang::German, "Tips2", &LoadLanguage::StrGerman_Tips2},
    {Lang::German, "Tips3", &LoadLanguage::StrGerman_Tips3},
    {Lang::German, "Tips4", &LoadLanguage::StrGerman_Tips4},
    {Lang::German, "Tips6", &LoadLanguage::StrGerman_Tips6},
    {Lang::German, "Tips17", &LoadLanguage::StrGerman_Tips17},
    {Lang::German, "Level", &LoadLanguage::StrGerman_Level},
    {Lang::German, "ShowVideoAdsInfo", &LoadLanguage::StrGerman_ShowVideoAdsInfo},
    {Lang::German, "NoThanks", &LoadLanguage::StrGerman_NoThanks},
    {Lang::German, "NextLevel", &LoadLanguage::StrGerman_NextLevel},
    {Lang::German, "Updating", &LoadLanguage::StrGerman_Updating},
    {Lang::German, "QuestScore", &LoadLanguage::StrGerman_QuestScore},
    {Lang::Arab, "Tips1", &LoadLanguage::StrArab_Tips1},
    {Lang::Arab, "Tips2", &LoadLanguage::StrArab_Tips2},
    {Lang::Arab, "Tips3", &LoadLanguage::StrArab_Tips3},
    {Lang::Arab, "Tips4", &LoadLanguage::StrArab_Tips4},
    {Lang::Arab, "Tips6", &LoadLanguage::StrArab_Tips6},
    {Lang::Arab, "Tips17", &LoadLanguage::StrArab_Tips17},
    {Lang::Arab, "Level", &LoadLanguage::StrArab_Level},
    {Lang::Arab, "ShowVideoAdsInfo", &LoadLanguage::StrArab_ShowVideoAdsInfo},
    {Lang::Arab, "NoThanks", &LoadLanguage::StrArab_NoThanks},
    {Lang::Arab, "NextLevel", &LoadLanguage::StrArab_NextLevel},
    {Lang::Arab, "Updating", &LoadLanguage::StrArab_Updating},
    {Lang::Arab, "QuestScore", &LoadLanguage::StrArab_QuestScore},
    {Lang::Korean, "Tips1", &LoadLanguage::StrKorean_Tips1},
    {Lang::Korean, "Tips2", &LoadLanguage::StrKorean_Tips2},
    {Lang::Korean, "Tips3", &LoadLanguage::StrKorean_Tips3},
    {Lang::Korean, "Tips4", &LoadLanguage::StrKorean_Tips4},
    {Lang::Korean, "Tips6", &LoadLanguage::StrKorean_Tips6},
    {Lang::Korean, "Tips17", &LoadLanguage::StrKorean_Tips17},
    {Lang::Korean, "Level", &LoadLanguage::StrKorean_Level},
    {Lang::Korean, "ShowVideoAdsInfo", &LoadLanguage::StrKorean_ShowVideoAdsInfo},
    {Lang::Korean, "NoThanks", &LoadLanguage::StrKorean_NoThanks},
    {Lang::Korean, "NextLevel", &LoadLanguage::StrKorean_NextLevel},
    {Lang::Korean, "Updating", &LoadLanguage::StrKorean_Updating},
    {Lang::Korean, "QuestScore", &LoadLanguage::StrKorean_QuestScore},
};

// The picture counterpart of TextField: the member it points to holds a sprite name, not words to
// show.
struct SpriteField {
    Lang lang;
    const char* image;
    std::string LoadLanguage::*field;
};

// Five pictures for each of the eight languages. A pair without a row makes Sprite return an empty
// name, and the picture then falls back to its text label.
const SpriteField kSpriteFields[] = {
    {Lang::Eng, "AreYouSure", &LoadLanguage::SprEng_AreYouSure},
    {Lang::Eng, "Exit", &LoadLanguage::SprEng_Exit},
    {Lang::Eng, "IfYouLikeThisGame", &LoadLanguage::SprEng_IfYouLikeThisGame},
    {Lang::Eng, "Rate", &LoadLanguage::SprEng_Rate},
    {Lang::Eng, "LoadingTip", &LoadLanguage::SprEng_LoadingTip},
    {Lang::Jp, "AreYouSure", &LoadLanguage::SprJp_AreYouSure},
    {Lang::Jp, "Exit", &LoadLanguage::SprJp_Exit},
    {Lang::Jp, "IfYouLikeThisGame", &LoadLanguage::SprJp_IfYouLikeThisGame},
    {Lang::Jp, "Rate", &LoadLanguage::SprJp_Rate},
    {Lang::Jp, "LoadingTip", &LoadLanguage::SprJp_LoadingTip},
    {Lang::TayBaNha, "AreYouSure", &LoadLanguage::SprTayBaNha_AreYouSure},
    {Lang::TayBaNha, "Exit", &LoadLanguage::SprTayBaNha_Exit},
    {Lang::TayBaNha, "IfYouLikeThisGame", &LoadLanguage::SprTayBaNha_IfYouLikeThisGame},
    {Lang::TayBaNha, "Rate", &LoadLanguage::SprTayBaNha_Rate},
    {Lang::TayBaNha, "LoadingTip", &LoadLanguage::SprTayBaNha_LoadingTip},
    {Lang::BoDaoNha, "AreYouSure", &LoadLanguage::SprBoDaoNha_AreYouSure},
    {Lang::BoDaoNha, "Exit", &LoadLanguage::SprBoDaoNha_Exit},
    {Lang::BoDaoNha, "IfYouLikeThisGame", &LoadLanguage::SprBoDaoNha_IfYouLikeThisGame},
    {Lang::BoDaoNha, "Rate", &LoadLanguage::SprBoDaoNha_Rate},
    {Lang::BoDaoNha, "LoadingTip", &LoadLanguage::SprBoDaoNha_LoadingTip},
    {Lang::China, "AreYouSure", &LoadLanguage::SprChina_AreYouSure},
    {Lang::China, "Exit", &LoadLanguage::SprChina_Exit},
    {Lang::China, "IfYouLikeThisGame", &LoadLanguage::SprChina_IfYouLikeThisGame},
    {Lang::China, "Rate", &LoadLanguage::SprChina_Rate},
    {Lang::China, "LoadingTip", &LoadLanguage::SprChina_LoadingTip},
    {Lang::German, "AreYouSure", &LoadLanguage::SprGerman_AreYouSure},
    {Lang::German, "Exit", &LoadLanguage::SprGerman_Exit},
    {Lang::German, "IfYouLikeThisGame", &LoadLanguage::SprGerman_IfYouLikeThisGame},
    {Lang::German, "Rate", &LoadLanguage::SprGerman_Rate},
    {Lang::German, "LoadingTip", &LoadLanguage::SprGerman_LoadingTip},
    {Lang::Arab, "AreYouSure", &LoadLanguage::SprArab_AreYouSure},
    {Lang::Arab, "Exit", &LoadLanguage::SprArab_Exit},
    {Lang::Arab, "IfYouLikeThisGame", &LoadLanguage::SprArab_IfYouLikeThisGame},
    {Lang::Arab, "Rate", &LoadLanguage::SprArab_Rate},
    {Lang::Arab, "LoadingTip", &LoadLanguage::SprArab_LoadingTip},
    {Lang::Korean, "AreYouSure", &LoadLanguage::SprKorean_AreYouSure},
    {Lang::Korean, "Exit", &LoadLanguage::SprKorean_Exit},
    {Lang::Korean, "IfYouLikeThisGame", &LoadLanguage::SprKorean_IfYouLikeThisGame},
    {Lang::Korean, "Rate", &LoadLanguage::SprKorean_Rate},
    {Lang::Korean, "LoadingTip", &LoadLanguage::SprKorean_LoadingTip},
};

// Used to index labels_, so the language values have to count up from zero without gaps.
size_t Index(Lang lang) {
    return static_cast<size_t>(lang);
}

// Looks at the key alone, whatever the language. A key listed for one language is therefore kept
// out of labels_ for all of them, so a new text key needs a row in every language.
bool IsTextField(const std::string& key) {
    for (const TextField& f : kTextFields)
        if (key == f.key) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- component

LoadLanguage::LoadLanguage() {
    // Gives each field a usable text before the strings file is read, so that file may be absent
    // or cover just a few keys.
    for (const TextField& f : kTextFields) this->*f.field = Localized(f.lang, f.key);
    // The rest of the keys are the captions of the pictures and of the loading panel.
    for (const Lang lang : kAllLangs)
        for (const std::string& key : LocalizedKeys())
            if (!IsTextField(key)) labels_[Index(lang)][key] = Localized(lang, key);
}

// The result is not needed: a rejected file has already been logged and leaves the built-in texts
// standing.
void LoadLanguage::Awake() {
    LoadStringsFile(AssetPath("strings/strings.json"));
}

// Without a device there is no language to ask for, and English is used.
void LoadLanguage::Start() {
    eng::IDevice* device = world().device();
    Apply(device ? DeviceLang(device->Language()) : Lang::Eng);
}

// Can be called again to switch languages, since each text is fetched afresh for the given
// language. It copies the words into the targets, so they do not follow later calls of Set.
void LoadLanguage::Apply(Lang lang) {
    language_ = lang;
    // The tips go into plain strings held elsewhere, not into text components. An unset pointer is
    // skipped.
    const std::pair<std::string*, const char*> tips[] = {
        {Tips1, "Tips1"}, {Tips2, "Tips2"}, {Tips3, "Tips3"},
        {Tips4, "Tips4"}, {Tips6, "Tips6"}, {Tips17, "Tips17"},
    };
    for (const auto& [target, key] : tips)
        if (target) *target = Get(lang, key);

    // Several labels may share a key: "QuestScore" feeds four of them and "Level" feeds the title
    // and its outline, which have to read the same.
    const std::pair<eng::Text*, const char*> texts[] = {
        {TxtLevel, "Level"},
        {TxtLevelOutLine, "Level"},
        {TxtShowVideoAdsInfo, "ShowVideoAdsInfo"},
        {TxtNoThanks, "NoThanks"},
        {TxtNextLevel, "NextLevel"},
        {TxtUpdating, "Updating"},
        {TxtQuestScore, "QuestScore"},
        {TxtQuestScoreLose, "QuestScore"},
        {TxtQuestScoreWin, "QuestScore"},
        {TxtQuestScoreGoal, "QuestScore"},
    };
    for (const auto& [target, key] : texts) SetLabelText(target, Get(lang, key));

    // Matched with kImages by position, so the rows have to keep that array's order. If kImages
    // grows without a new row here, the extra pair is filled with null pointers.
    const std::array<std::pair<eng::Image*, eng::Text*>, kImages.size()> pictures = {{
        {AreYouSure, TxtAreYouSure},
        {Exit, TxtExit},
        {IfYouLikeThisGame, TxtIfYouLikeThisGame},
        {Rate, TxtRate},
        {LoadingTip, TxtLoadingTip},
    }};
    // One name serves twice: "Exit" selects the sprite name in kSpriteFields and also the caption
    // in labels_.
    for (size_t i = 0; i < kImages.size(); ++i)
        ApplyPicture(pictures[i].first, pictures[i].second, Sprite(lang, kImages[i]), Get(lang, kImages[i]));
}

// Decides between picture and words. Art counts only when the image exists, a sprite is named and
// the catalogue knows it; otherwise the label receives the text.
void LoadLanguage::ApplyPicture(eng::Image* image, eng::Text* label, const std::string& sprite,
                                const std::string& text) {
    bool hasArt = false;
    // An empty sprite name is a normal case and goes to the label without a warning; a name that
    // cannot be found is logged below.
    if (image && !sprite.empty()) {
        const eng::SpriteCatalog* catalog = world().sprites();
        // A world without a catalogue is treated like an unknown sprite: a warning, then the
        // label.
        const eng::SpriteInfo* info = catalog ? catalog->Find(sprite) : nullptr;
        if (info) {
            image->sprite = sprite;
            // The rectangle takes the art's own size, because the same words can be wider or
            // narrower in another language and would be stretched in a fixed one.
            if (auto* rect = image->gameObject()->GetComponent<eng::RectTransform>())
                rect->sizeDelta = {info->width, info->height};
            hasArt = true;
        } else {
            eng::Log::Warning("strings: sprite '" + sprite + "' not found; the text label stays");
        }
    }
    // With real art the words are in the picture; a label on top would print them twice.
    SetLabelText(label, hasArt ? std::string() : text);
}

std::string* LoadLanguage::Field(Lang lang, const std::string& key) {
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is allowed because this object is not const here.
    return const_cast<std::string*>(std::as_const(*this).Field(lang, key));
}

// Searches the member fields first, then the language's labels. "Level" is found in the table,
// while "Exit" has no row there and comes from labels_. Null means that the key is known in
// neither place.
const std::string* LoadLanguage::Field(Lang lang, const std::string& key) const {
    for (const TextField& f : kTextFields)
        if (f.lang == lang && key == f.key) return &(this->*f.field);
    // A language value outside the range uses the first slot instead of indexing past labels_.
    const auto& labels = labels_[Index(lang) < kLangCount ? Index(lang) : 0];
    const auto it = labels.find(key);
    return it == labels.end() ? nullptr : &it->second;
}

// An unknown key gives an empty text and no error, so a misspelt key in Apply shows up as a blank
// label.
std::string LoadLanguage::Get(Lang lang, const std::string& key) const {
    const std::string* f = Field(lang, key);
    return f ? *f : std::string();
}

// Replaces existing texts only. An unknown key returns false and is not added.
bool LoadLanguage::Set(Lang lang, const std::string& key, std::string value) {
    std::string* f = Field(lang, key);
    if (!f) return false;
    *f = std::move(value);
    return true;
}

// An empty result means that there is no picture, which is how ApplyPicture reads it.
std::string LoadLanguage::Sprite(Lang lang, const std::string& image) const {
    for (const SpriteField& f : kSpriteFields)
        if (f.lang == lang && image == f.image) return this->*f.field;
    return {};
}

// Expects an object of language tags, each holding an object of keys and texts. Wrong shapes
// reject the whole text, while unknown languages and keys are skipped with a warning, so a file
// with extra entries still loads.
bool LoadLanguage::LoadStrings(const std::string& jsonText, const std::string& source) {
    // Logs and returns false in one step, so each failing check below can leave with a single
    // return.
    const auto reject = [&](const std::string& why) {
        eng::Log::Error("strings: " + source + " " + why + "; the texts stay as they were");
        return false;
    };
    eng::Json doc;
    // The parser reports bad input by throwing; catching it here turns that into a logged
    // rejection, so Awake can carry on.
    try {
        doc = eng::Json::parse(jsonText);
    } catch (const std::exception& e) {
        return reject(std::string("is not JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) return reject("is not an object of languages");

    // Check everything before changing anything, so a half-broken file cannot mix languages.
    std::vector<std::tuple<Lang, std::string, std::string>> changes;
    for (const auto& [tag, texts] : doc.items()) {
        const std::optional<Lang> lang = LangFromTag(tag);
        // Skipped before its contents are looked at, so a malformed block under an unknown tag
        // does not reject the file.
        if (!lang) {
            eng::Log::Warning("strings: " + source + ": unknown language '" + tag + "' skipped");
            continue;
        }
        if (!texts.is_object()) return reject("has '" + tag + "' that is not an object of texts");
        for (const auto& [key, value] : texts.items()) {
            // Tested before the key is looked up, so a number under an unknown key still rejects
            // the file. If ten good texts come before it, none of the ten is applied.
            if (!value.is_string()) return reject("has " + tag + "." + key + " that is not a text");
            // Serves purely as an existence test here; the text itself is not touched yet.
            if (!Field(*lang, key)) {
                eng::Log::Warning("strings: " + source + ": unknown key " + tag + "." + key + " skipped");
                continue;
            }
            // Holds its own copy of the text, so it can be moved into place once the whole
            // document has passed.
            changes.emplace_back(*lang, key, value.get<std::string>());
        }
    }
    // Each key was found by Field above, so the result of Set needs no check. If two tags lead to
    // the same language, the later one in the document's iteration order wins.
    for (auto& [lang, key, value] : changes) Set(lang, key, std::move(value));
    // Also reached when every entry was skipped: true means that the text was acceptable, not that
    // something changed.
    return true;
}

// Having no file is a valid setup and counts as success; false means that a file was read but
// rejected. The path is passed on so that log messages can name the source.
bool LoadLanguage::LoadStringsFile(const std::string& path) {
    const std::optional<std::string> text = eng::ReadFile(path);
    if (!text) {
        eng::Log::Info("strings: no " + path + ", built-in texts");
        return true;
    }
    return LoadStrings(*text, path);
}

}  // namespace game
