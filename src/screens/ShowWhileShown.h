// Keeps one object shown exactly while another is shown (a veil behind a menu that several animations open).
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

class ShowWhileShown : public eng::Component {
  public:
    /// `follower` is shown while `watched` is shown in the hierarchy, checked after every frame's updates.
    void Bind(eng::GameObject* follower, eng::GameObject* watched) {
        follower_ = follower;
        watched_ = watched;
    }
    void LateUpdate() override {
        if (!follower_ || !watched_) return;
        const bool shown = watched_->activeInHierarchy();
        if (follower_->activeSelf() != shown) follower_->SetActive(shown);
    }

  private:
    eng::GameObject* follower_ = nullptr;
    eng::GameObject* watched_ = nullptr;
};

}  // namespace game
