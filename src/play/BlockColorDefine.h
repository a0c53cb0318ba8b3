// The play scene's asset registry: block sprites per colour and mode, cell sprites, effect templates.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "play/BlockColorStruct.h"

namespace game {

/// Every look the board switches between is named here, so game logic never spells a sprite key
/// or an effect template itself. Sprites are sprite keys; effects are object-pool template names.
class BlockColorDefine : public eng::Component {
  public:
    static BlockColorDefine* instance;
    /// The live registry, or the registry as shipped with the game when the scene has none.
    static BlockColorDefine* Instance();

    void Awake() override;
    void OnDestroy() override;

    /// Fills every field with the game's shipped looks.
    void LoadDefaults();

    /// The block sprite of a colour in the current mode; empty when no record has that colour.
    std::string GetBlockSpriteByColor(BlockColor col) const;
    /// The break effect template of a colour; empty when no record has that colour.
    std::string GetBreakEffectByColor(BlockColor col) const;

    std::vector<BlockColorStruct> listBlockColorStruct;

    // Cell sprites; the lists are indexed by item level - 1.
    std::string sprGrid;
    std::vector<std::string> LstIceNormal, LstBoxIron, LstCakeCream, LstChocolate, LstBubbleBig, LstBrick;
    std::string BoxRed, BoxYellow, BoxBlue;
    /// Skin names of the bubble look by bubble level - 1.
    std::vector<std::string> LstBubble;

    // Collection effects that fly to a quest icon.
    std::string FxIceNormal, FxBoxIron, FxBubble, FxBubbleBig, FxCakeCream, FxGhost, FxFruitWaterMelon,
        FxChainIron, FxBrick, FxBalloon, FxBoxRed, FxBoxYellow, FxBoxBlue;
    // Exit markers for falling fruit and rising balloons.
    std::string DestroyItemFall, DestroyItemFly;
    // Explosions and spawn flashes.
    std::string FxBoomSp1, FxBoomSp2, FxBoomIce, FxSpawnItem, FxSpawnBoxColor, FxRocket, FxRocketToxic;
    // Break effects of items.
    std::string FxBreakBubble, FxBreakBoxIron, FxBreakBoxIronBorder, FxBreakTree, FxBreakIce, FxBreakGhost,
        FxBreakBoxRandom, FxBreakBoxCotton, FxBreakChocolate, FxBreakBlockTime, FxBreakBalloon,
        FxBreakBubbleBig, FxBreakCakeCream1, FxBreakCakeCream2, FxBreakCakeCream3, FxBreakCakeCream4,
        FxBreakRocket, FxBreakChainIron, FxBreakBrick, FxBreakEmptyBall, FxBreakBoxRed, FxBreakBoxYellow,
        FxBreakBoxBlue, FxBreakRocketToxic, FxBreakBombToxic, FxBlockGreyToNormal;
    // Boosters.
    std::string FxBoosterBomb, FxBoosterHammer, FxHammer, FxBoosterTnt;
    // Others.
    std::string FxStarActionPhase, FxTimeMove, FxWarningTimeMoveEnd;

    /// Pool template name of the break particles in colour i (the Classic and Challenge blocks share them).
    static std::string BreakTemplateName(int colorIndex);
};

}  // namespace game
