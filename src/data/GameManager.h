// The global game holder: the save record, the piece catalogue and the per-run start-up flags.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/ClassicRun.h"
#include "data/DataSaveModule.h"
#include "data/PieceData.h"
#include "engine/Component.h"

namespace game {

class GameManager : public eng::Component {
  public:
    static GameManager* instance;
    /// The save record in memory, loaded once per run. Read it here; change it only through Change.
    static const DataSaveModule& Record() { return dataSave; }
    /// The one door for changing the save record: `edit` changes the record, which is then written
    /// whole (SaveData).
    template <class Edit>
    static void Change(Edit&& edit) {
        edit(dataSave);
        SaveData();
    }
    /// Changes the record in memory only; the next Change or SaveData writes it. For a change that
    /// belongs to a save made a moment later (a lesson seen, the mode decided at start-up).
    template <class Edit>
    static void ChangeInMemory(Edit&& edit) {
        edit(dataSave);
    }
    /// The record for a test or a tool to set up and inspect; the game's own code uses Change.
    static DataSaveModule& RecordForTests() { return dataSave; }
    /// The piece catalogue and weights (static data of the game holder).
    static PieceData& Pieces();

    /// Per-run flags of the open-app sequence, never stored.
    bool CheckShowHome = false;
    bool AdsShowFullOpenApp = false;

    void Awake() override;
    void OnDestroy() override;

    /// Starts LoadDataSaveCoroutine (once per run, from the loader).
    void LoadDataSaved();
    eng::Routine LoadDataSaveCoroutine();
    /// True once the load routine has read the record.
    static bool IsDataLoaded() { return dataLoaded_; }

    /// Writes the record under "fuckyou" and flushes the storage.
    static void SaveData();
    /// Makes sure the record holds a complete Classic game; saves when it had to fill it.
    void CreatDataNewModeClassic();

    /// Draws a shape id for the mode in the save record at this score and level (the play layer asks
    /// PlayServices::GetRandomBlockId, which passes the game in play's).
    static int GetRandomBlockId(int score, int level);

    // --- the Classic run recording (seed + drops; see data/ClassicRun.h)

    /// What a new run is seeded with: a run the online boards issued (its id and seed) when one is at
    /// hand, or false to play on a seed of the game's own (such a run is not submitted).
    static std::function<bool(uint64_t& seed, std::string& runId, std::string& board)> issueRun;
    /// Told of every run that ended in a lost game, with its final score (the online boards queue it).
    static std::function<void(const ClassicRun& run, int score)> runFinished;
    /// A seed the next run must use instead (the driver's "classic" command: how a verifier replays).
    static std::optional<uint64_t> forcedRunSeed;

    /// The run in play, or null (a Challenge level, a game begun before recordings, the lesson game).
    static ClassicRun* Run();
    /// Starts a new run for the game being dealt now; its tray is drawn from the run's own generator.
    static void BeginClassicRun();
    /// Picks up the stored run of a saved game (after closing the app); none when nothing is stored.
    static void ResumeClassicRun();
    /// Leaves the game unrecorded (a saved game from before recordings).
    static void DropClassicRun();
    /// Forgets the run in memory but keeps the stored one: the daily game is no Classic run, and the
    /// Classic game waiting beside it keeps its recording.
    static void SetAsideClassicRun();
    /// The hook where a drop is decided: a piece from tray `slot` was placed with its anchor on (x, y).
    static void RecordClassicDrop(int slot, int x, int y);
    /// Writes the run beside the Classic game (the caller's save flushes the storage).
    static void StoreClassicRun();
    /// The game was lost with `score`: hands the run to `runFinished` and forgets it.
    static void EndClassicRun(int score);
    /// The last run that ended in this process and its score (the driver's state shows it).
    static const std::optional<ClassicRun>& LastRun() { return lastRun_; }
    static int LastRunScore() { return lastRunScore_; }

    /// Back to a fresh app start (tests build a new world each time).
    static void ResetStatics();

  private:
    static DataSaveModule dataSave;
    static bool dataLoaded_;
    static std::optional<ClassicRun> run_, lastRun_;
    static int lastRunScore_;
};

}  // namespace game
