// Fuzz target: the weight tables and shapes.json. The first byte picks the file (0 to 2: the three text
// tables, 3: shapes.json); the rest is its text.
#include "FuzzCommon.h"
#include "data/BuiltinPieceData.h"
#include "data/PieceData.h"
#include "engine/Random.h"

namespace {

using game::PieceData;
using Member = PieceData::WeightTable PieceData::*;

// Pointers to members, not to tables, so one list serves whichever PieceData a run builds. A
// weight table left out of this list is never drawn from here.
const Member kTables[] = {&PieceData::Percent0_15,
                          &PieceData::Percent15_50,
                          &PieceData::PercentLv13,
                          &PieceData::PercentLv48,
                          &PieceData::PercentLv66,
                          &PieceData::PercentLv71,
                          &PieceData::PercentLv97,
                          &PieceData::Percent0,
                          &PieceData::Percent200,
                          &PieceData::Percent300,
                          &PieceData::Percent700,
                          &PieceData::Percent800,
                          &PieceData::Percent1000,
                          &PieceData::Percent1100,
                          &PieceData::Percent1200,
                          &PieceData::Percent2000,
                          &PieceData::Percent3000,
                          &PieceData::ChallengerPercent0,
                          &PieceData::ChallengerPercent200,
                          &PieceData::ChallengerPercent300,
                          &PieceData::ChallengerPercent700,
                          &PieceData::ChallengerPercent800,
                          &PieceData::ChallengerPercent1000,
                          &PieceData::ChallengerPercent1100,
                          &PieceData::ChallengerPercent1200,
                          &PieceData::ChallengerPercent2000,
                          &PieceData::ChallengerPercent3000};

// Every draw names a shape of the catalogue (or 0, the fallback).
void DrawsStayInTheCatalogue(PieceData& pieces) {
    // The fixed seed makes the draws depend on the input alone, so a failing input fails again
    // when replayed.
    eng::Random random(7);
    const int count = static_cast<int>(pieces.listBlockData.size());
    for (const Member table : kTables) {
        // The table has to be made current before drawing, as DrawBlockId is given only the random
        // source.
        pieces.InitPercentBlockData(pieces.*table);
        for (int i = 0; i < 4; ++i) {
            const int id = pieces.DrawBlockId(random);
            // 0 is let through even when the catalogue is empty; with 40 shapes, 39 passes while
            // 40 and -1 fail.
            if (id != 0 && (id < 0 || id >= count))
                fuzz::Broken("a draw named a shape outside the catalogue");
        }
    }
}

}  // namespace

// Damaged tables or shapes may be refused or read in part, but drawing must still work afterwards,
// so both branches end in the same draw check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // There is no byte to pick a file, and size - 1 below would wrap round to a huge length.
    if (size == 0) return 0;
    static const std::vector<game::Cube> builtIn =
        PieceData::ParseShapes(game::BuiltinPieceFile("shapes.json")).value();
    // The remainder maps any byte to a case: 5 gives 1, a text table, and 7 gives 3, shapes.json.
    const int which = data[0] % 4;
    const std::string text = fuzz::Text(data + 1, size - 1);
    PieceData pieces;
    if (which < 3) {
        const auto table = static_cast<game::TextTable>(which);
        // The verdict does not gate the read below: text that would be refused is read as well,
        // and the draws must hold either way.
        const std::string why = PieceData::RefuseTextTable(table, text, static_cast<int>(builtIn.size()));
        pieces.BuildCatalogue(builtIn);
        pieces.ReadTextTable(table, text);
        DrawsStayInTheCatalogue(pieces);
        (void)why;
    } else {
        const std::string why = PieceData::RefuseShapes(text);
        const auto cubes = PieceData::ParseShapes(text);
        // Acceptance promises two things: the text parses, and it has no fewer shapes than the
        // built-in set.
        if (why.empty() && (!cubes || cubes->size() < builtIn.size()))
            fuzz::Broken("accepted shapes are short");
        // Refused text that still parses is built too. If nothing parses, the draws run on a
        // PieceData without a built catalogue.
        if (cubes) pieces.BuildCatalogue(*cubes);
        if (pieces.listBlockData.size() > static_cast<size_t>(PieceData::kTableSize))
            fuzz::Broken("the catalogue outgrew the tables");
        DrawsStayInTheCatalogue(pieces);
    }
    return 0;
}
