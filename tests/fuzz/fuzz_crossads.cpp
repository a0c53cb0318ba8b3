// Fuzz target: the cross-promotion document, the names it gives icon files and the icon check.
#include "FuzzCommon.h"
#include "engine/SpriteCatalog.h"
#include "services/CrossAdsController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text = fuzz::Text(data, size);
    game::CrossAdsDataGetFromServer doc;
    std::string error;
    if (game::CrossAdsController::ParseDocument(text, doc, error)) {
        for (const game::CrossAdsData& g : doc.CrossAdsDatas) {
            if (game::CrossAdsController::IsPlainFileName(g.Name) &&
                (g.Name.find('/') != std::string::npos || g.Name == ".." || g.Name == "."))
                fuzz::Broken("a name that leaves the icon folder passed as a file name");
        }
    }
    // The same bytes as an icon.
    float w = 0, h = 0;
    if (eng::SpriteCatalog::ParsePngSize(text, w, h, error) && (w < 1 || h < 1))
        fuzz::Broken("a PNG of no size passed the header check");
    static game::CrossAdsController controller;
    (void)controller.CheckIcon(text, error);
    return 0;
}
