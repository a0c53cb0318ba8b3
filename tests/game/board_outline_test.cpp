// The board outline: each cell's neighbour mask and the fill, edge and corner pieces drawn from it.
#include <map>
#include <set>
#include <vector>

#include "board_test_fixture.h"

namespace boardtest {
namespace {

class OutlineTest : public BoardTest {
  protected:
    /// Builds a board from rows ('.' a cell, 'O' a hole) and draws its outline with named pieces
    /// ("f<i>" fill, "e<i>" empty, i the outline index).
    std::map<std::pair<int, int>, std::multiset<std::string>> Outline(const std::vector<const char*>& rows) {
        const int h = static_cast<int>(rows.size()), w = static_cast<int>(std::string(rows[0]).size());
        gc->ResetGridBoard();
        Frames(1);  // the previous outline is destroyed at the end of the frame
        gc->PlaceCells(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rows[static_cast<size_t>(y)][x] == 'O') Cell(x, y)->TypeId = game::Code::Hole;
        gc->tilePanels_fill.clear();
        gc->tilePanels_empty.clear();
        for (int i = 0; i < 14; ++i) {
            gc->tilePanels_fill.push_back("f" + std::to_string(i));
            gc->tilePanels_empty.push_back("e" + std::to_string(i));
        }
        gc->CreateMapPanel();
        std::map<std::pair<int, int>, std::multiset<std::string>> at;
        for (eng::GameObject* piece : gc->gameplayPlaceholder->children()) {
            const eng::Vec3 p = piece->position();
            for (Grid* g : gc->ListAllGrids) {
                const eng::Vec3 c = g->gameObject()->position();
                if (std::abs(c.x - p.x) < 0.01f && std::abs(c.y - p.y) < 0.01f)
                    at[{g->X, g->Y}].insert(piece->GetComponent<eng::SpriteRenderer>()->sprite);
            }
        }
        return at;
    }
    using Pieces = std::multiset<std::string>;
    using Map = std::map<std::pair<int, int>, Pieces>;
    static Pieces At(const Map& m, int x, int y) {
        auto it = m.find({x, y});
        return it == m.end() ? Pieces{} : it->second;
    }
};

// Outline indices: ONE_CORNER_UP 0, _RIGHT 1, _BOTTOM 2, _LEFT 3; TWO_CORNER_UP 4, _RIGHT 5, _BOTTOM 6,
// _LEFT 7; FOUR_CORNER 8; ZERO_CORNER 9; EDGE_LEFT 10, EDGE_RIGHT 11, EDGE_UP 12, EDGE_DOWN 13.

TEST_F(OutlineTest, MaskNamesLeftBelowRightAboveAndHolesCountAsOpen) {
    StartClassic();
    Outline({"...", ".O.", "..."});
    EXPECT_EQ(gc->StatusTile(Cell(0, 0)), "0110");
    EXPECT_EQ(gc->StatusTile(Cell(1, 0)), "1010");  // the hole below is open
    EXPECT_EQ(gc->StatusTile(Cell(1, 1)), "1111");
    EXPECT_EQ(gc->StatusTile(Cell(2, 2)), "1001");
}

TEST_F(OutlineTest, RectangleCornersEdgesAndInside) {
    StartClassic();
    auto at = Outline({"...", "...", "..."});
    EXPECT_EQ(At(at, 0, 0), (Pieces{"f0"}));         // below and right
    EXPECT_EQ(At(at, 2, 2), (Pieces{"f2"}));         // left and above
    EXPECT_EQ(At(at, 1, 0), (Pieces{"f9", "e10"}));  // open above
    EXPECT_EQ(At(at, 0, 1), (Pieces{"f9", "e12"}));  // open on the left
    EXPECT_EQ(At(at, 2, 1), (Pieces{"f9", "e13"}));  // open on the right
    EXPECT_EQ(At(at, 1, 2), (Pieces{"f9", "e11"}));  // open below
    EXPECT_EQ(At(at, 1, 1), (Pieces{"f9"}));
}

TEST_F(OutlineTest, SingleColumn) {
    StartClassic();
    auto at = Outline({".", ".", "."});
    EXPECT_EQ(At(at, 0, 0), (Pieces{"f7"}));
    EXPECT_EQ(At(at, 0, 1), (Pieces{"f9", "e12", "e13"}));
    EXPECT_EQ(At(at, 0, 2), (Pieces{"f5"}));
}

TEST_F(OutlineTest, HolesTakeCornersAndTheirNeighboursDrawNoEdgeTowardsThem) {
    StartClassic();
    auto ringed = Outline({"...", ".O.", "..."});
    EXPECT_EQ(At(ringed, 1, 1), (Pieces{"e8"}));
    EXPECT_EQ(At(ringed, 1, 0), (Pieces{"f9", "e10"}));  // no edge down towards the hole
    EXPECT_EQ(At(ringed, 0, 1), (Pieces{"f9", "e12"}));  // no edge right towards it

    // A hole between a left and a right cell only gets nothing, so they draw their edges towards it.
    auto channel = Outline({".O.", ".O.", ".O."});
    EXPECT_EQ(channel.count(std::make_pair(1, 1)), 0u);
    EXPECT_EQ(At(channel, 0, 1), (Pieces{"f9", "e12", "e13"}));
}

}  // namespace
}  // namespace boardtest
