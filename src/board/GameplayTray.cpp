// The tray and drag-and-drop: dealing and refilling, pick-up, the drag with its anchor, the drop, fly-back.
#include "board/Block.h"
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {
namespace {

/// The drag piece floats this far above the finger, so the finger never hides the shape.
constexpr float kLiftAboveFinger = 3.f;
/// An anchor farther than this from the piece's centre means the piece is off the board.
constexpr float kAnchorReach = 1.0f;

// A null slot counts as not shown, so loops over listStartBlock can pass their entries in
// unchecked.
bool Shown(const Block* b) {
    return b && b->IsShownPiece();
}

}  // namespace

// ---------------------------------------------------------------- Classic tray

void GameplayControl::SpawnBlockMoveModeClassic() {
    // Shuffling first lets slot i simply take entry i: the pieces of one deal use different places
    // of the list, so a colour repeats only if the list itself repeats it.
    ShuffleListColorBlock();
    for (size_t i = 0; i < listStartBlock.size() && i < 3; ++i) {
        Block* b = listStartBlock[i];
        if (!b) continue;
        b->gameObject()->SetActive(true);
        b->InitBlock(PlayServices::GetRandomBlockId());
        b->SetPossBlock();
        b->SetblockColor(ListColorBlock[i]);
        b->NewBlockEffect();
    }
    CheckHaveStartBlockMatch();
}

void GameplayControl::CreateNewStartBlockModeClassic() {
    // One shown piece is enough to keep the tray: with slots empty, shown, empty the loop stops at
    // the second and deals nothing. New pieces come only once no slot shows one.
    for (Block* b : listStartBlock)
        if (Shown(b)) {
            CheckHaveStartBlockMatch();
            return;
        }
    SpawnBlockMoveModeClassic();
    CheckHaveStartBlockMatch();
}

// Rebuilds the tray slot by slot from the saved game. The record is read after the wait, so it
// reflects what is saved at that moment and not when the routine was started.
eng::Routine GameplayControl::LoadStartBlockClassic() {
    co_await eng::WaitForSeconds{0.3};
    const ClassicGameRecord rec = PlayServices::SavedClassicGame();
    for (size_t i = 0; i < listStartBlock.size() && i < 3; ++i) {
        Block* b = listStartBlock[i];
        if (!b) continue;
        // A used slot is hidden but keeps its index, so the remaining pieces come back in their
        // own places.
        if (rec.startBlockVisible[i] != 1) {
            b->gameObject()->SetActive(false);
            continue;
        }
        b->gameObject()->SetActive(true);
        int shape = rec.startIds[i];
        // An id the catalogue lacks is turned into -1 so that it shares the branch for "draw a new
        // one". That branch takes the colour from ListColorBlock and ignores the saved colour,
        // which belonged to the lost shape.
        if (shape >= 0 && !PlayServices::Shape(shape)) {
            eng::Log::Warning("tray: the saved shape " + std::to_string(shape) +
                              " is not in the catalogue; drawing anew");
            shape = -1;
        }
        if (shape < 0) {
            b->InitBlock(PlayServices::GetRandomBlockId());
            b->SetblockColor(ListColorBlock[i]);
        } else {
            b->InitBlock(shape);
            b->SetblockColor(ToBlockColor(rec.startBlockColor[i]));
        }
        b->SetPossBlock();
        b->NewBlockEffect();
    }
    CheckHaveStartBlockMatch();
    CheckLose();
}

// ---------------------------------------------------------------- Challenge tray

void GameplayControl::SpawnBlockMove() {
    PlayServices::NotYet("SpawnBlockMove");
}

void GameplayControl::CreateNewStartBlock() {
    PlayServices::NotYet("CreateNewStartBlock");
}

// ---------------------------------------------------------------- pick-up

eng::Vec3 GameplayControl::FingerWorldPoint() const {
    const eng::Vec2 w = world().camera.ScreenToWorldPoint(world().input.mousePosition());
    // Depth is left at 0 here; the drag code adds its own z offset of 10.
    return {w.x, w.y, 0};
}

void GameplayControl::OnStartBlockDown(Block* piece) {
    if (IsBoosterHammer) {
        PlayServices::NotYet("hammer booster");  // the touch belongs to the armed hammer
        return;
    }
    // An active moveBlock means a piece is being dragged or is still flying back, so a second
    // pick-up is refused until it is hidden. A piece without a matching position stays in the tray
    // as well.
    if (IsFailed || !piece || !moveBlock || moveBlock->gameObject()->activeSelf() || !Shown(piece) ||
        !piece->haveMatchPos())
        return;
    SetstartBlock(piece);
    // The tray piece is only hidden: its id, colour and centre feed the drag copy, and its
    // position is where MoveBlockMoveIn flies back to.
    piece->gameObject()->SetActive(false);
    PlayServices::PlaySound(PlayServices::IsChallengeMode() ? "AC_TAKE_BLOCK" : "BlockSelect");
    if (PlayServices::TopBarIsPause()) {
        PlayServices::SetTopBarIsPause(false);
        PlayServices::PlayTopBarPauseAnimation("TopHidePause");
    }
}

// Turns moveBlock into a full-size copy of the picked tray piece and places it above the finger.
// Without a picked piece nothing happens, and canMoveBlock keeps its value.
void GameplayControl::MoveBlockMoveOut() {
    if (!moveBlock || !_startBlock) return;
    moveBlock->gameObject()->SetActive(true);
    moveBlock->InitBlock(_startBlock->id);
    moveBlock->InitScaleBlock();
    moveBlock->SetblockColor(_startBlock->blockColor());
    eng::GameObject* m = moveBlock->gameObject();
    m->localScale = {1, 1, 1};
    m->SetPosition(FingerWorldPoint() + eng::Vec3{0, kLiftAboveFinger, 10});
    moveBlock->PossCenter = _startBlock->PossCenter;
    // Set last, once the copy is complete: from here on Update moves the piece and accepts its
    // release.
    canMoveBlock = true;
}

// ---------------------------------------------------------------- every frame

void GameplayControl::Update() {
    if (IsFailed) return;
    const eng::Input& in = world().input;
    const bool tutorialHand = PlayServices::IsShowingTutorial() && PlayServices::TutorialHandActive();

    // During the flight back the piece is active but canMoveBlock is false, so a pressed finger
    // cannot pull it off its path.
    if (moveBlock && moveBlock->gameObject()->activeSelf() && in.GetMouseButton() && canMoveBlock) {
        // Floats above the finger, the shape centred horizontally on it.
        moveBlock->gameObject()->SetPosition(FingerWorldPoint() +
                                             eng::Vec3{-moveBlock->PossCenter.x, kLiftAboveFinger, 10});
        const float d = GetNearlestGrid();
        // The limit itself still counts as on the board: a distance of 1.0 gives a preview, 1.2
        // removes it.
        if (d > kAnchorReach) {
            ClearHighLight();
            if (lastNearlestGrid) {
                lastNearlestGrid->ClearInit();
                // Forgetting the cell makes the preview appear again when the piece returns to the
                // very same cell.
                lastNearlestGrid = nullptr;
            }
        } else if (nearlestGrid != lastNearlestGrid) {
            // The old preview is undone before the new one is drawn, and only when the nearest
            // cell changes, so holding the piece still does no repeated work.
            if (lastNearlestGrid) lastNearlestGrid->ClearInit();
            lastNearlestGrid = nearlestGrid;
            ClearHighLight();
            // With its second argument false, Init only previews the shape; the drop passes true.
            // nearlestGrid is set here, because a distance within reach can only come from a cell
            // GetNearlestGrid has just stored.
            nearlestGrid->Init(moveBlock->id, false, false, false);
        }
        if (tutorialHand) PlayServices::SetTutorialHandPictureShown(false);
    }

    if (in.GetMouseButtonUp()) {
        if (tutorialHand) PlayServices::SetTutorialHandPictureShown(true);
        if (!_startBlock) return;
        ClearHighLight();
        if (canMoveBlock) {
            // Cleared before the drop routine starts, so another release cannot drop the same
            // piece twice.
            canMoveBlock = false;
            PlayServices::PlaySound(PlayServices::IsChallengeMode() ? "AC_PUT_BLOCK" : "PutBlock");
            StartCoroutine(OnMouseRelease());
        }
    }
}

// Returns the distance to the closest cell and stores that cell in nearlestGrid. If no cell lies
// nearer than 100, it returns 100 and nearlestGrid keeps its earlier value, so callers must test
// the distance first.
float GameplayControl::GetNearlestGrid() {
    float best = 100.f;
    if (!moveBlock) return best;
    const eng::Vec2 p = moveBlock->gameObject()->position().xy();
    for (const auto& column : grids) {
        for (Grid* g : column) {
            if (!g) continue;
            // Depth plays no part: the drag piece stands in front of the board.
            const float d = (g->gameObject()->position().xy() - p).Length();
            // The strict comparison lets the first cell found win a tie.
            if (d < best) {
                best = d;
                nearlestGrid = g;
            }
        }
    }
    return best;
}

void GameplayControl::ClearHighLight() {
    for (Grid* g : ListAllGrids) {
        // A non-empty BeforeBlockSprite marks a cell whose look was changed; restoring and then
        // clearing it makes a repeated call harmless to the cell.
        if (!g->BeforeBlockSprite.empty()) {
            if (g->subRender) g->subRender->sprite = g->BeforeBlockSprite;
            g->BeforeBlockSprite.clear();
        }
        SetShown(g->_highlightGrid, false);
    }
}

// ---------------------------------------------------------------- the drop

eng::Routine GameplayControl::OnMouseRelease() {
    const float d = GetNearlestGrid();
    // The preview must be gone before the real placement below looks at the board.
    if (nearlestGrid) nearlestGrid->ClearInit();
    lastNearlestGrid = nullptr;

    const bool tutorial = PlayServices::IsShowingTutorial();
    // In a tutorial a drop on any other cell than the target counts as not tried, and the piece
    // flies back.
    const bool tried = d <= kAnchorReach && nearlestGrid && moveBlock &&
                       (!tutorial || PlayServices::IsTutorialTarget(nearlestGrid->X, nearlestGrid->Y));
    bool placed = false;
    if (tried) {
        const std::array<bool, 2> result = nearlestGrid->Init(moveBlock->id, true, false, false);
        placed = result[0];
        if (placed) {
            moveBlock->gameObject()->SetActive(false);
            if (MapAt(Level).MaxMovePlay > 0) CountMovePlay();
            if (tutorial) PlayServices::TutorialCountUp();
            // The second result picks one of two outcomes for a placed piece: the combo count
            // grows, or the end-of-move hazards run, never both.
            if (result[1])
                ++ComboMatchCount;
            else
                EndOfMoveHazards();
            if (PlayServices::IsChallengeMode()) SpawnItem();
        }
    }
    if (!placed && !moveBlockMoveIn.IsRunning()) moveBlockMoveIn = StartCoroutine(MoveBlockMoveIn());
    // While a rejected piece flies back its slot is still hidden. If it was the last one, a refill
    // now could take the tray for empty and deal over it.
    if (!moveBlockMoveIn.IsRunning() && !tutorial) {
        if (PlayServices::IsChallengeMode())
            CreateNewStartBlock();
        else
            CreateNewStartBlockModeClassic();
    }

    // The flight back takes about 0.1 seconds, so a rejected piece is normally home before the
    // tray is examined.
    co_await eng::WaitForSeconds{0.45};

    bool anyShown = false;
    for (Block* b : listStartBlock) anyShown = anyShown || Shown(b);
    // A piece picked up meanwhile defers these to its own drop.
    if (!anyShown || !moveBlock || moveBlock->gameObject()->activeSelf()) co_return;
    CheckHaveStartBlockMatch();
    CheckLose();
    co_await eng::NextFrame{};
    // Only the Classic game is saved here, one frame after the lose check.
    if (!PlayServices::IsChallengeMode()) InitDataAndSave();
}

eng::Routine GameplayControl::MoveBlockMoveIn() {
    canMoveBlock = false;
    if (!moveBlock || !_startBlock) co_return;
    eng::GameObject* m = moveBlock->gameObject();
    const eng::Vec3 from = m->position();
    const eng::Vec3 to = _startBlock->gameObject()->position();
    const eng::Vec3 fromScale{0.9f, 0.9f, 1}, toScale{0.5f, 0.5f, 1};
    float t = 0;
    while (t < 1.f) {
        // Progress grows by ten times the frame time: frames of 0.03 seconds give 0.3, 0.6, 0.9
        // and 1.2, and the clamp turns the last into 1 so the piece ends exactly on its slot.
        t += world().time.deltaTime * 10.f;
        const float k = std::min(t, 1.f);
        m->SetPosition(eng::Vec3::Lerp(from, to, k));
        m->localScale = eng::Vec3::Lerp(fromScale, toScale, k);
        co_await eng::NextFrame{};
    }
    // The copy is hidden and the tray piece shown in the same step, so the piece is never missing
    // for a frame, and pick-ups are accepted again.
    m->SetActive(false);
    _startBlock->gameObject()->SetActive(true);
}

}  // namespace game
