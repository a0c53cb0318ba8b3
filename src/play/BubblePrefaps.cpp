// The floating bubble object, its small-animal looks and its pool template.
#include "play/BubblePrefaps.h"

#include "engine/Collider.h"
#include "engine/Renderers.h"
#include "engine/World.h"
#include "play/GridPrefab.h"

namespace game {

// Builds floating bubbles for the pool and changes their look. EnsureBubblePrefapTemplate
// registers MakeBubblePrefap as the factory, and SetLook later swaps the skeleton on the animation
// component that the factory wired in.
void BubblePrefaps::SetLook(std::shared_ptr<const eng::SkeletonData> data, const std::string& idle,
                            float startDelay) {
    if (!SkeletonAnimation) return;
    SkeletonAnimation->skeleton = std::move(data);
    // Tracks started on the former skeleton must go before the new idle is queued.
    SkeletonAnimation->ClearTracks();
    if (!idle.empty()) SkeletonAnimation->AddAnimation(0, idle, true, startDelay);
}

eng::GameObject* MakeBubblePrefap(eng::World& world) {
    eng::GameObject* root = world.CreateObject("BubblePrefap");
    root->SetActive(false);
    root->tag = "BubblePrefaps";
    auto* col = root->AddComponent<eng::CircleCollider2D>();
    col->radius = 0.45f;
    auto* sk = root->AddComponent<eng::SkeletonAnim>();
    // Only a starting look; SetLook replaces it.
    sk->skeleton = ItemSkeleton("kitten_bubble_0");
    if (eng::SpriteRenderer* r = sk->renderer()) {
        r->size = {0.95f, 0.95f};
        r->sortingOrder = 2;
    }
    auto* b = root->AddComponent<BubblePrefaps>();
    b->SkeletonAnimation = sk;
    return root;
}

void EnsureBubblePrefapTemplate(eng::World& world, const std::string& templateName) {
    // An empty name is ignored, and an existing template is kept as it is.
    if (templateName.empty() || world.pool().HasTemplate(templateName)) return;
    world.pool().RegisterTemplate(templateName, [](eng::World& w) { return MakeBubblePrefap(w); });
}

}  // namespace game
