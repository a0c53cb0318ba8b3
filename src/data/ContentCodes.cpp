// The content table.
#include "data/ContentCodes.h"

namespace game {

// Keeps one constant row of rule flags per content code and finds a row by its code. The table is
// static, so the references and pointers handed out stay valid for the whole program. KnownCode
// and FillsCell in the header both go through ContentOf, which scans this table, so a code without
// a row is unknown to them too. The array's length is fixed by kContentCount, which has to grow
// with each added row.
const std::array<ContentInfo, kContentCount>& Contents() {
    // code, name, fills the cell, stops for good, in a tutorial step
    static constexpr std::array<ContentInfo, kContentCount> table{{
        {Code::Free, "free cell", false, false, true},
        {Code::Block, "block", true, false, true},
        {Code::BubbleLv1, "kitten bubble", true, false, true},
        {Code::CakePart, "cake part", false, false, false},
        {Code::Ghost, "ghost", true, false, true},
        {Code::BlockedTile, "stone", false, true, true},
        {Code::TimeBlock, "clock block", true, false, false},
        {Code::BubbleLv2, "double kitten bubble", true, false, true},
        {Code::RandomBox, "random box", true, false, true},
        {Code::AnimalSpawner, "kitten basket", true, true, true},
        {Code::IronBox, "iron box", true, false, true},
        {Code::IceTimeBomb, "ice bomb", true, false, true},
        {Code::ThreeRocket, "triple rocket", true, false, true},
        {Code::IronBoxSpawner, "iron box spawner", true, true, true},
        {Code::CottonBox, "cotton crate", true, false, true},
        {Code::CrossBomb, "cross bomb", true, false, false},
        {Code::RenewingCrossBomb, "renewing cross bomb", true, false, false},
        {Code::AreaBomb, "area bomb", true, false, false},
        {Code::RenewingAreaBomb, "renewing area bomb", true, false, false},
        {Code::Rocket, "rocket", true, false, false},
        {Code::BrickLv1, "brick", false, false, false},
        {Code::BrickSpawner, "brick spawner", true, true, false},
        {Code::WaterMelon, "watermelon", false, false, false},
        {Code::EmptyBall, "empty ball", true, false, false},
        {Code::BrickLv2, "double brick", false, false, false},
        {Code::BombToxic, "toxic bomb", true, false, false},
        {Code::RocketToxic, "toxic rocket", true, false, false},
        {Code::GreyBlock, "grey block", false, false, false},
        {Code::Balloon, "balloon", false, false, false},
        {Code::RedBox, "red box", true, false, false},
        {Code::YellowBox, "yellow box", true, false, false},
        {Code::BlueBox, "blue box", true, false, false},
        {Code::Hole, "hole", true, true, false},
    }};
    return table;
}

// Searches by code instead of indexing, because the codes have a gap: BlueBox is 31 at index 31,
// but Hole is 49 at index 32. Code 40 matches no row and gives null, which KnownCode and FillsCell
// turn into false. The first match wins, so each code should have a single row.
const ContentInfo* ContentOf(int code) {
    for (const ContentInfo& c : Contents())
        if (c.code == code) return &c;
    return nullptr;
}

}  // namespace game
