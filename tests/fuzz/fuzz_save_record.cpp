// Fuzz target: the stored save text (plain JSON, Base64 of JSON, anything else) as the start-up load reads
// it.
#include "FuzzCommon.h"
#include "data/DataSaveModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const game::SaveLoadResult r = game::LoadSaveText(fuzz::Text(data, size));
    // Whatever was loaded, the form the game writes back must read back as the same record.
    game::DataSaveModule expected = r.record;
    game::ClassicFill(expected);
    const game::SaveLoadResult again = game::LoadSaveText(game::EncodeSave(r.record));
    if (again.path != game::SaveLoadPath::Base64) fuzz::Broken("a written record does not read back");
    if (!(again.record == expected)) fuzz::Broken("a written record reads back different");
    return 0;
}
