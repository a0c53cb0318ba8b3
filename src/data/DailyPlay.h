// The daily game in play: which day it is for, its deals, and the stored game beside the Classic one.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/ClassicRun.h"
#include "data/Daily.h"
#include "data/PlayerStats.h"

namespace eng {
class Storage;
class Random;
}  // namespace eng

namespace game {

/// The daily game as stored under "DailyGame" (JSON): the same fields as the Classic game in the save
/// record, plus the day, the deals so far and the game's lines and best combo.
struct DailyGameSave {
    std::string date;  ///< ISO date the game belongs to; empty for none
    int CurrentScore = 0;
    std::array<int, 100> board{};
    std::array<int, 100> boardColor{};
    std::array<int, 3> startIds{-1, -1, -1};
    std::array<int, 3> startBlockColor{-1, -1, -1};
    std::array<int, 3> startBlockVisible{1, 1, 1};
    int deals = 0;      ///< trays dealt so far: the next deal's number
    int lines = 0;      ///< lines cleared in this game
    int bestCombo = 0;  ///< longest run of clearing drops in this game
    int combo = 0;      ///< the run going on
};

namespace DailyPlay {

inline constexpr const char* kStorageKey = "DailyGame";

/// The day the game takes as today: the QA override when set, else the UTC date of the clock.
DailyDate Today();
void SetTodayOverride(std::optional<DailyDate> day);

/// Whether the play scene plays the daily game (set by the daily screen before loading it).
bool Active();
/// Starts playing the daily game of `date`: the stored one when it is that day's, else a fresh one.
void Begin(eng::Storage* storage, const DailyDate& date);
/// Back to Classic.
void End();
/// The day of the game in play (meaningful while Active).
DailyDate Date();
uint32_t Seed();

/// The game in memory; Store writes it (and flushes).
DailyGameSave& Game();
void Store(eng::Storage* storage);
/// Forgets the stored game and its run (after it is counted).
void Clear(eng::Storage* storage);
/// The stored game, if one can be read.
std::optional<DailyGameSave> Load(const eng::Storage& storage);

/// Back to a fresh game of the same day (a new game after the last one ended).
void Restart();

/// How the last daily game ended: counted as the day's result or a practice game, with its final
/// board (colour of each cell x * 10 + y, -1 for a free one).
struct Finish {
    bool practice = false;
    DailyResult result;
    std::array<int, 100> board{};
};
void SetLastFinish(const Finish& finish);
const std::optional<Finish>& LastFinish();
/// The final board of a counted day, kept under "DailyShareBoard" so the result can be shared later.
void StoreShareBoard(eng::Storage* storage, const DailyDate& date, const std::array<int, 100>& board);
std::optional<std::array<int, 100>> ShareBoard(const eng::Storage& storage, const DailyDate& date);

/// The daily game's run recording (the day's seed, the drops), stored under "dailyRun" beside the game
/// and never touching the Classic run. It begins at a game's first deal, goes with every Store, and
/// ends when the game does; a replay of the driver's `daily` command with its date and then its drops
/// plays the same game (the deals come from SeedDeal alone).
inline constexpr const char* kRunKey = "dailyRun";
/// The run in play, or null (a game begun before recordings).
ClassicRun* Run();
/// Opens the run of the game in play (at its first deal).
void BeginRun();
/// A drop of the game in play.
void RecordDrop(int slot, int x, int y);
/// The game ended with `score`: the run is kept as the last one, and when the game counted as the day's
/// result it goes to GameManager::runFinished (the online boards queue it). Practice games are not sent.
void EndRun(int score, bool counted);
/// The run stored for a game of `date` that its day outlived (counted without being played on).
std::optional<ClassicRun> StoredRun(const eng::Storage& storage, const std::string& date);
/// The last run that ended in this process, its score and whether it counted.
struct EndedRun {
    ClassicRun run;
    int score = 0;
    bool counted = false;
};
const std::optional<EndedRun>& LastRun();

/// Seeds `rng` for deal number `deal` of the day: the same day and deal always give the same pieces.
void SeedDeal(eng::Random& rng, uint32_t daySeed, int deal);

/// A fresh world per test.
void Reset();

}  // namespace DailyPlay
}  // namespace game
