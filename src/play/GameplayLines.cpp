// The line test through a cell and the line-clear sound.
#include <algorithm>
#include <cstdlib>

#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "rules/Rules.h"

namespace game {

// Collects the filled cells of the row and the column through the given cell, then returns a
// collected list only where rules::LinesAt reports that line full. A null cell or no full line
// gives an empty result. DestroyHorizontal ends up false only when the column alone is full.
std::vector<Grid*> GameplayControl::CheckMatch(Grid* _grid) {
    listMatchH.clear();
    listMatchV.clear();
    if (!_grid) return {};
    const int X = _grid->X, Y = _grid->Y;
    for (int x = 0; x < SizeMatrixX; ++x)
        if (Grid* g = GridAt(x, Y); g && g->haveBlockCell) listMatchH.push_back(g);
    for (int y = 0; y < SizeMatrixY; ++y)
        if (Grid* g = GridAt(X, y); g && g->haveBlockCell) listMatchV.push_back(g);
    const rules::LinesThrough full = rules::LinesAt(SizeMatrixX, SizeMatrixY, X, Y, [this](int x, int y) {
        const Grid* g = GridAt(x, y);
        return g && g->haveBlockCell;
    });
    const bool rowFull = full.row, colFull = full.column;

    // Every list runs outward from the given cell, which comes first.
    if (rowFull && colFull) {
        // The crossing cell is already in the row list; skipping it here keeps it from being
        // returned twice.
        for (Grid* g : listMatchV)
            if (g != _grid) listMatchH.push_back(g);
        // Row cells share Y and column cells share X, so the key is the plain distance: from
        // (3,4), cell (5,4) gives |9 - 7| = 2. At equal distance the stable sort leaves row cells
        // ahead of column cells.
        std::stable_sort(listMatchH.begin(), listMatchH.end(), [X, Y](const Grid* a, const Grid* b) {
            return std::abs(a->X + a->Y - X - Y) < std::abs(b->X + b->Y - X - Y);
        });
        DestroyHorizontal = true;
        return listMatchH;
    }
    if (rowFull) {
        std::stable_sort(listMatchH.begin(), listMatchH.end(), [X](const Grid* a, const Grid* b) {
            return std::abs(a->X - X) < std::abs(b->X - X);
        });
        DestroyHorizontal = true;
        return listMatchH;
    }
    if (colFull) {
        std::stable_sort(listMatchV.begin(), listMatchV.end(), [Y](const Grid* a, const Grid* b) {
            return std::abs(a->Y - Y) < std::abs(b->Y - Y);
        });
        DestroyHorizontal = false;
        return listMatchV;
    }
    listMatchH.clear();
    DestroyHorizontal = true;
    return {};
}

void GameplayControl::SoundEat() {
    PlayServices::Vibrate(world(), PlayServices::Buzz::Clear);
    if (!PlayServices::IsChallengeMode()) {
        PlayServices::PlaySound("CrushBlock");
        return;
    }
    // Successive clearing drops walk up the six chimes and start again.
    PlayServices::PlaySound("AC_MATCH_" + std::to_string(_sound + 1));
    // The step stays in 0..5 and wraps from 5 to 0. Outside Challenge mode the early return leaves
    // it where it was.
    _sound = (_sound + 1) % 6;
}

}  // namespace game
