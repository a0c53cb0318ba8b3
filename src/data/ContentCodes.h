// The cell content codes, named once: the numbers level tiles and cells share, and what each content is
// to the rules that only look at the code (the level checker, the board's filled flag at placement).
#pragma once
#include <array>
#include <cstddef>

namespace game {

/// Content codes a cell can hold (the level tiles use the same numbers).
namespace Code {
constexpr int Free = 0;
constexpr int Block = 1;
constexpr int BubbleLv1 = 2;
constexpr int CakePart = 3;
constexpr int Ghost = 4;
constexpr int BlockedTile = 5;
constexpr int TimeBlock = 6;
constexpr int BubbleLv2 = 7;
constexpr int RandomBox = 8;
constexpr int AnimalSpawner = 9;
constexpr int IronBox = 10;
constexpr int IceTimeBomb = 11;
constexpr int ThreeRocket = 12;
constexpr int IronBoxSpawner = 13;
constexpr int CottonBox = 14;
constexpr int CrossBomb = 15;
constexpr int RenewingCrossBomb = 16;
constexpr int AreaBomb = 17;
constexpr int RenewingAreaBomb = 18;
constexpr int Rocket = 19;
constexpr int BrickLv1 = 20;
constexpr int BrickSpawner = 21;
constexpr int WaterMelon = 22;
constexpr int EmptyBall = 23;
constexpr int BrickLv2 = 24;
constexpr int BombToxic = 25;
constexpr int RocketToxic = 26;
constexpr int GreyBlock = 27;
constexpr int Balloon = 28;
constexpr int RedBox = 29;
constexpr int YellowBox = 30;
constexpr int BlueBox = 31;
constexpr int Hole = 49;
}  // namespace Code

/// One row of the content table. A new content is a code above, a row here and its cell routines.
struct ContentInfo {
    int code;
    /// How the level files' documentation and the checker's messages call it.
    const char* name;
    /// Counts as filled for the line test once a level has placed it.
    bool fillsCell;
    /// Nothing on the board ever removes or moves it: falling fruit and rising balloons stop at it for
    /// good, and a stone closes its row and its column for the whole level.
    bool stopsForGood;
    /// A tutorial step's board may show it (anything else would be an invisible cell during the lesson).
    bool inTutorialStep;
};

constexpr std::size_t kContentCount = 33;
/// Every content, by code.
const std::array<ContentInfo, kContentCount>& Contents();
/// The row of a code; null for a code no content has.
const ContentInfo* ContentOf(int code);
inline bool KnownCode(int code) {
    return ContentOf(code) != nullptr;
}
/// Whether a placed content of this code fills its cell for the line test (false for an unknown code).
inline bool FillsCell(int code) {
    const ContentInfo* c = ContentOf(code);
    return c && c->fillsCell;
}

}  // namespace game
