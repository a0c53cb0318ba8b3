// Fuzz target: the remote-settings document and the values read from it.
#include "FuzzCommon.h"
#include "services/RemoteSettings.h"
#include "services/RemoteValue.h"

// Reads the input as a settings document and asks for its values in four types; the results are
// dropped, as the point is that no conversion crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto answer = game::RemoteSettings::ReadDocument(fuzz::Text(data, size), "fuzz");
    if (!answer.values.is_object()) return 0;
    int read = 0;
    for (const auto& [key, value] : answer.values.items()) {
        // Bounds the work per input: 64 entries are converted, the 65th ends the loop.
        if (++read > 64) break;
        const game::RemoteValue v(value, game::RemoteValue::Source::Remote);
        (void)v.StringValue();
        (void)v.LongValue();
        (void)v.DoubleValue();
        (void)v.BooleanValue();
    }
    return 0;
}
