// Fuzz target: a level file as the level list and the checker read it.
#include "FuzzCommon.h"
#include "data/BuiltinPieceData.h"
#include "data/LevelLoader.h"
#include "data/PieceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::vector<game::BlockGrid> shapes = [] {
        game::PieceData pieces;
        pieces.BuildCatalogue(game::PieceData::ParseShapes(game::BuiltinPieceFile("shapes.json")).value());
        return pieces.listBlockData;
    }();
    const game::LevelLoadResult r = game::ParseLevel(fuzz::Text(data, size), "fuzz.json");
    if (!r.level) {
        if (r.error.empty()) fuzz::Broken("a level was refused without a reason");
        return 0;
    }
    (void)game::CheckLevel(*r.level, "fuzz.json", &shapes);
    (void)game::CheckClassicEntry(*r.level, "fuzz.json", &shapes);
    // The written form reads back as the same level.
    const game::LevelLoadResult again = game::ParseLevel(game::FormatLevel(*r.level), "again.json");
    if (!again.level) fuzz::Broken("a written level does not read back");
    if (!(*again.level == *r.level)) fuzz::Broken("a written level reads back different");
    return 0;
}
