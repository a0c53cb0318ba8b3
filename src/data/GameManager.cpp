// The game holder: one per run, survives scene loads, loads and saves the record.
#include "data/GameManager.h"

#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"

namespace game {

// Set by the first Awake and cleared when that same object is destroyed, so a duplicate's end
// leaves it alone.
GameManager* GameManager::instance = nullptr;
DataSaveModule GameManager::dataSave;
bool GameManager::dataLoaded_ = false;

namespace {
eng::Storage* g_storage = nullptr;
eng::Random* g_random = nullptr;
/// Serves piece draws made while no world is up (tools, tests); seeded the same at every reset.
eng::Random& Fallback() {
    static eng::Random fallback(1);
    return fallback;
}
}  // namespace

PieceData& GameManager::Pieces() {
    static PieceData data;
    return data;
}

void GameManager::Awake() {
    // A holder arriving with a later scene destroys its own game object and returns before
    // touching the statics, which stay those of the first.
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad = true;
    // Kept in file-level pointers because SaveData and GetRandomBlockId are static and have no
    // world to ask.
    g_storage = world().storage();
    g_random = &world().random;
}

void GameManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        g_storage = nullptr;
        g_random = nullptr;
    }
}

void GameManager::LoadDataSaved() {
    StartCoroutine(LoadDataSaveCoroutine());
}

// Record and flag are both set before the one suspension point, so no other code runs between the
// two.
eng::Routine GameManager::LoadDataSaveCoroutine() {
    if (eng::Storage* s = world().storage()) {
        SaveLoadResult r = ReadSave(*s);
        dataSave = std::move(r.record);
    } else {
        dataSave = DataSaveModule{};
        // Without storage the new record gets a Classic game in memory, and nothing is written.
        ClassicFill(dataSave);
    }
    dataLoaded_ = true;
    co_await eng::NextFrame{};
}

void GameManager::SaveData() {
    if (!g_storage) {
        eng::Log::Warning("save skipped: no storage");
        return;
    }
    if (!WriteSave(*g_storage, dataSave)) eng::Log::Error("saving the record failed; it stays in memory");
}

void GameManager::CreatDataNewModeClassic() {
    if (ClassicFill(dataSave)) SaveData();
}

int GameManager::GetRandomBlockId(int score, int level) {
    eng::Random& rnd = g_random ? *g_random : Fallback();
    return Pieces().GetRandomBlockId(dataSave.ModeGame, score, level, rnd);
}

void GameManager::ResetStatics() {
    instance = nullptr;
    dataSave = DataSaveModule{};
    dataLoaded_ = false;
    g_storage = nullptr;
    g_random = nullptr;
    // The fallback generator is a function-local static; without reseeding, its draws would carry
    // on from the previous run.
    Fallback().Seed(1);
    Pieces().Reset();
}

}  // namespace game
