// Reading the services settings file.
#include "services/ServicesSettings.h"

#include <filesystem>

#include "data/AssetPath.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace game {

// Reads the whole file first, then parses it; a failed read is a warning and a failed parse an
// error carrying the parser's message, and the caller gets a usable record on either path.
ServicesSettings ServicesSettings::Load(const std::string& path) {
    const auto text = eng::ReadFile(path);
    if (!text) {
        eng::Log::Warning("services settings: cannot read " + path + "; using built-in defaults");
        return {};
    }
    std::string error;
    if (auto s = eng::FromJsonText<ServicesSettings>(*text, &error)) return *s;
    eng::Log::Error("services settings: " + path + " is not valid: " + error + "; using built-in defaults");
    return {};
}

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

/// The part of the shipped notice in each language, by the language's order.
constexpr const char* kNoticeParts[kLangCount] = {"en", "ja", "es", "pt", "zh", "de", "ar", "ko"};

/// A relative path that stays inside the assets folder.
bool IsAssetPage(const std::string& path) {
    if (path.empty() || path.find(':') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    const std::filesystem::path p(path);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string PrivacyNoticeAddress(const std::string& notice, Lang lang) {
    if (StartsWith(notice, "https://") || StartsWith(notice, "http://")) return notice;
    std::string page = notice;
    if (!IsAssetPage(page)) {
        eng::Log::Warning("services settings: privacy notice '" + notice +
                          "' is neither a web address nor a page of the game; the shipped notice opens");
        page = ServicesSettings{}.privacyNotice;
    }
    const std::string part = std::string("#") + kNoticeParts[static_cast<size_t>(lang)];
#ifdef __EMSCRIPTEN__
    // The page sits next to the game's own page on its server.
    return page + part;
#else
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(AssetPath(page), ec);
    return "file://" + (ec ? AssetPath(page) : full.lexically_normal().string()) + part;
#endif
}

std::string SameOriginBoardsAddress(const std::string& path, const std::string& origin) {
    // A page opened from a file has the origin "null": nothing to send requests to.
    if (!origin.starts_with("http://") && !origin.starts_with("https://")) return {};
    if (path.empty() || path[0] != '/' || path.find("//") != std::string::npos) return {};
    for (const char c : path)
        if (c == '\\' || c == '?' || c == '#' || static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return {};
    std::string address = origin;
    while (!address.empty() && address.back() == '/') address.pop_back();
    address += path;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace game
