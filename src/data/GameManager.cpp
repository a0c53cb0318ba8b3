// The game holder: one per run, survives scene loads, loads and saves the record.
#include "data/GameManager.h"

#include <algorithm>

#include "data/PlayerStats.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"

namespace game {

// Keeps the save record and the Classic run in static members, and borrows storage and the random
// generator from the world while the holder object lives. Awake sets those pointers, LoadDataSaved
// fills the record and SaveData writes it back. A run starts in BeginClassicRun or comes back
// through ResumeClassicRun, gathers drops, and goes to runFinished when EndClassicRun closes it.
GameManager* GameManager::instance = nullptr;
DataSaveModule GameManager::dataSave;
bool GameManager::dataLoaded_ = false;
std::function<bool(uint64_t&, std::string&, std::string&)> GameManager::issueRun;
std::function<void(const ClassicRun&, int)> GameManager::runFinished;
std::optional<uint64_t> GameManager::forcedRunSeed;
std::optional<ClassicRun> GameManager::run_;
std::optional<ClassicRun> GameManager::lastRun_;
int GameManager::lastRunScore_ = 0;

namespace {
// Both are borrowed from the world and null while no holder is awake, so each use has to test them
// first.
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

// A second holder destroys itself and returns before it touches the shared pointers, so the first
// one stays in charge.
void GameManager::Awake() {
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad = true;
    g_storage = world().storage();
    g_random = &world().random;
}

void GameManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointers that the living holder still uses.
    if (instance == this) {
        instance = nullptr;
        g_storage = nullptr;
        g_random = nullptr;
    }
}

void GameManager::LoadDataSaved() {
    StartCoroutine(LoadDataSaveCoroutine());
}

eng::Routine GameManager::LoadDataSaveCoroutine() {
    if (eng::Storage* s = world().storage()) {
        SaveLoadResult r = ReadSave(*s);
        dataSave = std::move(r.record);
        // The best counted when a game ended is the best score even when the app was closed before the
        // game-over popup could keep it in the record.
        if (s->HasKey(PlayerStats::kClassicBest))
            dataSave.HighScore =
                std::max(dataSave.HighScore, PlayerStats::Count(*s, PlayerStats::kClassicBest));
    } else {
        // Without storage the game still gets a complete empty Classic board and tray.
        dataSave = DataSaveModule{};
        ClassicFill(dataSave);
    }
    dataLoaded_ = true;
    // The record is already loaded when the coroutine pauses here for a frame.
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

// In Challenge mode a run in memory is passed over, so those draws do not advance its generator.
int GameManager::GetRandomBlockId(int score, int level) {
    // A Classic run deals from its own generator, so its pieces depend on its seed and drops alone.
    eng::Random& rnd = run_ && dataSave.ModeGame != PieceData::kModeChallenger ? run_->deal
                       : g_random                                              ? *g_random
                                                                               : Fallback();
    return Pieces().GetRandomBlockId(dataSave.ModeGame, score, level, rnd);
}

ClassicRun* GameManager::Run() {
    return run_ ? &*run_ : nullptr;
}

void GameManager::BeginClassicRun() {
    uint64_t seed = 0;
    std::string runId, board = "classic";
    if (forcedRunSeed) {
        seed = *forcedRunSeed;
        // A forced seed serves one run; the next one is seeded the usual way.
        forcedRunSeed.reset();
    } else if (!issueRun || !issueRun(seed, runId, board)) {
        seed = (g_random ? *g_random : Fallback()).NextU64();
        // issueRun may have changed its arguments before returning false, so they are set back.
        runId.clear();
        board = "classic";
    }
    run_ = ClassicRun::Begin(seed, std::move(runId), std::move(board));
    StoreClassicRun();
}

void GameManager::ResumeClassicRun() {
    // Cleared first, so a missing or unreadable recording leaves no run rather than the old one.
    run_.reset();
    if (!g_storage || !g_storage->HasKey(ClassicRun::kStorageKey)) return;
    const std::optional<eng::Json> j = eng::ParseJson(g_storage->GetString(ClassicRun::kStorageKey));
    if (j) run_ = ClassicRun::FromJson(*j);
    if (!run_)
        eng::Log::Warning("classic run: the stored recording is unreadable; this game is not recorded");
}

void GameManager::DropClassicRun() {
    run_.reset();
    if (g_storage) g_storage->DeleteKey(ClassicRun::kStorageKey);
}

// Unlike DropClassicRun, this leaves the stored recording, so ResumeClassicRun can bring it back.
void GameManager::SetAsideClassicRun() {
    run_.reset();
}

void GameManager::RecordClassicDrop(int slot, int x, int y) {
    if (run_) run_->drops.push_back({slot, x, y});
}

// With no run in memory this deletes the stored one, so a call after SetAsideClassicRun would lose
// the recording set aside.
void GameManager::StoreClassicRun() {
    if (!g_storage) return;
    if (run_)
        g_storage->SetString(ClassicRun::kStorageKey, run_->ToJson().dump());
    else
        g_storage->DeleteKey(ClassicRun::kStorageKey);
}

void GameManager::EndClassicRun(int score) {
    if (!run_) return;
    lastRun_ = std::move(run_);
    lastRunScore_ = score;
    // A moved-from optional still holds a value, so without this Run would return an emptied
    // recording.
    run_.reset();
    if (g_storage) g_storage->DeleteKey(ClassicRun::kStorageKey);
    // Called last, when the run is already closed in memory and in storage.
    if (runFinished) runFinished(*lastRun_, score);
}

void GameManager::ResetStatics() {
    instance = nullptr;
    dataSave = DataSaveModule{};
    dataLoaded_ = false;
    g_storage = nullptr;
    g_random = nullptr;
    // Reseeding makes draws without a world repeat from one test to the next.
    Fallback().Seed(1);
    issueRun = nullptr;
    runFinished = nullptr;
    forcedRunSeed.reset();
    run_.reset();
    lastRun_.reset();
    lastRunScore_ = 0;
    Pieces().Reset();
}

}  // namespace game
