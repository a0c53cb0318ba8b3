// The play lessons of the shipped pack show a clear: the first guided piece completes a row or a column
// on the level's own board, so the player sees at once what a line does to the level's new item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelLoader.h"
#include "data/MapInfor.h"
#include "engine/Log.h"

namespace {

using game::MapInfor;
using game::Tile;

// Contents that keep their row and column from being full (holes count as filled).
bool Fills(const Tile& t) {
    if (t.IdCake != -1) return false;
    switch (t.TypeId) {
        case 0:   // free
        case 5:   // stone
        case 20:  // bricks
        case 24:
        case 22:  // watermelon
        case 28:  // balloon
            return false;
        default:
            return true;
    }
}

// Lines the piece completes with its centre square on (x, y); -1 when it does not fit there.
int LinesCompleted(const MapInfor& m, const game::BlockGrid& shape, int x, int y) {
    std::vector<bool> filled;
    for (const Tile& t : m.ListTile) filled.push_back(Fills(t));
    auto at = [&](int cx, int cy) { return filled[static_cast<size_t>(cx * m.CountY + cy)]; };
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            if (!shape[static_cast<size_t>(c)][static_cast<size_t>(r)]) continue;
            const int cx = x + c - 2, cy = y + r - 2;
            if (cx < 0 || cy < 0 || cx >= m.CountX || cy >= m.CountY) return -1;
            const Tile& t = m.ListTile[static_cast<size_t>(cx * m.CountY + cy)];
            if (t.TypeId != 0 || t.IdCake != -1) return -1;
            filled[static_cast<size_t>(cx * m.CountY + cy)] = true;
        }
    int lines = 0;
    for (int row = 0; row < m.CountY; ++row) {
        bool full = true;
        for (int col = 0; col < m.CountX && full; ++col) full = at(col, row);
        lines += full;
    }
    for (int col = 0; col < m.CountX; ++col) {
        bool full = true;
        for (int row = 0; row < m.CountY && full; ++row) full = at(col, row);
        lines += full;
    }
    return lines;
}

TEST(LevelsLessons, EveryPlayLessonOpensWithALineClear) {
    eng::Log::SetEcho(false);
    const std::vector<MapInfor> list = game::LoadListMap(std::string(BW_ASSETS_DIR) + "/levels");
    eng::Log::SetEcho(true);
    const auto shapes = game::LoadShapeGrids(std::string(BW_ASSETS_DIR) + "/data/shapes.json");
    ASSERT_TRUE(shapes);

    int lessons = 0;
    for (size_t n = 1; n < list.size(); ++n) {
        const MapInfor& m = list[n];
        if (m.LstTutorialPlays.empty()) continue;
        ++lessons;
        const auto& step = m.LstTutorialPlays.front();
        const size_t slot = static_cast<size_t>(step.startBlockMovePos - 1);
        ASSERT_LT(slot, step.startBlock.size()) << "level " << n;
        const int id = step.startBlock[slot];
        ASSERT_GE(id, 0) << "level " << n;
        ASSERT_LT(static_cast<size_t>(id), shapes->size()) << "level " << n;
        const int lines = LinesCompleted(m, (*shapes)[static_cast<size_t>(id)], step.endBlockMovePosX,
                                         step.andBlockMovePosY);
        EXPECT_GE(lines, 1) << "level " << n << ": the first guided piece (shape " << id << " at ("
                            << step.endBlockMovePosX << ", " << step.andBlockMovePosY << "))"
                            << (lines < 0 ? " does not fit" : " completes no line");
    }
    // The first level of most items carries one.
    EXPECT_GE(lessons, 12);
}

}  // namespace
