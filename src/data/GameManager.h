// The global game holder: the save record, the piece catalogue and the per-run start-up flags.
#pragma once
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

    /// Back to a fresh app start (tests build a new world each time).
    static void ResetStatics();

  private:
    static DataSaveModule dataSave;
    static bool dataLoaded_;
};

}  // namespace game
