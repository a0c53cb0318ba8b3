// A shape as authored: five rows of five squares, top row first, leftmost square first.
#pragma once
#include <string>
#include <vector>

namespace game {

/// One row of a shape; Colls[0] is its leftmost square, a value of 1 marks a square of the piece.
struct RowInfor {
    std::vector<int> Colls;
};

/// One catalogue entry; Rows[0] is the top row.
struct Cube {
    std::string name;
    std::vector<RowInfor> Rows;
};

}  // namespace game
