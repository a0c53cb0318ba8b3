// Moves: the one entry through which a drop or a booster reaches the board, whoever made it.
#include <algorithm>

#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/TopAdsbar.h"

namespace game {

using rules::BoosterKind;
using rules::Move;

int GameplayControl::SlotOf(const Block* piece) const {
    if (!piece) return -1;
    const auto at = std::find(listStartBlock.begin(), listStartBlock.end(), piece);
    return at == listStartBlock.end() ? -1 : static_cast<int>(at - listStartBlock.begin());
}

bool GameplayControl::Apply(const Move& m) {
    // The drop routine hands in the piece the finger let go of; any other drop names a tray piece.
    const bool held = releasing_ && _startBlock && SlotOf(_startBlock) == m.slot;
    // A drop from outside the touch code comes back here once its piece is in hand.
    if (m.kind == Move::Kind::Drop && !held) return CarryAndDrop(m);
    const bool taken = m.kind == Move::Kind::Drop ? PlaceHeldPiece(m) : UseBooster(m);
    if (taken) movesPlayed_.push_back({world().time.frameCount, m});
    return taken;
}

bool GameplayControl::PlaceHeldPiece(const Move& drop) {
    Grid* anchor = GridAt(drop.x, drop.y);
    const bool tutorial = PlayServices::IsShowingTutorial();
    // A lesson takes its own target only.
    if (!anchor || !moveBlock || (tutorial && !PlayServices::IsTutorialTarget(drop.x, drop.y))) return false;
    const Grid::PlaceResult result = anchor->Place(moveBlock->id);
    if (!result.placed) return false;
    if (!PlayServices::IsChallengeMode()) RecordDrop(drop);
    moveBlock->gameObject()->SetActive(false);
    if (MapAt(Level).MaxMovePlay > 0) CountMovePlay();
    if (tutorial) PlayServices::TutorialCountUp();
    if (result.completedLine) {
        ++ComboMatchCount;
        CountClassicCombo();
    } else
        EndOfMoveHazards();
    if (PlayServices::IsChallengeMode()) SpawnItem();
    return true;
}

bool GameplayControl::CarryAndDrop(const Move& drop) {
    if (drop.slot < 0 || drop.slot >= static_cast<int>(listStartBlock.size())) return false;
    Block* piece = listStartBlock[static_cast<size_t>(drop.slot)];
    Grid* anchor = GridAt(drop.x, drop.y);
    // What a finger could not do is refused before anything moves: a piece already in hand, one that
    // cannot be picked up, a cell the lesson does not point at, a place the piece does not fit.
    if (!piece || !anchor || IsBoosterHammer || (moveBlock && moveBlock->gameObject()->activeSelf()))
        return false;
    if (PlayServices::IsShowingTutorial() && !PlayServices::IsTutorialTarget(drop.x, drop.y)) return false;
    if (!anchor->FitsAt(piece->id)) return false;
    OnStartBlockDown(piece);
    if (!moveBlock || !moveBlock->gameObject()->activeSelf() || _startBlock != piece) return false;
    // Let go with the piece over its anchor: the drop routine finds that cell nearest.
    const eng::Vec2 c = CellCentre(drop.x, drop.y);
    moveBlock->gameObject()->SetPosition({c.x, c.y, moveBlock->gameObject()->position().z});
    const size_t before = movesPlayed_.size();
    ReleaseHeldPiece();
    return movesPlayed_.size() > before;
}

bool GameplayControl::UseBooster(const Move& m) {
    TopAdsbar* bar = TopAdsbar::instance;
    const bool onPiece = m.booster == BoosterKind::Hammer;
    Block* piece = onPiece && m.slot >= 0 && m.slot < static_cast<int>(listStartBlock.size())
                       ? listStartBlock[static_cast<size_t>(m.slot)]
                       : nullptr;
    Grid* cell = onPiece ? nullptr : GridAt(m.x, m.y);
    // The hammer lesson keeps the tray out of sight until its booster is taken; its pieces are there.
    const bool pieceThere = piece && (piece->IsShownPiece() || PlayServices::IsShowingTutorial());
    if (onPiece ? !pieceThere : !cell || cell->TypeId == Code::Hole) return false;
    auto armed = [this](BoosterKind k) {
        return k == BoosterKind::Hammer ? IsBoosterHammer
               : k == BoosterKind::Tnt  ? IsBoosterTnt
                                        : IsBoosterBomb;
    };
    const bool anyArmed = IsBoosterBomb || IsBoosterHammer || IsBoosterTnt;
    if (anyArmed && !armed(m.booster)) return false;
    if (!onPiece && PlayServices::IsShowingTutorial()) {
        const TutorialModuleBooster& lesson = MapAt(Level).TutorialModuleBooster;
        if (m.x != lesson.endBlockMovePosX || m.y != lesson.andBlockMovePosY) return false;
    }
    if (!anyArmed) {
        // Taken from the bar as its button takes it (a lesson counts the step), the offer's ad aside:
        // a move names a booster the player already has in hand.
        if (!bar || bar->_rdBooster != static_cast<int>(m.booster) || !bar->IsAvailable() || IsFailed)
            return false;
        if (PlayServices::IsShowingTutorial())
            bar->ButtonBooster();
        else
            bar->SetActionBooster();
        if (!armed(m.booster)) return false;
    }
    if (onPiece)
        BoosterHammerOnPiece(piece);
    else
        cell->StrikeWithArmedBooster();
    return true;
}

}  // namespace game
