// A cell's part in the end of a game: the dimming overlay that fades in over its block.
#include <algorithm>

#include "engine/World.h"
#include "play/Grid.h"

namespace game {

void Grid::SetGridLose() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(LoseEffect());
}

eng::Routine Grid::LoseEffect() {
    if (!_loseGrid) co_return;
    const eng::Color from{1, 1, 1, 0};
    SetShown(_loseGrid, true);
    _loseGrid->color = from;
    // Each cell dims to its own depth, so the dead board looks uneven rather than flat.
    const float u1 = world().random.Value();
    const float u2 = world().random.Range(0.f, 0.2f);
    const eng::Color to{1, 1, 1, std::min(u1 + u2, 1.f)};
    float elapsed = 0;
    while (elapsed < 0.5f) {
        elapsed += world().time.deltaTime;
        if (IsShown(_loseGrid)) _loseGrid->color = eng::Color::Lerp(from, to, eng::Clamp01(elapsed * 2.f));
        co_await eng::NextFrame{};
    }
}

}  // namespace game
