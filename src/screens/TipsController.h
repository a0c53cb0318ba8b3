// The tips panel between two Challenge games: one short staged scene with a caption, then the next game.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/LevelThings.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Animator;
class GameObject;
class Random;
class SpriteRenderer;
class Text;
}  // namespace eng

namespace game {

/// Which tip a level gets: the animation state index (tip `index` + 1) and the booster picture shown
/// with it (1 TNT, 2 bomb, 3 hammer, 0 none).
struct TipChoice {
    int index = 0;
    int boosterPicture = 0;
    bool operator==(const TipChoice&) const = default;
};

/// Lives on the panel object (PanelTips). Showing the panel starts a tip; the tip's animation calls
/// SetInfoTips<n>, Tip<n>Action (and Tip15Action2) by name and ends with TipsOnComplete.
class TipsController : public eng::Component {
  public:
    /// Animation state names; entry a plays tip a + 1.
    std::vector<std::string> ClipTips;
    eng::Animator* AnimatorTip = nullptr;
    eng::Text* TextTips = nullptr;
    /// Captions, written by the localiser in the device language.
    std::string Tips1, Tips2, Tips3, Tips4, Tips6;
    std::string Tips17 = "You can't detroy this block!";
    std::string _tipNull;
    /// Where the booster effects of a tip go off.
    eng::GameObject* TransHand = nullptr;
    /// The staged block cells that break in a line, per tip.
    std::vector<eng::GameObject*> LstTransBlock, LstTransBlockTip7, LstTransBlockTip8, LstTransBlockTip11,
        LstTransBlockTip17;
    // Staged objects.
    eng::GameObject* Tip4 = nullptr;
    std::vector<eng::GameObject*> DogTips6;
    std::vector<eng::GameObject*> BubbleBigTips9;
    eng::GameObject* CakeCreamTips10 = nullptr;
    std::vector<eng::GameObject*> ObjectTips11;
    eng::GameObject* BrickTips12 = nullptr;
    eng::GameObject* Chocolate1Tips13 = nullptr;
    eng::GameObject* ChainIronTips14 = nullptr;
    std::vector<eng::GameObject*> ObjectTips15;
    eng::GameObject* BubbleBigLv2Tips18 = nullptr;
    /// The squares of the piece that slides into the staged board.
    std::vector<eng::GameObject*> BlockMove;
    eng::GameObject* ImageBooster1 = nullptr;
    eng::GameObject* ImageBooster2 = nullptr;
    eng::GameObject* ImageBooster3 = nullptr;

    // Staging of the scenes (where things stand; set by the scene builder).
    /// Every block of the staged board, [x][y].
    std::vector<std::vector<eng::GameObject*>> StageBlocks;
    /// The stone of the tips about lines that cannot clear.
    eng::GameObject* StageStone = nullptr;
    /// The card the tip plays on (it pops in as the panel shows).
    eng::GameObject* Card = nullptr;

    void Awake() override;
    /// Showing the panel chooses and starts a tip.
    void OnEnable() override;
    void OnDisable() override;

    /// The tip a level gets; levels without a fixed tip draw one from `clipCount` with `rng`, among
    /// the tips whose subject the player has met (`met`; null: any tip).
    static TipChoice ChooseTip(int level, int clipCount, eng::Random& rng, const Things* met = nullptr);
    /// What tip n (1 to 18) shows, which the player must have met before it is drawn.
    static Things TipSubject(int n);
    /// The state index of the tip playing (or last played); -1 before the first.
    int TipIndex() const { return tipIndex_; }

    /// The events of tip n (1 to 18).
    void SetInfoTips(int n);
    void TipAction(int n);
    void Tip15Action2();
    /// Hides the panel, starts the next game and hides the victory panel.
    void TipsOnComplete();

  private:
    void ResetScene();
    void StageTip(int n);
    void SetCaption(const std::string& s);
    /// Break effects at each of `cells`, which vanish.
    void BreakAt(const std::vector<eng::GameObject*>& cells);
    /// An effect from the pool at `where`, drawn above the panel while the tip runs.
    eng::GameObject* SpawnFx(const std::string& templ, const eng::GameObject* where);
    /// Slides the piece into the row (or the column) of the staged board.
    void SlidePiece(bool vertical);
    void RestoreLifted();
    // The steps of TipAction.
    /// A staged object shrinks away and hides (one not shown is left alone).
    void VanishStaged(eng::GameObject* g);
    /// The staged blocks a booster hits vanish: the row and column through (cx, cy) when `cross`, else the
    /// square of cells within `r` of it.
    void BlastStage(int cx, int cy, int r, bool cross);
    /// The hammer tip: the struck piece is swapped for a new one, which grows in.
    void SwapStruckPiece();
    /// The animals of tip 6 leave their bubbles and fly off.
    void FreeTipAnimals();
    /// The big bubbles of tip 9 burst and fly off.
    void PopTipBigBubbles();
    /// A staged object breaks with its effect `fx` and hides.
    void BreakStaged(eng::GameObject* g, const std::string& fx);
    /// The rocket of tip 11 flies at its target.
    void LaunchTipRocket();
    /// The melon of tip 15 drops into the cleared row on its way to the exit.
    void DropTipMelon();

    int tipIndex_ = -1;
    bool completing_ = false;
    /// Rest positions of the objects a tip moves, so the next tip starts from the same stage.
    std::vector<std::pair<eng::GameObject*, eng::Vec3>> rest_;
    /// Effect renderers lifted above the panel, with their own drawing order.
    /// Effect sprites drawn above the panel while a tip plays: their object's id (they may be gone by the
    /// time the panel closes, e.g. at a scene change) and their own sorting order.
    struct Lifted {
        uint64_t objectId;
        int order;
    };
    std::vector<Lifted> lifted_;
};

}  // namespace game
