// Boosters on the controller: the hammer carried out on a tray piece.
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/TopAdsbar.h"

namespace game {
namespace {

void SpawnAt(eng::World& w, const std::string& templ, const Block* piece) {
    if (templ.empty() || !w.pool().HasTemplate(templ)) return;
    w.pool().Spawn(templ, piece->gameObject()->position());
}

}  // namespace

void GameplayControl::BoosterHammerOnPiece(Block* piece) {
    if (!piece) return;
    IsBoosterHammer = false;
    // In the hammer lesson the strike is the step that ends it.
    if (PlayServices::IsShowingTutorial()) {
        PlayServices::TutorialCountUp();
        if (TopAdsbar::instance && TopAdsbar::instance->HandTutorial)
            TopAdsbar::instance->HandTutorial->SetActive(false);
    }
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    GameplayControl* self = this;
    ActiveBooster.Clear();
    ActiveBooster.Add([self, piece, reg] {
        for (Grid* g : self->ListAllGrids)
            if (g) SetShown(g->hintGrid, false);
        PlayServices::PlaySound("HammerBooster");
        if (reg) SpawnAt(self->world(), reg->FxBoosterHammer, piece);
        // The piece keeps its slot and colour and takes a new shape.
        piece->InitBlock(PlayServices::GetRandomBlockId());
        piece->SetPossBlock();
        piece->NewBlockEffect();
        self->CheckHaveStartBlockMatch();
        self->CheckLose();
    });
    ActiveBooster.Invoke();
    // Its end sets the bar up once more.
    if (reg) SpawnAt(world(), reg->FxHammer, piece);
    if (TopAdsbar::instance) {
        TopAdsbar::instance->ResetBooster();
    } else {
        ActiveBooster.Clear();
        ReleasePlayLock();
    }
}

}  // namespace game
