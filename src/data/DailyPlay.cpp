// The daily game in play and its stored record.
#include "data/DailyPlay.h"

#include <algorithm>

#include "data/GameManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Storage.h"

namespace game::DailyPlay {
namespace {

// Keeps one daily game, its recording and its last result in process-wide variables, and copies
// them to and from storage as JSON text. Begin picks the day and takes over a stored game of that
// date; play then edits the struct that Game returns, and Store writes game and recording
// together. A recording passes from BeginRun through RecordDrop to EndRun, which moves it to the
// last run. Begin has to come first, since Seed, Restart and BeginRun work from the day it sets.
std::optional<DailyDate> g_today;
bool g_active = false;
DailyDate g_date;
DailyGameSave g_game;
std::optional<Finish> g_finish;
std::optional<ClassicRun> g_run;
std::optional<EndedRun> g_lastRun;
constexpr const char* kShareBoardKey = "DailyShareBoard";

// Demands exactly N integers. A wrong entry at index 2 returns false after entries 0 and 1 were
// written to `out`, so a caller must discard `out` on failure, as Load does.
template <size_t N>
bool ReadInts(const eng::Json& j, const char* key, std::array<int, N>& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!(*it)[i].is_number_integer()) return false;
        out[i] = (*it)[i].template get<int>();
    }
    return true;
}

// A missing or non-integer value counts as 0. Reading 64 bits before the clamp keeps large numbers
// from wrapping: 3000000000 gives 2147483647, and -5 gives 0.
int ReadInt(const eng::Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<int64_t>();
    return static_cast<int>(std::clamp<int64_t>(v, 0, 2147483647));
}

}  // namespace

DailyDate Today() {
    return g_today ? *g_today : TodayUtc();
}

void SetTodayOverride(std::optional<DailyDate> day) {
    g_today = day;
}

bool Active() {
    return g_active;
}

// Null storage simply gives a fresh game. The old recording is dropped first, so it cannot carry
// over into a game of another day.
void Begin(eng::Storage* storage, const DailyDate& date) {
    g_active = true;
    g_date = date;
    g_game = DailyGameSave{};
    g_game.date = FormatIsoDate(date);
    g_run.reset();
    if (storage)
        if (auto saved = Load(*storage); saved && saved->date == g_game.date) {
            g_game = *saved;
            // A game under way goes on with its recording; a fresh one opens its own at the first deal.
            if (g_game.deals > 0) g_run = StoredRun(*storage, g_game.date);
        }
}

// Clears just the flag; the day, game and recording stay in memory.
void End() {
    g_active = false;
}

DailyDate Date() {
    return g_date;
}

uint32_t Seed() {
    return DailySeed(g_date);
}

DailyGameSave& Game() {
    return g_game;
}

void Store(eng::Storage* storage) {
    if (!storage) return;
    const DailyGameSave& g = g_game;
    eng::Json j;
    j["date"] = g.date;
    j["CurrentScore"] = g.CurrentScore;
    j["board"] = g.board;
    j["boardColor"] = g.boardColor;
    j["startIds"] = g.startIds;
    j["startBlockColor"] = g.startBlockColor;
    j["startBlockVisible"] = g.startBlockVisible;
    j["deals"] = g.deals;
    j["lines"] = g.lines;
    j["bestCombo"] = g.bestCombo;
    j["combo"] = g.combo;
    storage->SetString(kStorageKey, j.dump());
    // With no recording in memory the stored one is deleted, so a stale recording never stays
    // beside a newer game.
    if (g_run)
        storage->SetString(kRunKey, g_run->ToJson().dump());
    else
        storage->DeleteKey(kRunKey);
    if (!storage->Flush()) eng::Log::Error("daily: storing the game failed; it stays in memory");
}

// Touches storage alone: the game in memory stays, and a later Store would write it again.
void Clear(eng::Storage* storage) {
    if (!storage) return;
    storage->DeleteKey(kStorageKey);
    storage->DeleteKey(kRunKey);
    storage->Flush();
}

std::optional<DailyGameSave> Load(const eng::Storage& storage) {
    const std::string text = storage.GetString(kStorageKey);
    if (text.empty()) return std::nullopt;
    // The false argument turns off exceptions, so broken text comes back as a discarded value that
    // the next test catches.
    const eng::Json j = eng::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Warning("daily: the stored game cannot be read; starting the day afresh");
        return std::nullopt;
    }
    DailyGameSave g;
    const auto date = j.find("date");
    if (date == j.end() || !date->is_string() || !ParseIsoDate(date->get<std::string>())) return std::nullopt;
    g.date = date->get<std::string>();
    // One broken array rejects the whole game, while a broken counter below merely becomes 0.
    if (!ReadInts(j, "board", g.board) || !ReadInts(j, "boardColor", g.boardColor) ||
        !ReadInts(j, "startIds", g.startIds) || !ReadInts(j, "startBlockColor", g.startBlockColor) ||
        !ReadInts(j, "startBlockVisible", g.startBlockVisible)) {
        eng::Log::Warning("daily: the stored game's board or tray is broken; starting the day afresh");
        return std::nullopt;
    }
    g.CurrentScore = ReadInt(j, "CurrentScore");
    g.deals = ReadInt(j, "deals");
    g.lines = ReadInt(j, "lines");
    g.bestCombo = ReadInt(j, "bestCombo");
    g.combo = ReadInt(j, "combo");
    return g;
}

// The recording is left as it is; BeginRun replaces it at the new game's first deal.
void Restart() {
    g_game = DailyGameSave{};
    g_game.date = FormatIsoDate(g_date);
}

void SetLastFinish(const Finish& finish) {
    g_finish = finish;
}

const std::optional<Finish>& LastFinish() {
    return g_finish;
}

// Writes the date, a colon and one character per cell: colour 3 becomes '3', and -1 becomes '.'.
// There is one key for all days, so a new board replaces the previous one.
void StoreShareBoard(eng::Storage* storage, const DailyDate& date, const std::array<int, 100>& board) {
    if (!storage) return;
    std::string text = FormatIsoDate(date) + ':';
    for (int c : board) text += c >= 0 && c <= 9 ? static_cast<char>('0' + c) : '.';
    storage->SetString(kShareBoardKey, text);
}

std::optional<std::array<int, 100>> ShareBoard(const eng::Storage& storage, const DailyDate& date) {
    const std::string text = storage.GetString(kShareBoardKey);
    const std::string head = FormatIsoDate(date) + ':';
    // The exact length check also keeps the indexing below within the text.
    if (text.size() != head.size() + 100 || text.compare(0, head.size(), head) != 0) return std::nullopt;
    std::array<int, 100> board{};
    for (size_t i = 0; i < 100; ++i) {
        const char c = text[head.size() + i];
        board[i] = c >= '0' && c <= '9' ? c - '0' : -1;
    }
    return board;
}

ClassicRun* Run() {
    return g_run ? &*g_run : nullptr;
}

void BeginRun() {
    g_run = ClassicRun::Begin(Seed(), std::string(), "daily");
    // StoredRun rejects a recording whose date differs from the game's, so the date must be set
    // here.
    g_run->date = FormatIsoDate(g_date);
}

void RecordDrop(int slot, int x, int y) {
    if (g_run) g_run->drops.push_back({slot, x, y});
}

// Without a recording nothing happens, and runFinished is not called either.
void EndRun(int score, bool counted) {
    if (!g_run) return;
    g_lastRun = EndedRun{std::move(*g_run), score, counted};
    // Moving the value out leaves the optional engaged, so the reset is what makes Run return
    // null.
    g_run.reset();
    if (counted && GameManager::runFinished) GameManager::runFinished(g_lastRun->run, score);
}

std::optional<ClassicRun> StoredRun(const eng::Storage& storage, const std::string& date) {
    const std::optional<eng::Json> j = eng::ParseJson(storage.GetString(kRunKey));
    std::optional<ClassicRun> run = j ? ClassicRun::FromJson(*j) : std::nullopt;
    const std::optional<uint32_t> seed = DailySeedOfIsoDate(date);
    // Board, date and seed must all match, because a replay with another seed would deal other
    // pieces.
    if (run && (run->board != "daily" || run->date != date || !seed || run->seed != *seed)) run.reset();
    if (!run && storage.HasKey(kRunKey))
        eng::Log::Warning("daily: the stored recording is not this game's; this game is not recorded");
    return run;
}

const std::optional<EndedRun>& LastRun() {
    return g_lastRun;
}

// Deal 1 with day seed 7 gives 4294967296 + 7 = 4294967303.
void SeedDeal(eng::Random& rng, uint32_t daySeed, int deal) {
    // The deal number goes into the high half, so day and deal never collide.
    rng.Seed((static_cast<uint64_t>(static_cast<uint32_t>(deal)) << 32) | daySeed);
}

void Reset() {
    g_today.reset();
    g_active = false;
    g_date = {};
    g_game = {};
    g_finish.reset();
    g_run.reset();
    g_lastRun.reset();
}

}  // namespace game::DailyPlay
