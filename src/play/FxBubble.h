// The collection flight of a freed small animal, and the looks it flies with.
#pragma once
#include <memory>
#include <string>

#include "play/FxCollect.h"

namespace eng {
class SkeletonAnim;
struct SkeletonData;
}  // namespace eng

namespace game {

/// The looks of a freed small animal on its way to the icon: "kitten_free_0" to "_2" (skin "default",
/// animation "idle"). Null for another name.
std::shared_ptr<const eng::SkeletonData> FreedDogLook(const std::string& name);

/// A freed small animal flying to the animal quest.
class FxBubble : public FxCollect<QuestKind::Dog> {
  public:
    float Speed = 0.8f;
    /// The animal's look; its skin follows the caller's look.
    eng::SkeletonAnim* SkeletonAnimation = nullptr;

    void Awake() override;
    void Init(int skinDog);
    /// The same flight without credit (tutorials and tips).
    void InitTutorial(int skinDog);
};

}  // namespace game
