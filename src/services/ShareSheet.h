// The share sheet, the store page and the privacy notice: texts and addresses are settings
// (assets/data/share.json).
#pragma once
#include <map>
#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

/// Stateless: every call reads the settings file, so nothing lingers between worlds.
class ShareSheet {
  public:
    /// Which share text and title: the menu pair (home panel, lose popups) or the win pair.
    enum class Kind { Menu, Win };

    struct Settings {
        std::string menuText, menuTitle, winText, winTitle;
        /// Store page address; the application identifier is appended (the query key "id").
        std::string storeAddress = "https://play.google.com/store/apps/details?id=";
        /// Show a short notice after sharing (the desktop share only copies the text).
        bool showNotice = true;
        float noticeSeconds = 1.5f;
        /// The notice by language code ("en", "ja", ...); "en" is the fallback.
        std::map<std::string, std::string> notice;
    };

    /// Reads the settings; a missing or broken file or field is logged and keeps the built-in value.
    static Settings LoadSettings(const std::string& path);
    /// The shipped settings.
    static Settings Load();

    /// Offers the pair of `kind` to the device's share sheet, addressed to the game's own application
    /// identifier. "{store}" in a text becomes the game's store page, "{app}" its identifier.
    static void Share(eng::World& world, Kind kind);
    static void Share(eng::World& world, const Settings& settings, Kind kind);
    /// Opens the store page of `applicationId` (the game's own when empty).
    static void OpenStorePage(eng::World& world, const std::string& applicationId = "");
    /// Opens the privacy notice shipped with the game (services.json's privacyNotice) at the device
    /// language's part.
    static void OpenPrivacyPolicy(eng::World& world);
    static std::string StorePageUrl(const Settings& settings, const std::string& applicationId);
    /// A short text over everything ("ShareNotice"), gone after `seconds`.
    static eng::GameObject* ShowNotice(eng::World& world, const std::string& text, float seconds);
    /// The notice for a device language such as "pt_BR" or "zh-Hant".
    static std::string NoticeFor(const Settings& settings, const std::string& language);
};

}  // namespace game
