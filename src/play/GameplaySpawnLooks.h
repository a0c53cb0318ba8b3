// Shared by the spawn files: what covers a cell, level sprites from the registry, the small-animal looks.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"

namespace game::spawnlook {

/// Normal ice, spreading ice, chocolate or a chain lies over the cell.
inline bool HasCover(const Grid* g) {
    return g->LevelIceNormal > 0 || g->LevelIceSpread > 0 || g->LevelChocolate > 0 || g->LevelChainIron > 0;
}

/// A level list entry, clamped to the list; empty for an empty list (bad data never crashes).
inline const std::string& Entry(const std::vector<std::string>& list, int index, const char* what) {
    static const std::string none;
    if (list.empty()) return none;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        eng::Log::Warning(std::string("spawn: no ") + what + " sprite for level " +
                          std::to_string(index + 1));
        index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    }
    return list[static_cast<size_t>(index)];
}

inline void ShowWithSprite(eng::SpriteRenderer* r, const std::string& sprite) {
    if (!r) return;
    if (!sprite.empty()) r->sprite = sprite;
    SetShown(r, true);
}

/// The look name of a small animal in its bubble.
inline std::string DogLookName(const GameplayControl& gc, int skinDog) {
    return skinDog < static_cast<int>(gc.LstBallSmallDog.size())
               ? gc.LstBallSmallDog[static_cast<size_t>(skinDog)]
               : "kitten_bubble_" + std::to_string(skinDog);
}

/// A random idle name of the small animals (empty when there are none).
inline std::string RandomIdle(GameplayControl& gc) {
    const std::vector<std::string>& idles = gc.LstStringIdle_SmallDog;
    if (idles.empty()) return {};
    return idles[static_cast<size_t>(gc.world().random.Range(0, static_cast<int>(idles.size())))];
}

}  // namespace game::spawnlook
