// The plain board state read by the fit and line tests, a drop on a board of plain blocks, the win test.
#include "rules/BoardState.h"

namespace game::rules {

CellState BoardState::Cells() const {
    CellState s(width, height);
    for (std::size_t i = 0; i < cells.size() && i < s.free.size(); ++i) {
        s.free[i] = cells[i].Free() ? 1 : 0;
        s.filled[i] = cells[i].exists && cells[i].haveBlockCell ? 1 : 0;
    }
    return s;
}

DropResult Drop(BoardState& s, const BlockGrid& shape, int ax, int ay, int color) {
    CellState plain = s.Cells();
    const DropResult r = Drop(plain, shape, ax, ay);
    if (!r.placed) return r;
    for (int c = 0; c < 5; ++c)
        for (int q = 0; q < 5; ++q) {
            if (shape[static_cast<std::size_t>(c)][static_cast<std::size_t>(q)] != 1) continue;
            BoardCell& cell = s.At(ax + c - 2, ay + q - 2);
            cell.TypeId = Code::Block;
            cell.haveBlockCell = true;
            cell.gridCol = color;
        }
    // The plain drop has emptied the completed lines: every cell it left free and unfilled that held a
    // block (or a break still to come).
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        BoardCell& cell = s.cells[i];
        if (plain.free[i] && !plain.filled[i] && (cell.TypeId == Code::Block || cell.TypeId == Code::Free)) {
            cell.TypeId = Code::Free;
            cell.haveBlockCell = false;
        }
    }
    s.Score += r.Score();
    return r;
}

bool AllQuestsMet(const BoardState& s, const std::array<int, kQuestCount>& targets) {
    for (std::size_t k = 0; k < kQuestCount; ++k)
        if (s.quests[k] < targets[k]) return false;
    return true;
}

}  // namespace game::rules
