// One piece colour's looks: its block sprite in each mode and its break effects.
#pragma once
#include <string>

#include "play/BlockColor.h"

namespace game {

struct BlockColorStruct {
    BlockColor col = BC_0;
    /// Sprite keys.
    std::string BlockSpriteChallenger;
    std::string blockSpriteClassic;
    /// Pool template names.
    std::string breakEffect;
    std::string breakEffectClassic;
};

}  // namespace game
