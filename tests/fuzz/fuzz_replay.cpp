// Fuzz target: a --replay recording as it is read before anything plays.
#include <cmath>

#include "FuzzCommon.h"
#include "app/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string error;
    const std::optional<app::Recording> r = app::ParseRecording(fuzz::Text(data, size), error);
    if (!r) {
        if (error.empty()) fuzz::Broken("a recording was refused without a reason");
        return 0;
    }
    for (const app::RecordedFrame& f : r->frames)
        if (!(f.dt >= 0 && f.dt <= app::kMaxRecordedStep))
            fuzz::Broken("a time step out of range was accepted");
    return 0;
}
