// The hand's two animations: a tap that repeats, and a drag that lifts and glides back.
#include "screens/TutorialHand.h"

#include <algorithm>

#include "engine/World.h"

namespace game {

// Runs the guiding hand as looping coroutines, one at a time: starting a tap or a drag first stops
// the loop held in running_, so two loops never fight over the position and the picture. Each loop
// tests the object's own active flag only at the start of a cycle, so a cycle already begun plays
// on after the flag goes off unless Stop ends it.
void TutorialHand::Show(const std::string& sprite) {
    if (render) render->sprite = sprite;
}

void TutorialHand::Stop() {
    if (running_.IsRunning()) StopCoroutine(running_);
}

void TutorialHand::Click(eng::Vec3 position) {
    Stop();
    // The object must be active, parents included, before this call; otherwise the old animation
    // stops and no new one starts.
    if (gameObject()->activeInHierarchy()) running_ = StartCoroutine(ClickCoroutine(position));
}

void TutorialHand::Move(eng::Vec3 start, eng::Vec3 end) {
    Stop();
    if (gameObject()->activeInHierarchy()) running_ = StartCoroutine(MoveCoroutine(start, end));
}

eng::Routine TutorialHand::ClickCoroutine(eng::Vec3 position) {
    while (gameObject()->activeSelf()) {
        gameObject()->SetPosition(position);
        Show(sprClick);
        co_await eng::WaitForSeconds{0.5};
        Show(sprRelease);
        co_await eng::WaitForSeconds{0.5};
    }
}

eng::Routine TutorialHand::MoveCoroutine(eng::Vec3 start, eng::Vec3 end) {
    while (gameObject()->activeSelf()) {
        Show(sprClick);
        gameObject()->SetPosition(start);
        float t = 0;
        while (t < 1.f) {
            co_await eng::NextFrame{};
            // The clamp lands the hand exactly on the end point: at t = 0.98 a frame of 0.05 s
            // gives 1, not 1.03.
            t = std::min(1.f, t + world().time.deltaTime);
            gameObject()->SetPosition(eng::Vec3::Lerp(start, end, t));
        }
        co_await eng::WaitForSeconds{0.5};
        Show(sprRelease);
        // Back to the slot at twice the speed.
        t = 0;
        while (t < 1.f) {
            co_await eng::NextFrame{};
            t = std::min(1.f, t + world().time.deltaTime * 2.f);
            gameObject()->SetPosition(eng::Vec3::Lerp(end, start, t));
        }
    }
}

}  // namespace game
