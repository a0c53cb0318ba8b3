// Fuzz target: a --replay file (a frame recording or a moves replay) as it is read before anything plays.
#include <cmath>

#include "FuzzCommon.h"
#include "app/MovesReplay.h"
#include "app/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string error;
    const std::string text = fuzz::Text(data, size);
    if (app::LooksLikeMovesReplay(text)) {
        const std::optional<app::MovesReplay> m = app::ParseMovesReplay(text, error);
        if (!m) {
            if (error.empty()) fuzz::Broken("a moves replay was refused without a reason");
            return 0;
        }
        // Starting at 0 means the first move needs frame 1 or later, and two moves on one frame,
        // such as 5 and 5, stop the run.
        int64_t last = 0;
        for (const app::MovesReplay::TimedMove& t : m->moves) {
            if (t.frame <= last) fuzz::Broken("moves out of frame order were accepted");
            last = t.frame;
            if (t.move.slot < 0 || t.move.slot >= game::rules::kTraySlots)
                fuzz::Broken("a move's slot out of range was accepted");
        }
        // An end equal to the last move's frame passes; without moves, last is still 0 and a
        // negative end stops the run.
        if (m->end < last) fuzz::Broken("an end before the last move was accepted");
        // What is written reads back.
        if (!app::ParseMovesReplay(app::WriteMovesReplay(*m), error))
            fuzz::Broken("a written replay is refused");
        return 0;
    }
    // The moves branch returns on every path, so error is still empty here.
    const std::optional<app::Recording> r = app::ParseRecording(text, error);
    if (!r) {
        if (error.empty()) fuzz::Broken("a recording was refused without a reason");
        return 0;
    }
    // The range test is negated as a whole so that a NaN step, which fails both comparisons, also
    // stops the run.
    for (const app::RecordedFrame& f : r->frames)
        if (!(f.dt >= 0 && f.dt <= app::kMaxRecordedStep))
            fuzz::Broken("a time step out of range was accepted");
    return 0;
}
