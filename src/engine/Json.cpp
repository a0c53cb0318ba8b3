// Reading JSON documents from files with the failure logged once, in one wording.
#include "engine/Json.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {

std::optional<Json> ReadJsonFile(const std::string& path, const std::string& what) {
    const auto text = ReadFile(path);
    if (!text) {
        Log::Error(what + " " + path + " cannot be read");
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const std::exception& e) {
        Log::Error(what + " " + path + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

}  // namespace eng
