// A floating bubble beside the board edge: a small animal in a bubble that a cleared row at its height pops.
#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/SkeletonAnim.h"

namespace eng {
class World;
}

namespace game {

/// The component of a floating bubble object (tag "BubblePrefaps", with a 2D collider so that the row
/// cast of a line clear finds it).
class BubblePrefaps : public eng::Component {
  public:
    /// Which small-animal look (0 to 2) the bubble shows.
    int SkinDog = 0;
    eng::SkeletonAnim* SkeletonAnimation = nullptr;

    /// Gives the bubble's animation new data, re-initialised, and starts `idle` looping on track 0
    /// after `startDelay` seconds.
    void SetLook(std::shared_ptr<const eng::SkeletonData> data, const std::string& idle, float startDelay);
};

/// Builds one hidden floating bubble (the pool shows it when it is spawned).
eng::GameObject* MakeBubblePrefap(eng::World& world);

/// Registers the floating bubble under `templateName` unless the pool already has that template.
void EnsureBubblePrefapTemplate(eng::World& world, const std::string& templateName);

}  // namespace game
