// Reading the services settings file.
#include "services/ServicesSettings.h"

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

}  // namespace game
