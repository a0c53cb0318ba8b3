// Animator: plays named states of property curves on its object and fires their timed events as handlers.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace eng {

/// One animated property over a state's time. Properties:
///   "posX", "posY"               offsets (local units) added to the rest position,
///   "scale", "scaleX", "scaleY"  factors multiplying the rest scale ("scale" both axes),
///   "rotation"                   degrees added to the rest rotation,
///   "alpha"                      alpha of the object's SpriteRenderer, or else its Image.
struct AnimCurve {
    std::string property;
    /// (time in seconds, value), in ascending time.
    std::vector<std::pair<float, float>> keys;
    /// Linear between keys, the first/last value outside them; 0 without keys.
    float Evaluate(float time) const;
};

/// At `time` seconds into a state (or skeleton animation), `handler` is called.
struct AnimEvent {
    float time = 0;
    std::string handler;
};

struct AnimState {
    std::string name;
    float length = 1;  ///< seconds, > 0
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;
};

struct AnimatorController {
    std::string name;
    /// State played when the animator starts; empty = the first state.
    std::string defaultState;
    std::vector<AnimState> states;
    const AnimState* FindState(const std::string& stateName) const;
    /// The default state, falling back to the first one; null without states.
    const AnimState* DefaultState() const;
};

/// True for the property names listed at AnimCurve.
bool IsAnimProperty(const std::string& property);

using AnimatorControllerMap = std::map<std::string, std::shared_ptr<const AnimatorController>>;

/// Reads the "controllers" section of an animation document:
///   {"controllers": {"<name>": {"defaultState": "open", "states": [
///       {"name": "open", "length": 0.5, "loop": false,
///        "curves": [{"property": "scale", "keys": [[0, 0.6], [0.5, 1]]}],
///        "events": [{"time": 0.5, "handler": "OnOpened"}]}]}}}
/// Keys starting with '_' are comments; any other unknown key makes its entry bad. A bad
/// controller is logged and skipped; the others load. A document without the section gives none.
AnimatorControllerMap ParseAnimatorControllers(const Json& doc, const std::string& source = "animations");
/// Reads a file as above; an unreadable or non-JSON file is logged and gives an empty map.
AnimatorControllerMap LoadAnimatorControllers(const std::string& path);

/// Plays one state of its controller at a time, sampling the curves after routines, timed calls and
/// tweens each frame. Only properties that some state of the controller animates are written;
/// in a state without a curve for one of them, that property sits at its rest value.
///
/// The rest pose (local position, scale, rotation and alpha) is taken on the first frame the
/// animator samples; hiding the object (or disabling the animator) puts the object back into its
/// rest pose and forgets the state, so showing it again takes a fresh rest pose and starts the
/// default state unless another state was played meanwhile.
///
/// Events fire once each time playback reaches their time, also across loop wraps, calling
/// gameObject()->SendMessage(handler). An event exactly at the point a state is played from fires;
/// events before that point do not.
class Animator : public Component {
  public:
    std::shared_ptr<const AnimatorController> controller;
    /// Playback rate; 0 (or less) holds the current pose.
    float speed = 1;
    /// Run on real time (keeps going while the game is paused).
    bool useUnscaledTime = false;

    /// Jumps to `state` at `normalizedTime` (0 = start, 1 = end; loops may pass 1). An unknown
    /// state is logged and the current one carries on.
    void Play(const std::string& state, float normalizedTime = 0);
    /// Plays the controller's default state from its start.
    void Play();
    /// Name of the playing state, empty when none.
    std::string CurrentState() const;
    /// Seconds played divided by the state's length: clamped to 1 for a state that does not loop,
    /// growing past 1 for a looping one (the integer part counts completed loops). 0 when idle.
    float NormalizedTime() const;
    bool HasState(const std::string& state) const;

    void LateUpdate() override;
    void OnDisable() override;

  private:
    enum PropBit : uint8_t { kPosX = 1, kPosY = 2, kScaleX = 4, kScaleY = 8, kRotation = 16, kAlpha = 32 };
    void Bind();
    void StartState(const AnimState* s, float normalizedTime);
    void Advance(double dt);
    void Sample();
    void CaptureRest();
    void RestoreRest();
    float* AlphaTarget() const;

    std::shared_ptr<const AnimatorController> bound_;
    const AnimState* state_ = nullptr;
    double time_ = 0;            ///< seconds into the state, not wrapped
    bool includeStart_ = false;  ///< the next advance also fires events at the start point
    uint64_t playSerial_ = 0;    ///< changes on every play, so event handlers that switch state stop the rest
    uint8_t written_ = 0;        ///< PropBit set animated by the bound controller
    bool hasRest_ = false;
    Vec3 restPos_, restScale_{1, 1, 1};
    float restRot_ = 0, restAlpha_ = 1;
    std::shared_ptr<int> alive_ =
        std::make_shared<int>(0);  ///< lets event dispatch notice a destroyed animator
};

}  // namespace eng
