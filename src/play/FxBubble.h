// The collection flight of a freed small animal, and the looks it flies with.
#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class SkeletonAnim;
struct SkeletonData;
}  // namespace eng

namespace game {

/// The looks of a freed small animal on its way to the icon: "kitten_free_0" to "_2" (skin "default",
/// animation "idle"). Null for another name.
std::shared_ptr<const eng::SkeletonData> FreedDogLook(const std::string& name);

// `_scale` is the scale the pooled object was built with, restored at every start (the flight changes it);
// a counting start raises the quest counter at once, and the icon's text follows when the effect lands.

/// A freed small animal flying to the animal quest.
class FxBubble : public eng::Component {
  public:
    float Speed = 0.8f;
    eng::Vec3 _scale{1, 1, 1};
    /// The animal's look; its skin follows the caller's look.
    eng::SkeletonAnim* SkeletonAnimation = nullptr;

    void Awake() override;
    void Init(int skinDog);
    /// The same flight without credit (tutorials and tips).
    void InitTutorial(int skinDog);
};

}  // namespace game
