// Start-up of a run: piece tables and catalogue, save load, app-start count, banner, number of modes.
#include "screens/LoadingControl.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "data/AssetPath.h"
#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "screens/ScreenServices.h"

namespace game {

// Keeps one loader for the whole run and carries out start-up in a fixed order. Awake loads the
// piece data and then asks GameManager for the save record, Start raises CountOpenApp in that
// record, and the routine it starts reads the raised count to choose NumberModeOpen. Ins marks the
// copy that stays, and a later copy leaves Awake before it loads anything.
LoadingControl* LoadingControl::Ins = nullptr;

void LoadingControl::Awake() {
    if (Ins && Ins != this) {
        gameObject()->SetActive(false);
        world().Destroy(gameObject());
        return;
    }
    Ins = this;
    gameObject()->dontDestroyOnLoad = true;
    const int errors = GameManager::Pieces().LoadFromFolder(AssetPath("data"));
    if (errors > 0) eng::Log::Warning("piece data: " + std::to_string(errors) + " problem(s) while loading");
    if (GameManager::instance)
        GameManager::instance->LoadDataSaved();
    else
        eng::Log::Error("loader: no GameManager to load the save record");
}

void LoadingControl::OnDestroy() {
    // Only the registered loader clears the pointer, so destroying a duplicate leaves Ins on the
    // survivor.
    if (Ins == this) Ins = nullptr;
}

void LoadingControl::Start() {
    GameManager::Change([](DataSaveModule& r) { r.CountOpenApp = eng::SaturatingAdd(r.CountOpenApp, 1); });
    ScreenServices::ShowBanner(false);
    StartCoroutine(ModeRoutine());
}

eng::Routine LoadingControl::ModeRoutine() {
    const double started = world().time.realtimeSinceStartup;
    eng::World* w = &world();
    co_await eng::WaitUntil{[w, started] {
        return ScreenServices::RemoteFetchDone() ||
               w->time.realtimeSinceStartup - started >= kModeWaitSeconds;
    }};
    // Decided in memory; the home panel's save or the first game's writes it.
    GameManager::ChangeInMemory([](DataSaveModule& save) {
        // Start has already raised the count, so 1 means the first start. A successful fetch then
        // supplies the number, clamped to the int range, and a failed or late one gives 1. Later
        // starts keep the stored number and only turn 0 into 2.
        if (save.CountOpenApp == 1) {
            save.NumberModeOpen = ScreenServices::RemoteFetchSuccess()
                                      ? static_cast<int>(std::clamp<int64_t>(
                                            ScreenServices::RemoteLong("NumberModeOpen"), INT_MIN, INT_MAX))
                                      : 1;
            eng::Log::Info("Number Mode Open: " + std::to_string(save.NumberModeOpen));
        } else if (save.NumberModeOpen == 0) {
            save.NumberModeOpen = 2;
        }
    });
    if (eng::Storage* s = world().storage()) {
        // A missing key reads as 0 and becomes -1, which still counts as run out for the rate
        // prompt.
        s->SetInt(kRatePopupActive, eng::SaturatingAdd(s->GetInt(kRatePopupActive, 0), -1));
        s->Flush();
    }
    modeDecided_ = true;
}

}  // namespace game
