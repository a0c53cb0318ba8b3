// Throwaway: remote settings over http from a local server.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "engine/WebClient.h"
#include "engine/World.h"
#include "scenes/ServicesLayout.h"
#include "services/API.h"
#include "services/RemoteSettings.h"

// Needs a server already listening on port 18765. It checks nothing itself: the outcome for a
// present and a missing document is read from the printed lines.
TEST(ServicesHttp, Fetch) {
    for (std::string url : {"http://127.0.0.1:18765/remote_settings.json", "http://127.0.0.1:18765/missing.json"}) {
        game::API::ResetStatics();
        eng::WorldConfig cfg;
        cfg.web = std::make_unique<eng::WebClient>();
        eng::World w(std::move(cfg));
        game::BuildServices(w);
        game::API::Instance->RemoteSettings->source = url;
        // Up to 400 steps with a 5 ms sleep each, so about 2 s of real time for the request to
        // finish.
        for (int i = 0; i < 400 && !game::API::Instance->RemoteSettings->IsFetchDone; ++i) {
            w.Step(1.f / 120);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        auto* r = game::API::Instance->RemoteSettings;
        std::printf("%s done=%d ok=%d NMO=%lld\n", url.c_str(), r->IsFetchDone, r->IsFetchSuccess,
                    (long long)r->GetValue("NumberModeOpen").LongValue());
    }
    game::API::ResetStatics();
}
