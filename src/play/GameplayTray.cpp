// The tray and drag-and-drop: dealing and refilling, pick-up, the drag with its anchor, the drop, fly-back;
// the touch code, where a finger's touches become moves (GameplayMoves.cpp plays them).
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "rules/BoardGeometry.h"

namespace game {
namespace {

/// An anchor farther than this from the piece's centre means the piece is off the board.
constexpr float kAnchorReach = 1.0f;

bool Shown(const Block* b) {
    return b && b->IsShownPiece();
}

}  // namespace

// ---------------------------------------------------------------- Classic tray

void GameplayControl::SpawnBlockMoveModeClassic() {
    // The daily game deals from the day's seed and the deal's number alone: every player who plays the
    // same moves gets the same pieces in the same colours.
    eng::Random* daily = DailyPlay::Active() ? &NextDailyDeal() : nullptr;
    // The first tray of a Classic game (nothing placed yet) opens its run recording; the daily game is
    // not such a run (its deals are the day's, see data/DailyPlay.h).
    if (_score == 0 && !daily) GameManager::BeginClassicRun();
    if (daily) {
        // From the colours' own order, so the scene's earlier shuffles play no part.
        std::sort(ListColorBlock.begin(), ListColorBlock.end());
        std::vector<std::pair<float, BlockColor>> keyed;
        for (BlockColor c : ListColorBlock) keyed.emplace_back(daily->Value(), c);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) ListColorBlock[i] = keyed[i].second;
    } else {
        ShuffleListColorBlock();
    }
    for (size_t i = 0; i < listStartBlock.size() && i < 3; ++i) {
        Block* b = listStartBlock[i];
        if (!b) continue;
        b->gameObject()->SetActive(true);
        b->InitBlock(daily ? GameManager::Pieces().GetRandomBlockId(1, _score, 0, *daily)
                           : PlayServices::GetRandomBlockId());
        b->SetPossBlock();
        b->SetblockColor(ListColorBlock[i]);
        b->NewBlockEffect();
    }
    CheckHaveStartBlockMatch();
}

void GameplayControl::CreateNewStartBlockModeClassic() {
    for (Block* b : listStartBlock)
        if (Shown(b)) {
            CheckHaveStartBlockMatch();
            return;
        }
    SpawnBlockMoveModeClassic();
    CheckHaveStartBlockMatch();
}

eng::Routine GameplayControl::LoadStartBlockClassic() {
    co_await eng::WaitForSeconds{0.3};
    const ClassicGameRecord rec = PlayServices::SavedClassicGame();
    // A fresh game (no score, no tray yet) opens its run recording; a saved game goes on with its own.
    const bool freshTray =
        std::all_of(rec.startIds.begin(), rec.startIds.end(), [](int id) { return id < 0; });
    if (_score == 0 && freshTray && !DailyPlay::Active()) GameManager::BeginClassicRun();
    if (DailyPlay::Active() && freshTray) {
        // No tray stored yet: the day's first deal.
        SpawnBlockMoveModeClassic();
        CheckLose();
        InitDataAndSave();
        co_return;
    }
    for (size_t i = 0; i < listStartBlock.size() && i < 3; ++i) {
        Block* b = listStartBlock[i];
        if (!b) continue;
        if (rec.startBlockVisible[i] != 1) {
            b->gameObject()->SetActive(false);
            continue;
        }
        b->gameObject()->SetActive(true);
        int shape = rec.startIds[i];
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

namespace {

/// Draws stop trying to avoid a repeat after this many tries (a catalogue of one or two shapes).
constexpr int kMaxRedraws = 64;
/// A level's first tray is dealt at most this many times looking for a piece that fits.
constexpr int kMaxOpeningDeals = 32;
/// The conveyor's slide.
constexpr float kSlideSeconds = 0.3f;
/// A new piece enters from this far right of its slot.
constexpr float kEnterFrom = 3.f;
/// Depth of a sliding piece (in front of the slot art).
constexpr float kSlideDepth = 10.f;

/// A shape id that none of `avoid` has (after a bounded number of draws).
int DrawShapeAvoiding(std::initializer_list<int> avoid) {
    int id = PlayServices::GetRandomBlockId();
    for (int i = 0; i < kMaxRedraws && std::find(avoid.begin(), avoid.end(), id) != avoid.end(); ++i)
        id = PlayServices::GetRandomBlockId();
    return id;
}

/// The world x a tray piece rests at: its slot's, the piece sitting at the slot's centre.
float RestX(const Block* b) {
    const eng::GameObject* g = b->gameObject();
    return g->parent() ? g->parent()->position().x : g->position().x;
}

}  // namespace

void GameplayControl::SpawnBlockMove() {
    ShuffleListColorBlock();
    // A level does not open lost: a first tray that fits nowhere on the opening board is drawn again. A
    // tray that fits takes the same draws as ever; a board with room for no shape keeps the last draw.
    auto fitsSomewhere = [this](int id) {
        for (Grid* g : ListAllGrids)
            if (g->FitsAt(id)) return true;
        return false;
    };
    int shapes[3] = {};
    for (int deal = 0; deal < kMaxOpeningDeals; ++deal) {
        shapes[0] = DrawShapeAvoiding({});
        shapes[1] = DrawShapeAvoiding({shapes[0]});
        shapes[2] = DrawShapeAvoiding({shapes[0], shapes[1]});
        if (std::any_of(std::begin(shapes), std::end(shapes), fitsSomewhere)) break;
    }
    for (size_t k = 0; k < listStartBlock.size() && k < 3; ++k) {
        Block* p = listStartBlock[k];
        if (!p) continue;
        p->SethaveMatchPos(true);
        p->gameObject()->SetActive(true);
        p->InitBlock(shapes[k]);
        p->SetblockColor(ListColorBlock[k % ListColorBlock.size()]);
        p->SetPossBlock();
        p->NewBlockEffect();
    }
    CheckHaveStartBlockMatch();
}

void GameplayControl::CreateNewStartBlock() {
    if (listStartBlock.size() < 3 || !listStartBlock[0] || !listStartBlock[1] || !listStartBlock[2]) {
        CheckHaveStartBlockMatch();
        return;
    }
    Block* const slot[3] = {listStartBlock[0], listStartBlock[1], listStartBlock[2]};
    int s = -1;
    for (int i = 0; i < 3 && s < 0; ++i)
        if (!Shown(slot[i])) s = i;
    if (s < 0) {
        CheckHaveStartBlockMatch();
        return;
    }

    eng::TweenManager& tweens = world().tweens();
    // `to` takes over `from`'s piece and slides from where `from` stands back to its own place.
    auto takeOver = [&tweens](Block* to, const Block* from) {
        const int id = from->id;
        const BlockColor col = from->blockColor();
        const float fromX = from->gameObject()->position().x;
        to->SethaveMatchPos(true);
        to->gameObject()->SetActive(true);
        to->InitBlock(id);
        to->SetblockColor(col);
        to->SetPossBlock();
        eng::GameObject* g = to->gameObject();
        tweens.Kill(g);
        const float home = RestX(to);
        g->SetPosition({fromX, g->position().y, kSlideDepth});
        tweens.DOMoveX(g, home, kSlideSeconds);
    };
    if (s == 0) {
        takeOver(slot[0], slot[1]);
        takeOver(slot[1], slot[2]);
    } else if (s == 1) {
        takeOver(slot[1], slot[2]);
    }

    Block* fresh = slot[2];
    const int shape = DrawShapeAvoiding({slot[0]->id, slot[1]->id});
    BlockColor col = ListColorBlock.empty() ? BC_0 : ListColorBlock[0];
    for (int i = 0; i < kMaxRedraws && !ListColorBlock.empty(); ++i) {
        col = ListColorBlock[static_cast<size_t>(
            world().random.Range(0, static_cast<int>(ListColorBlock.size())))];
        if (col != slot[0]->blockColor() && col != slot[1]->blockColor()) break;
    }
    fresh->SethaveMatchPos(true);
    fresh->gameObject()->SetActive(true);
    fresh->InitBlock(shape);
    fresh->SetblockColor(col);
    fresh->SetPossBlock();
    eng::GameObject* g = fresh->gameObject();
    tweens.Kill(g);
    const float home = RestX(fresh);
    g->SetPosition({home + kEnterFrom, g->position().y, kSlideDepth});
    tweens.DOMoveX(g, home, kSlideSeconds);

    CheckHaveStartBlockMatch();
}

// ---------------------------------------------------------------- pick-up

eng::Vec3 GameplayControl::FingerWorldPoint() const {
    const eng::Vec2 w = world().camera.ScreenToWorldPoint(world().input.mousePosition());
    return {w.x, w.y, 0};
}

void GameplayControl::OnStartBlockDown(Block* piece) {
    if (IsBoosterHammer) {
        // The touch belongs to the armed hammer.
        if (const int slot = SlotOf(piece); slot >= 0) Apply(rules::Move::HammerOnPiece(slot));
        return;
    }
    // The open pause menu holds the game: the tray waits until the player continues.
    if (IsFailed || PlayServices::TopBarIsPause() || !piece || !moveBlock ||
        moveBlock->gameObject()->activeSelf() || !Shown(piece) || !piece->haveMatchPos())
        return;
    SetstartBlock(piece);
    piece->gameObject()->SetActive(false);
    PlayServices::PlaySound(PlayServices::IsChallengeMode() ? "AC_TAKE_BLOCK" : "BlockSelect");
}

void GameplayControl::OnCellTouchUp(const Grid& cell) {
    // Only an armed board booster takes a tap on the board.
    if (!IsBoosterBomb && !IsBoosterTnt) return;
    Apply(rules::Move::BoosterOnCell(IsBoosterBomb ? rules::BoosterKind::Bomb : rules::BoosterKind::Tnt,
                                     cell.X, cell.Y));
}

void GameplayControl::MoveBlockMoveOut() {
    if (!moveBlock || !_startBlock) return;
    moveBlock->gameObject()->SetActive(true);
    moveBlock->InitBlock(_startBlock->id);
    moveBlock->InitScaleBlock();
    moveBlock->SetblockColor(_startBlock->blockColor());
    eng::GameObject* m = moveBlock->gameObject();
    m->localScale = {1, 1, 1};
    m->SetPosition(FingerWorldPoint() + eng::Vec3{0, rules::kDragLift, 10});
    moveBlock->PossCenter = _startBlock->PossCenter;
    canMoveBlock = true;
}

// ---------------------------------------------------------------- every frame

void GameplayControl::Update() {
    if (queuedMove_) {
        const rules::Move m = *queuedMove_;
        queuedMove_.reset();
        queuedTaken_ = Apply(m);
    }
    CheckDailyDay();
    if (IsFailed) return;
    const eng::Input& in = world().input;
    const bool tutorialHand = PlayServices::IsShowingTutorial() && PlayServices::TutorialHandActive();

    if (moveBlock && moveBlock->gameObject()->activeSelf() && in.GetMouseButton() && canMoveBlock) {
        // Floats above the finger, the shape centred horizontally on it.
        moveBlock->gameObject()->SetPosition(FingerWorldPoint() +
                                             eng::Vec3{-moveBlock->PossCenter.x, rules::kDragLift, 10});
        const float d = GetNearlestGrid();
        if (d > kAnchorReach) {
            ClearHighLight();
            if (lastNearlestGrid) {
                lastNearlestGrid->ClearInit();
                lastNearlestGrid = nullptr;
            }
        } else if (nearlestGrid != lastNearlestGrid) {
            if (lastNearlestGrid) lastNearlestGrid->ClearInit();
            lastNearlestGrid = nearlestGrid;
            ClearHighLight();
            nearlestGrid->ShowPreview(moveBlock->id);
        }
        if (tutorialHand) PlayServices::SetTutorialHandPictureShown(false);
    }

    if (in.GetMouseButtonUp()) {
        if (tutorialHand) PlayServices::SetTutorialHandPictureShown(true);
        if (!_startBlock) return;
        ReleaseHeldPiece();
    }
}

void GameplayControl::ReleaseHeldPiece() {
    ClearHighLight();
    if (!canMoveBlock) return;
    canMoveBlock = false;
    PlayServices::PlaySound(PlayServices::IsChallengeMode() ? "AC_PUT_BLOCK" : "PutBlock");
    PlayServices::Vibrate(world(), PlayServices::Buzz::Drop);
    StartCoroutine(OnMouseRelease());
}

float GameplayControl::GetNearlestGrid() {
    float best = 100.f;
    if (!moveBlock) return best;
    const eng::Vec2 p = moveBlock->gameObject()->position().xy();
    for (const auto& column : grids) {
        for (Grid* g : column) {
            if (!g) continue;
            // Depth plays no part: the drag piece stands in front of the board.
            const float d = (g->gameObject()->position().xy() - p).Length();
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
    if (nearlestGrid) nearlestGrid->ClearInit();
    lastNearlestGrid = nullptr;

    const bool tutorial = PlayServices::IsShowingTutorial();
    // Where the touches become a move: the piece in hand, the cell nearest under it.
    const int slot = SlotOf(_startBlock);
    releasing_ = true;
    const bool placed = d <= kAnchorReach && nearlestGrid && moveBlock && slot >= 0 &&
                        Apply(rules::Move::Drop(slot, nearlestGrid->X, nearlestGrid->Y));
    releasing_ = false;
    if (!placed && !moveBlockMoveIn.IsRunning()) moveBlockMoveIn = StartCoroutine(MoveBlockMoveIn());
    if (!moveBlockMoveIn.IsRunning() && !tutorial) {
        if (PlayServices::IsChallengeMode())
            CreateNewStartBlock();
        else
            CreateNewStartBlockModeClassic();
    }
    // Kept as soon as it lands, with the tray it leaves: a switch away and a kill inside the drop's
    // animation must not lose it. The check below stores it again once the clears have settled.
    if (placed && !PlayServices::IsChallengeMode()) InitDataAndSave();

    co_await eng::WaitForSeconds{0.45};

    bool anyShown = false;
    for (Block* b : listStartBlock) anyShown = anyShown || Shown(b);
    // A piece picked up meanwhile defers these to its own drop.
    if (!anyShown || !moveBlock || moveBlock->gameObject()->activeSelf()) co_return;
    CheckHaveStartBlockMatch();
    CheckLose();
    co_await eng::NextFrame{};
    if (!PlayServices::IsChallengeMode()) InitDataAndSave();
}

void GameplayControl::RecordDrop(const rules::Move& drop) const {
    // The run recording keeps what the player decided: which slot, which anchor cell.
    if (DailyPlay::Active())
        DailyPlay::RecordDrop(drop.slot, drop.x, drop.y);
    else
        GameManager::RecordClassicDrop(drop.slot, drop.x, drop.y);
}

void GameplayControl::RecheckTray() {
    CheckHaveStartBlockMatch();
    // The same conditions as the drop's own check: without them a piece held in the finger (hidden in
    // the tray) would not count, and a lost game would be declared under it.
    bool anyShown = false;
    for (Block* b : listStartBlock) anyShown = anyShown || Shown(b);
    if (!anyShown || !moveBlock || moveBlock->gameObject()->activeSelf()) return;
    CheckLose();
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
        t += world().time.deltaTime * 10.f;
        const float k = std::min(t, 1.f);
        m->SetPosition(eng::Vec3::Lerp(from, to, k));
        m->localScale = eng::Vec3::Lerp(fromScale, toScale, k);
        co_await eng::NextFrame{};
    }
    m->SetActive(false);
    _startBlock->gameObject()->SetActive(true);
}

}  // namespace game
