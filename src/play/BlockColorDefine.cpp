// The asset registry and the looks the game ships with.
#include "play/BlockColorDefine.h"

#include "play/PlayServices.h"

namespace game {

// Hands out the sprite keys and effect template names the board uses. They come from a registry
// living in the scene or, when none has registered itself, from a fallback that LoadDefaults fills
// once. Awake and OnDestroy maintain the shared pointer to the live registry, and Instance chooses
// between the two. The colour lookups scan the record list, so they find nothing until that list
// has been filled, and Awake does not fill it.
BlockColorDefine* BlockColorDefine::instance = nullptr;

// The choice is made again on each call, so a registry that wakes later takes over from the
// fallback. A pointer kept by a caller would miss that change.
BlockColorDefine* BlockColorDefine::Instance() {
    if (instance) return instance;
    // No registry in the scene (a test board, a tool): serve the shipped one, never attached to an object.
    static BlockColorDefine shipped;
    // The static initialiser runs LoadDefaults on the first pass only; the comma expression merely
    // gives the bool a value.
    static const bool loaded = (shipped.LoadDefaults(), true);
    (void)loaded;
    return &shipped;
}

void BlockColorDefine::Awake() {
    // With several registries, the last one to wake is the one served.
    instance = this;
}

void BlockColorDefine::OnDestroy() {
    // If B woke after A, destroying A must leave B registered, so only the current holder clears
    // the pointer.
    if (instance == this) instance = nullptr;
}

std::string BlockColorDefine::BreakTemplateName(int colorIndex) {
    // Colour 3 gives "FxBreakBlock_3"; the index is not range-checked.
    return "FxBreakBlock_" + std::to_string(colorIndex);
}

void BlockColorDefine::LoadDefaults() {
    // Without this, a second call would leave fourteen records instead of seven.
    listBlockColorStruct.clear();
    for (int i = 0; i < kBlockColorCount; ++i) {
        BlockColorStruct s;
        s.col = static_cast<BlockColor>(i);
        s.BlockSpriteChallenger = "block_challenge_" + std::to_string(i);
        s.blockSpriteClassic = "block_classic_" + std::to_string(i);
        s.breakEffect = BreakTemplateName(i);
        s.breakEffectClassic = BreakTemplateName(i);
        listBlockColorStruct.push_back(s);
    }
    sprGrid = "cell_empty";
    // The order of names is the order of levels: ice level 3 reads index 2, "ice_3".
    LstIceNormal = {"ice_1", "ice_2", "ice_3"};
    LstBoxIron = {"box_iron_1", "box_iron_2", "box_iron_3", "box_iron_4", "box_iron_5"};
    LstCakeCream = {"cake_1", "cake_2", "cake_3", "cake_4"};
    LstChocolate = {"choco_1", "choco_2", "choco_3"};
    LstBubbleBig = {"big_bubble_1", "big_bubble_2", "big_bubble_3"};
    LstBrick = {"brick_1", "brick_2"};
    BoxRed = "red_box";
    BoxYellow = "yellow_box";
    BoxBlue = "blue_box";
    LstBubble = {"lv1", "lv2"};

    FxIceNormal = "FxIceNormal";
    FxBoxIron = "FxBoxIron";
    FxBubble = "FxBubble";
    FxBubbleBig = "FxBubbleBig";
    FxCakeCream = "FxCakeCream";
    FxGhost = "FxGhost";
    FxFruitWaterMelon = "FxFruitWaterMelon";
    FxChainIron = "FxChainIron";
    FxBrick = "FxBrick";
    FxBalloon = "FxBalloon";
    FxBoxRed = "FxBoxRed";
    FxBoxYellow = "FxBoxYellow";
    FxBoxBlue = "FxBoxBlue";
    DestroyItemFall = "DestroyItemFall";
    DestroyItemFly = "DestroyItemFly";
    FxBoomSp1 = "FxBoomSp1";
    FxBoomSp2 = "FxBoomSp2";
    FxBoomIce = "FxBoomIce";
    FxSpawnItem = "FxSpawnItem";
    FxSpawnBoxColor = "FxSpawnBoxColor";
    FxRocket = "FxRocket";
    FxRocketToxic = "FxRocketToxic";
    FxBreakBubble = "FxBreakBubble";
    FxBreakBoxIron = "FxBreakBoxIron";
    FxBreakBoxIronBorder = "FxBreakBoxIronBorder";
    FxBreakTree = "FxBreakTree";
    FxBreakIce = "FxBreakIce";
    FxBreakGhost = "FxBreakGhost";
    FxBreakBoxRandom = "FxBreakBoxRandom";
    FxBreakBoxCotton = "FxBreakBoxCotton";
    FxBreakChocolate = "FxBreakChocolate";
    FxBreakBlockTime = "FxBreakBlockTime";
    FxBreakBalloon = "FxBreakBalloon";
    FxBreakBubbleBig = "FxBreakBubbleBig";
    FxBreakCakeCream1 = "FxBreakCakeCream1";
    FxBreakCakeCream2 = "FxBreakCakeCream2";
    FxBreakCakeCream3 = "FxBreakCakeCream3";
    FxBreakCakeCream4 = "FxBreakCakeCream4";
    FxBreakRocket = "FxBreakRocket";
    FxBreakChainIron = "FxBreakChainIron";
    FxBreakBrick = "FxBreakBrick";
    FxBreakEmptyBall = "FxBreakEmptyBall";
    FxBreakBoxRed = "FxBreakBoxRed";
    FxBreakBoxYellow = "FxBreakBoxYellow";
    FxBreakBoxBlue = "FxBreakBoxBlue";
    FxBreakRocketToxic = "FxBreakRocketToxic";
    FxBreakBombToxic = "FxBreakBombToxic";
    FxBlockGreyToNormal = "FxBlockGreyToNormal";
    FxBoosterBomb = "FxBoosterBomb";
    FxBoosterHammer = "FxBoosterHammer";
    FxHammer = "FxHammer";
    FxBoosterTnt = "FxBoosterTnt";
    FxStarActionPhase = "FxStarActionPhase";
    FxTimeMove = "FxTimeMove";
    FxWarningTimeMoveEnd = "FxWarningTimeMoveEnd";
}

// The mode is read on each call, so BC_2 gives "block_challenge_2" or "block_classic_2" depending
// on when it is asked.
std::string BlockColorDefine::GetBlockSpriteByColor(BlockColor col) const {
    for (const BlockColorStruct& s : listBlockColorStruct)
        if (s.col == col)
            return PlayServices::IsChallengeMode() ? s.BlockSpriteChallenger : s.blockSpriteClassic;
    return {};
}

// Reads breakEffect in both modes; LoadDefaults stores the same name in breakEffectClassic.
std::string BlockColorDefine::GetBreakEffectByColor(BlockColor col) const {
    for (const BlockColorStruct& s : listBlockColorStruct)
        if (s.col == col) return s.breakEffect;
    return {};
}

}  // namespace game
