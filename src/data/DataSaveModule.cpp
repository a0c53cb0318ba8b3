// Save record encoding, the start-up load with its fallbacks, and the Classic fill.
#include "data/DataSaveModule.h"

#include <algorithm>
#include <optional>

#include "engine/Base64.h"
#include "engine/Log.h"
#include "engine/Storage.h"

namespace game {
namespace {

// Turns the save record into stored text and back, and falls back to a fresh record when the text
// cannot be read. ReadSave fetches the text, LoadSaveText tries plain JSON and then Base64, and
// WriteSave stores the result when it has to be written back. Whitespace is dropped only for the
// Base64 attempt, so text broken over several lines still decodes.
std::string WithoutWhitespace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') out.push_back(ch);
    }
    return out;
}

// The record with every list present, so the number check reaches the lists' entries too.
const eng::Json& RecordShape() {
    // Built once, on the first load, and shared by both parsing attempts.
    static const eng::Json shape = [] {
        DataSaveModule record;
        ClassicFill(record);
        return eng::Json(record);
    }();
    return shape;
}

DataSaveModule FreshRecord() {
    DataSaveModule record;
    ClassicFill(record);
    record.IndexCrossAds = {-1, -1, -1};
    record.NumberModeOpen = 0;
    return record;
}

}  // namespace

// All five lists are replaced together because they describe one game: a board of 99 entries also
// discards the tray, which would not fit an emptied board. Only the length of `board` is checked;
// the other lists just have to be present.
bool ClassicFill(DataSaveModule& record) {
    const bool complete = record.board.Present() && record.boardColor.Present() &&
                          record.startIds.Present() && record.startBlockColor.Present() &&
                          record.startBlockVisible.Present() &&
                          record.board.size() == static_cast<size_t>(kBoardCells);
    if (complete) return false;
    record.board = SavedList::Filled(kBoardCells, 0);
    record.boardColor = SavedList::Filled(kBoardCells, 0);
    record.startIds = SavedList::Filled(kTraySlots, -1);
    record.startBlockColor = SavedList::Filled(kTraySlots, -1);
    record.startBlockVisible = SavedList::Filled(kTraySlots, 1);
    return true;
}

// The fill comes first so that the loops have entries to reset; a list that was already there
// keeps its length. Tray ids of -1 make LoadStartBlockClassic draw new shapes.
void ClearClassicGame(DataSaveModule& record) {
    ClassicFill(record);
    record.CurrentScore = 0;
    for (int& v : record.board) v = 0;
    for (int& v : record.boardColor) v = 0;
    for (int& v : record.startIds) v = -1;
    for (int& v : record.startBlockColor) v = -1;
    for (int& v : record.startBlockVisible) v = 1;
}

std::string EncodeSave(const DataSaveModule& record) {
    // The record holds only numbers and booleans, so its JSON text is already plain UTF-8.
    return eng::Base64Encode(eng::ToJsonText(record));
}

SaveLoadResult LoadSaveText(const std::string& stored) {
    SaveLoadResult result;
    bool loaded = false;
    if (!stored.empty()) {
        // Records written before the Base64 form are plain JSON; they are taken as they are.
        if (std::optional<DataSaveModule> plain =
                eng::FromJsonText<DataSaveModule>(stored, nullptr, &RecordShape())) {
            // This path neither fills the Classic lists nor asks for a save, so they may still be
            // absent afterwards.
            result.record = std::move(*plain);
            result.path = SaveLoadPath::PlainJson;
            loaded = true;
        } else if (const std::optional<std::string> bytes = eng::Base64Decode(WithoutWhitespace(stored))) {
            if (std::optional<DataSaveModule> decoded =
                    eng::FromJsonText<DataSaveModule>(*bytes, nullptr, &RecordShape())) {
                result.record = std::move(*decoded);
                result.path = SaveLoadPath::Base64;
                ClassicFill(result.record);
                result.needsSave = true;
                loaded = true;
            }
        }
    }
    // Reached for empty text, for text that is neither form, and for Base64 whose content is not a
    // valid record.
    if (!loaded) {
        eng::Log::Info(" tao moi data");
        result.record = FreshRecord();
        result.path = SaveLoadPath::Fresh;
        result.needsSave = true;
        // On a first run the stored text is empty, so this stays empty and ReadSave makes no
        // backup.
        result.unreadable = stored;
    }
    if (result.record.IndexCrossAds.empty()) result.record.IndexCrossAds = {-1, -1, -1};
    // Challenge levels count from 1; entry 0 is the Classic board, and nothing below it exists.
    result.record.Level = std::max(result.record.Level, 1);
    // Raising a level does not set needsSave by itself; a plain JSON record keeps its old number
    // in storage until the next save.
    result.record.LevelMax = std::max(result.record.LevelMax, 1);
    return result;
}

bool WriteSave(eng::Storage& storage, const DataSaveModule& record) {
    storage.SetString(kSaveKey, EncodeSave(record));
    return storage.Flush();
}

SaveLoadResult ReadSave(eng::Storage& storage) {
    SaveLoadResult result = LoadSaveText(storage.GetString(kSaveKey));
    if (!result.unreadable.empty()) {
        eng::Log::Warning(
            std::string("save record unreadable; a fresh one replaces it and the old text is kept under ") +
            kSaveBackupKey);
        // The old text is put aside before WriteSave replaces the record. An unreadable text
        // always comes with needsSave, so the flush there covers the backup too.
        storage.SetString(kSaveBackupKey, result.unreadable);
    }
    if (result.needsSave) WriteSave(storage, result.record);
    return result;
}

}  // namespace game
