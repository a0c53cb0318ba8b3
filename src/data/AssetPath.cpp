// The assets folder.
#include "data/AssetPath.h"

namespace game {
namespace {
// Holds the data folder in a function-local static, created on first use, so it exists even for
// callers that run before main.
std::string& RootRef() {
    static std::string root = BW_ASSETS_DIR;
    return root;
}
}  // namespace

void SetAssetsRoot(std::string dir) {
    if (!dir.empty()) RootRef() = std::move(dir);
}
const std::string& AssetsRoot() {
    return RootRef();
}
// Returns a new string, so a later change of root does not alter paths already built.
std::string AssetPath(const std::string& relative) {
    return RootRef() + "/" + relative;
}

}  // namespace game
