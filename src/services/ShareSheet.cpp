// The share sheet with its desktop notice, and the store and privacy pages.
#include "services/ShareSheet.h"

#include <algorithm>
#include <cctype>

#include "data/AssetPath.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "services/ServicesSettings.h"

namespace game {
namespace {

// An absent key is passed over silently and a value of the wrong type is logged. Both leave `out`
// untouched, so the built-in text the caller put there survives.
void ReadText(const eng::Json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return;
    if (j.at(key).is_string())
        out = j.at(key).get<std::string>();
    else
        eng::Log::Warning(std::string("share: '") + key + "' is not text; the built-in one stays");
}

// The search resumes behind the inserted text, so a replacement that itself contains `what` is not
// expanded again and the loop ends. `what` must not be empty, since an empty string matches at
// every position.
std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// Without a device there is no identifier to ask for, and the result is empty.
std::string OwnId(eng::World& world) {
    return world.device() ? world.device()->ApplicationId() : "";
}

}  // namespace

// The built-in values go in first and the file is laid over them field by field, so each early
// return below still hands back a complete set of texts.
ShareSheet::Settings ShareSheet::LoadSettings(const std::string& path) {
    Settings s;
    s.menuTitle = s.winTitle = "Blockwise";
    s.menuText = "Blockwise: drop the blocks, clear the lines. {store}";
    s.winText = "Another Blockwise level cleared! {store}";
    s.notice["en"] = "Copied to the clipboard";
    const auto text = eng::ReadFile(path);
    if (!text) {
        eng::Log::Warning("share: no settings at " + path + "; the built-in texts are used");
        return s;
    }
    eng::Json j;
    // parse throws on malformed text; catching it here keeps a broken settings file from stopping
    // a share.
    try {
        j = eng::Json::parse(*text);
    } catch (const std::exception& e) {
        eng::Log::Warning("share: " + path + " is not valid JSON (" + e.what() +
                          "); the built-in texts are used");
        return s;
    }
    if (!j.is_object()) {
        eng::Log::Warning("share: " + path + " is not a JSON object; the built-in texts are used");
        return s;
    }
    if (j.contains("menu") && j.at("menu").is_object()) {
        ReadText(j.at("menu"), "text", s.menuText);
        ReadText(j.at("menu"), "title", s.menuTitle);
    }
    if (j.contains("win") && j.at("win").is_object()) {
        ReadText(j.at("win"), "text", s.winText);
        ReadText(j.at("win"), "title", s.winTitle);
    }
    ReadText(j, "storeAddress", s.storeAddress);
    if (j.contains("showNotice") && j.at("showNotice").is_boolean())
        s.showNotice = j.at("showNotice").get<bool>();
    // Keeps the notice visible but brief: 0 becomes 0.1 seconds and 60 becomes 10.
    if (j.contains("noticeSeconds") && j.at("noticeSeconds").is_number())
        s.noticeSeconds = std::clamp(j.at("noticeSeconds").get<float>(), 0.1f, 10.f);
    // Merged over the built-in "en" entry, which stays unless the file replaces it. Keys should be
    // bare lower-case codes such as "pt", the form NoticeFor looks up.
    if (j.contains("notice") && j.at("notice").is_object())
        for (auto& [lang, value] : j.at("notice").items())
            if (value.is_string()) s.notice[lang] = value.get<std::string>();
    return s;
}

ShareSheet::Settings ShareSheet::Load() {
    return LoadSettings(AssetPath("data/share.json"));
}

// Plain joining with no separator added, so storeAddress has to end exactly where the identifier
// belongs, as "...details?id=" does.
std::string ShareSheet::StorePageUrl(const Settings& settings, const std::string& applicationId) {
    return settings.storeAddress + applicationId;
}

// Cuts the language at the first '-' or '_' and lower-cases the rest: "pt_BR" looks up "pt",
// "zh-Hant" looks up "zh". With neither that code nor "en" in the map the result is empty, and
// Share then shows no notice.
std::string ShareSheet::NoticeFor(const Settings& settings, const std::string& language) {
    std::string code;
    for (const char c : language) {
        if (c == '-' || c == '_') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (const auto it = settings.notice.find(code); it != settings.notice.end()) return it->second;
    if (const auto it = settings.notice.find("en"); it != settings.notice.end()) return it->second;
    return "";
}

void ShareSheet::Share(eng::World& world, Kind kind) {
    Share(world, Load(), kind);
}

void ShareSheet::Share(eng::World& world, const Settings& settings, Kind kind) {
    eng::IDevice* device = world.device();
    if (!device) {
        eng::Log::Warning("share: no device to share with");
        return;
    }
    const std::string self = device->ApplicationId();
    const std::string& pattern = kind == Kind::Win ? settings.winText : settings.menuText;
    const std::string& title = kind == Kind::Win ? settings.winTitle : settings.menuTitle;
    // "{store}" is expanded before "{app}", so an "{app}" inside the store address is filled in as
    // well.
    const std::string text =
        ReplaceAll(ReplaceAll(pattern, "{store}", StorePageUrl(settings, self)), "{app}", self);
    device->Share(text, title, self);
    if (settings.showNotice) {
        const std::string notice = NoticeFor(settings, device->Language());
        if (!notice.empty()) ShowNotice(world, notice, settings.noticeSeconds);
    }
}

void ShareSheet::OpenStorePage(eng::World& world, const std::string& applicationId) {
    const Settings settings = Load();
    // The fallback may be empty without a device, but then nothing is opened either.
    const std::string id = applicationId.empty() ? OwnId(world) : applicationId;
    if (world.device()) world.device()->OpenUrl(StorePageUrl(settings, id));
}

void ShareSheet::OpenPrivacyPolicy(eng::World& world) {
    eng::IDevice* device = world.device();
    if (!device) return;
    const ServicesSettings services = ServicesSettings::Load(AssetPath("data/services.json"));
    device->OpenUrl(PrivacyNoticeAddress(services.privacyNotice, DeviceLang(device->Language())));
}

eng::GameObject* ShareSheet::ShowNotice(eng::World& world, const std::string& text, float seconds) {
    // One notice at a time: a second share replaces the first one's notice.
    if (eng::GameObject* old = world.FindObject("ShareNotice")) {
        // Renamed and hidden before Destroy, so the name lookup and the screen are right for the
        // new notice whenever the old object is actually removed.
        old->name = "ShareNotice (old)";
        old->SetActive(false);
        world.Destroy(old);
    }
    eng::GameObject* root = world.CreateObject("ShareNotice");
    // Lets the notice outlast a scene change; the timed Destroy at the end still removes it.
    root->dontDestroyOnLoad = true;
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = 950;
    canvas->FitInside(static_cast<float>(world.camera.screenWidth),
                      static_cast<float>(world.camera.screenHeight));

    eng::GameObject* pill = world.CreateObject("ShareNoticeBack", root);
    auto* rt = pill->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.f};
    rt->sizeDelta = {720, 130};
    rt->SetAnchoredPosition({0, 360});
    auto* back = pill->AddComponent<eng::Image>();
    // A darkened pill: rounded like every other control, quiet enough not to look pressable.
    back->sprite = "btn_pill_blue";
    back->color = {0.45f, 0.45f, 0.6f, 0.95f};
    // Presses go through the pill to the controls beneath it.
    back->raycastTarget = false;

    eng::GameObject* label = world.CreateObject("ShareNoticeText", pill);
    label->AddComponent<eng::RectTransform>()->Stretch(24, 0, 24, 0);
    auto* t = label->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = 46;

    // Schedules the removal, so the returned pointer must not be kept beyond `seconds`, nor past
    // the next ShowNotice, which destroys this object early.
    world.Destroy(root, seconds);
    return root;
}

}  // namespace game
