// A piece's squares, shape, colour, tint, centring in its slot and grow-in; the pick-up touch.
#include "play/Block.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/PlayServices.h"

namespace game {

// Builds a fixed 5x5 grid of child squares once, then turns it into any piece by switching squares
// on and off and changing their sprite and tint. InitBlock has to run before SetPossBlock, which
// measures the active squares and uses the piece's scale at that moment. NewBlockEffect grows the
// piece from nothing to its resting scale, and a press is passed on to GameplayControl.
void Block::Awake() {
    BuildCells();
    gameObject()->localScale = {0.45f, 0.45f, 0.45f};
}

// A missing prefab, or one that returns null, falls back to a plain object with a sprite renderer,
// so the grid still gets its 25 objects.
void Block::BuildCells() {
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            eng::GameObject* cell = blockCellPrefap ? blockCellPrefap(world()) : nullptr;
            if (!cell) {
                cell = world().CreateObject("Cell");
                cell->AddComponent<eng::SpriteRenderer>();
            }
            cell->name = "Cell_" + std::to_string(c) + "_" + std::to_string(r);
            cell->SetParent(gameObject());
            // Square [c, r] sits c - 2 right of and r - 2 below the centre, like the catalogue's grid.
            cell->localPosition = {static_cast<float>(c - 2), static_cast<float>(2 - r), 0};
            cell->localRotation = 0;
            // Stored as [column][row], the order in which InitBlock reads the shape; the loops
            // elsewhere skip null entries.
            listBlockCell[static_cast<size_t>(c)][static_cast<size_t>(r)] =
                cell->GetComponent<eng::SpriteRenderer>();
        }
    }
}

// A press on the piece already being moved is ignored, so its drag does not start twice.
void Block::OnMouseDown() {
    GameplayControl* gc = GameplayControl::instance;
    if (gc && gc->moveBlock != this) gc->OnStartBlockDown(this);
}

bool Block::IsShownPiece() const {
    return gameObject() && gameObject()->activeSelf();
}

// An id that is not in the catalogue is still stored, but it switches every square off and leaves
// the piece blank.
void Block::InitBlock(int shapeId) {
    id = shapeId;
    const BlockGrid* shape = PlayServices::Shape(shapeId);
    if (!shape) eng::Log::Warning("piece: shape " + std::to_string(shapeId) + " is not in the catalogue");
    for (size_t c = 0; c < 5; ++c)
        for (size_t r = 0; r < 5; ++r)
            if (eng::SpriteRenderer* sq = listBlockCell[c][r])
                sq->gameObject()->SetActive(shape && (*shape)[c][r] == 1);
}

void Block::SetblockColor(BlockColor c) {
    _blockColor = c;
    const std::string sprite = BlockColorDefine::Instance()->GetBlockSpriteByColor(c);
    for (auto& column : listBlockCell)
        for (eng::SpriteRenderer* sq : column)
            if (sq) sq->sprite = sprite;
}

void Block::SethaveMatchPos(bool v) {
    _haveMatchPos = v;
    for (auto& column : listBlockCell)
        for (eng::SpriteRenderer* sq : column)
            if (sq) sq->color = v ? col1 : col2;
}

void Block::InitScaleBlock() {
    for (auto& column : listBlockCell)
        for (eng::SpriteRenderer* sq : column)
            if (sq) sq->gameObject()->localScale = {0.9f, 0.9f, 0.9f};
}

// Centres the piece vertically in its slot by the middle of its box. Squares at y 1 and 2 give a
// box from 0 to 2, as it includes the centre, so the middle is 1 and at scale 0.45 the piece moves
// to y -0.45. The horizontal middle is only recorded in PossCenter; x is left alone.
void Block::SetPossBlock() {
    // The box starts from the centre point, so it always contains it.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (auto& column : listBlockCell)
        for (eng::SpriteRenderer* sq : column) {
            // Hidden squares keep their positions, so counting them would make every box the full
            // grid.
            if (!sq || !sq->gameObject()->activeSelf()) continue;
            const eng::Vec3 p = sq->gameObject()->localPosition;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    PossCenter = {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0};
    eng::GameObject* g = gameObject();
    g->localPosition = {g->localPosition.x, -PossCenter.y * g->localScale.y, g->localPosition.z};
}

void Block::NewBlockEffect() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(NewBlockEffectCoroutine());
}

eng::Routine Block::NewBlockEffectCoroutine() {
    const eng::Vec3 start{0, 0, 0};
    const eng::Vec3 end = GameplayControl::instance ? GameplayControl::instance->ScaleStarBlock
                                                    : eng::Vec3{0.55f, 0.55f, 0.55f};
    float t = 0;
    while (t < 1.f) {
        // Adding five per second ends the growth after about 0.2 seconds, some 12 frames at 60 per
        // second; unscaled time keeps it independent of the game's time scale.
        t += world().time.unscaledDeltaTime * 5.f;
        // The last step can carry t past 1, so it is capped to keep the piece from overshooting
        // its final size.
        gameObject()->localScale = eng::Vec3::Lerp(start, end, std::min(t, 1.f));
        co_await eng::NextFrame{};
    }
    gameObject()->localScale = end;
}

}  // namespace game
