// Reading the ads settings asset and the house network's section of it.
#include "services/ApiData.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "services/HouseAdSettings.h"

namespace game {

// Two loaders turn JSON settings text into objects, one from the whole document and the other from
// its HouseAds object. Text that cannot be read or converted yields default-constructed settings,
// so callers get no sign of failure beyond the log.
ApiData ApiData::Load(const std::string& path) {
    const auto text = eng::ReadFile(path);
    if (!text) {
        eng::Log::Warning("ads settings: cannot read " + path + "; using built-in defaults");
        return {};
    }
    std::string error;
    if (auto data = eng::FromJsonText<ApiData>(*text, &error)) return *data;
    eng::Log::Error("ads settings: " + path + " is not valid: " + error + "; using built-in defaults");
    return {};
}

HouseAdSettings HouseAdSettings::Load(const std::string& path) {
    const auto text = eng::ReadFile(path);
    if (!text) return {};
    try {
        const eng::Json j = eng::Json::parse(*text);
        // A file without the section gives defaults silently, as an unreadable file does above; a
        // failed parse or conversion is logged.
        if (!j.is_object() || !j.contains("HouseAds")) return {};
        return j.at("HouseAds").get<HouseAdSettings>();
    } catch (const std::exception& e) {
        eng::Log::Error("ads settings: the HouseAds section of " + path + " is not valid: " + e.what());
        return {};
    }
}

}  // namespace game
