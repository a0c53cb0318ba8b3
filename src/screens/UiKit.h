// Small builders for the screens' interface pieces: rectangles, pictures, texts, buttons, dims and animators.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace eng {
class World;
class GameObject;
class Image;
class Text;
class Button;
class Animator;
struct AnimatorController;
}  // namespace eng

namespace game::UiKit {

/// Colours of the interface, shared by every screen so they read as one game.
inline constexpr unsigned kWhite = 0xFFFFFF;
inline constexpr unsigned kGold = 0xFFD54A;
inline constexpr unsigned kInk = 0x1B1147;       // outline/shadow of light texts
inline constexpr unsigned kLavender = 0xCFC4FF;  // captions

/// A rectangle under `parent`, anchored at `anchor` (0..1 of the parent) with its pivot there too,
/// at `pos` canvas units from that point.
eng::GameObject* Node(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                      eng::Vec2 size, eng::Vec2 anchor = {0.5f, 0.5f});
/// A rectangle stretched over its parent (margins left, bottom, right, top).
eng::GameObject* Fill(eng::World& w, const std::string& name, eng::GameObject* parent, float left = 0,
                      float bottom = 0, float right = 0, float top = 0);
/// A picture that does not catch touches.
eng::Image* Picture(eng::World& w, const std::string& name, eng::GameObject* parent,
                    const std::string& sprite, eng::Vec2 pos, eng::Vec2 size,
                    eng::Vec2 anchor = {0.5f, 0.5f});
eng::Text* Label(eng::World& w, const std::string& name, eng::GameObject* parent, const std::string& text,
                 float fontSize, unsigned rgb, eng::Vec2 pos, eng::Vec2 size,
                 eng::Vec2 anchor = {0.5f, 0.5f});
/// A text with a dark copy a little below it (named `name` + "OutLine"), so light numbers read on
/// any background. `outline` receives the copy; write the text with SetLabelText so the copy follows.
eng::Text* OutlinedLabel(eng::World& w, const std::string& name, eng::GameObject* parent,
                         const std::string& text, float fontSize, unsigned rgb, eng::Vec2 pos, eng::Vec2 size,
                         eng::Text** outline, eng::Vec2 anchor = {0.5f, 0.5f});
/// A button on a sprite; `handler` names its action for the driver and the logs.
eng::Button* MakeButton(eng::World& w, const std::string& name, const std::string& handler,
                        eng::GameObject* parent, const std::string& sprite, eng::Vec2 pos, eng::Vec2 size,
                        std::function<void()> onClick, eng::Vec2 anchor = {0.5f, 0.5f});
/// A full-screen dark veil that swallows touches behind a popup.
eng::Image* Dim(eng::World& w, eng::GameObject* parent, float alpha = 0.62f);

/// Animator controllers of the screens (assets/anims/screens.json, read once); null when unknown.
std::shared_ptr<const eng::AnimatorController> Controller(const std::string& name);
/// Adds an animator with that controller (left without one, and logged, when it is unknown).
eng::Animator* AddAnimator(eng::GameObject* obj, const std::string& controller);

}  // namespace game::UiKit
