// The save record: everything the game remembers between runs, and how it is written to and read from
// storage.
#pragma once
#include <string>
#include <vector>

#include "data/GameMode.h"
#include "data/SavedList.h"
#include "engine/Json.h"

namespace eng {
class Storage;
}

namespace game {

/// Storage key of the record, and the key the unreadable text of a replaced record is kept under.
inline constexpr const char* kSaveKey = "fuckyou";
inline constexpr const char* kSaveBackupKey = "fuckyou.unreadable";

inline constexpr int kBoardSize = 10;
inline constexpr int kBoardCells = kBoardSize * kBoardSize;
inline constexpr int kTraySlots = 3;

/// Entry of `board` and `boardColor` that holds cell (x, y) of the Classic board.
constexpr int BoardIndex(int x, int y) {
    return x * kBoardSize + y;
}

/// The record. Fields are written to JSON in this order under exactly these names. The five Classic
/// lists start absent: a record gets them from the Classic fill (see ClassicFill).
struct DataSaveModule {
    int ModeGame = kModeClassic;  // kModeClassic or kModeChallenge
    int NumberModeOpen = 0;
    int Level = 1;
    int LevelMax = 1;
    bool isSoundOn = true;
    bool IsShowTutorialClassic = false;
    int HighScore = 0;
    int CurrentScore = 0;
    SavedList board;              // 100 entries, x * 10 + y: 1 when the cell holds a block
    SavedList boardColor;         // 100 entries, the BlockColor of each cell's block
    SavedList startIds;           // 3 entries, shape id per tray slot; -1 draws a new one
    SavedList startBlockColor;    // 3 entries
    SavedList startBlockVisible;  // 3 entries, 1 while the slot still holds its piece
    int CountOpenApp = 0;
    int CountOpenModeClassic = 0;
    int CountOpenModeChallenger = 0;
    std::vector<int> IndexCrossAds{-1, -1, -1};

    bool operator==(const DataSaveModule&) const = default;
};
BW_JSON_RECORD(DataSaveModule, ModeGame, NumberModeOpen, Level, LevelMax, isSoundOn, IsShowTutorialClassic,
               HighScore, CurrentScore, board, boardColor, startIds, startBlockColor, startBlockVisible,
               CountOpenApp, CountOpenModeClassic, CountOpenModeChallenger, IndexCrossAds)

/// The Classic fill: when any of the five Classic lists is absent or `board` does not have 100 entries,
/// replaces all five with an empty game (boards of zeros, tray ids and colours -1, slots visible).
/// Returns true when it changed the record (the caller then saves).
bool ClassicFill(DataSaveModule& record);

/// Clears the stored Classic game: score 0, empty board, a tray that is dealt anew. A record without
/// complete Classic lists gets them first.
void ClearClassicGame(DataSaveModule& record);

/// The stored form: JSON of the record, as UTF-8 bytes, as standard padded Base64.
std::string EncodeSave(const DataSaveModule& record);

/// How LoadSaveText read the stored text.
enum class SaveLoadPath { Fresh, PlainJson, Base64 };

struct SaveLoadResult {
    DataSaveModule record;
    SaveLoadPath path = SaveLoadPath::Fresh;
    /// The record differs from what is stored (a fresh record or a filled Base64 one): write it back.
    bool needsSave = false;
    /// Non-empty stored text that could not be read; keep it (under kSaveBackupKey) beside the fresh record.
    std::string unreadable;
};

/// Reads the text stored under kSaveKey (empty when absent): plain JSON is taken as it is; Base64 of
/// JSON gets the Classic fill; anything else (empty included) gives a fresh record and logs " tao moi data".
/// A missing or empty IndexCrossAds becomes -1, -1, -1 on every path.
SaveLoadResult LoadSaveText(const std::string& stored);

/// Writes the record under kSaveKey and flushes the storage. False when the flush failed.
bool WriteSave(eng::Storage& storage, const DataSaveModule& record);

/// The whole start-up load against storage: LoadSaveText of kSaveKey, the unreadable text kept under
/// kSaveBackupKey, and the record written back when needsSave.
SaveLoadResult ReadSave(eng::Storage& storage);

}  // namespace game
