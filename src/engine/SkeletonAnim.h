// Skeletal-style animation stand-in: procedural sprite motions on tracks, with skins, queues and callbacks.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace eng {

class SpriteRenderer;

/// Kinds of procedural motion. In the formulas, τ is the time since the motion's start, u the
/// progress 0..1 through its window, A the amplitude and f the frequency (Hz).
enum class MotionType : uint8_t {
    Bob,     ///< y offset A·sin(2πfτ)
    Squash,  ///< scale x 1 + A·sin(2πfτ), y 1 − A·sin(2πfτ)
    Blink,   ///< alpha × (1 − A) during the second half of each 1/f period
    Shake,  ///< x offset A·sin(2πfτ)·(1 − u), y offset A/2·cos(2π·1.5fτ)·(1 − u): dies out over the window
    Pop,   ///< scale × (1 + A·sin(πu)): one swell and back
    Spin,  ///< rotation 360·f·τ degrees (negative f turns clockwise); A is not used
    Fade,  ///< alpha × (1 − A·u) for A ≥ 0 (fade out); × (1 − |A|·(1 − u)) for A < 0 (fade in)
};

/// One motion, active in [start, end] seconds of its animation (end < 0: the animation's end).
/// Outside its window a motion leaves the sprite alone, except Fade, which holds its first value
/// before the window and its last after it.
struct Motion {
    MotionType type = MotionType::Bob;
    float amplitude = 0;
    float frequency = 1;
    float start = 0;
    float end = -1;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 1;  ///< seconds, > 0
    std::vector<Motion> motions;
    /// `handler` is the event name handed to onEvent.
    std::vector<AnimEvent> events;
};

struct SkeletonData {
    std::string name;
    std::map<std::string, std::string> skins;  ///< skin -> sprite key
    std::map<std::string, SkeletonAnimation> animations;
    const SkeletonAnimation* FindAnimation(const std::string& animName) const;
    /// "default" when there is such a skin, else the first by name; empty without skins.
    std::string DefaultSkin() const;
};

/// Offsets a set of motions puts on the drawn sprite (neutral = no change).
struct MotionPose {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    float rotation = 0;  ///< degrees
    float alpha = 1;     ///< multiplies the tint's alpha
    /// Adds another pose on top: offsets and rotations add, scales and alphas multiply.
    void Combine(const MotionPose& o);
};

/// The pose of one animation `time` seconds in (clamped to its duration).
MotionPose SampleSkeletonAnimation(const SkeletonAnimation& anim, float time);

using SkeletonDataMap = std::map<std::string, std::shared_ptr<const SkeletonData>>;

/// Reads the "skeletons" section of an animation document:
///   {"skeletons": {"<name>": {"skins": {"default": "kitten_orange", "grey": "kitten_grey"},
///       "animations": {"idle": {"duration": 1.2, "motions": [
///           {"type": "bob", "amplitude": 0.05, "frequency": 0.8333, "start": 0, "end": -1}],
///         "events": [{"time": 0.6, "name": "blink"}]}}}}}
/// Motion types: "bob", "squash", "blink", "shake", "pop", "spin", "fade". Keys starting with '_'
/// are comments; any other unknown key makes its entry bad. A bad skeleton is logged and skipped.
SkeletonDataMap ParseSkeletonData(const Json& doc, const std::string& source = "animations");
/// Reads a file as above; an unreadable or non-JSON file is logged and gives an empty map.
SkeletonDataMap LoadSkeletonData(const std::string& path);

/// One animation on a track: playing or queued. The pointer handed out stays valid while the
/// entry is on its track; it dies when the entry is replaced, cleared or followed by the next.
struct TrackEntry {
    int trackIndex = 0;
    std::string animation;
    bool loop = false;
    /// Seconds played (this entry's timeScale applied); keeps growing across loops.
    double trackTime = 0;
    /// Seconds between the end of the entry in front and this one's start (queued entries).
    float delay = 0;
    /// Playback rate of this entry on top of the component's; 0 freezes it.
    float timeScale = 1;
    float duration = 0;  ///< of the animation
    /// At the end of every loop pass, or once at the end of a non-looping entry; called before the
    /// component's onComplete.
    std::function<void(TrackEntry&)> onComplete;
    /// Each event of this entry, before the component's onEvent.
    std::function<void(TrackEntry&, const std::string&)> onEvent;

  private:
    friend class SkeletonAnim;
    const SkeletonAnimation* anim_ = nullptr;
    /// Items of this loop pass (and later) that sit exactly at trackTime still fire on the next
    /// advance: 0 for a fresh entry, the next pass after stopping at a pass end; -1 none.
    int inclusivePass_ = 0;
};

/// Draws its skin's sprite on a child object named "visual" that it makes for itself, and
/// animates that child's local transform and alpha. The component's own object stays free for
/// the game to move, scale and parent; the child's rest pose is the parent's origin.
///
/// Tracks play independently; their poses are combined (see MotionPose::Combine). Time advances
/// after routines, timed calls and tweens each frame.
///
/// Queue rule: an entry added with AddAnimation starts `delay` seconds after the entry in front of
/// it ends. The end of a non-looping entry is its duration (it holds its last pose during the
/// delay); the end of a looping entry is the end of the loop pass in progress when the queued
/// entry comes next in line (it keeps looping during the delay; with no delay, the pass that would
/// begin at the handover never starts and its start events do not fire). On an empty track, or
/// behind an entry that has already finished, the delay counts from the call.
class SkeletonAnim : public Component {
  public:
    std::shared_ptr<const SkeletonData> skeleton;
    /// Playback rate of every track; 0 freezes them (no time, no events, no completions).
    float timeScale = 1;
    bool useUnscaledTime = false;
    /// Tint of the sprite; motions multiply its alpha. Set other drawing fields on renderer().
    Color color = Color::White();

    std::function<void(TrackEntry&, const std::string& eventName)> onEvent;
    std::function<void(TrackEntry&)> onComplete;

    /// Replaces the track's entry and drops its queue. Unknown animation: logged, nothing changes,
    /// null returned.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    /// Queues behind the track's last entry (see the queue rule above). Unknown: logged, null.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    /// Playing entry of the track, or null.
    TrackEntry* GetCurrent(int track);
    /// Stops the track without callbacks; the sprite loses that track's pose.
    void ClearTrack(int track);
    void ClearTracks();
    /// Changes the drawn sprite. Unknown skin: logged, the current one stays.
    void SetSkin(const std::string& skin);
    const std::string& Skin() const { return skin_; }

    /// The child object that carries the sprite (made on first use).
    GameObject* Visual();
    SpriteRenderer* renderer();

    void Awake() override;
    void LateUpdate() override;

  private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
        bool headWaiting = false;  ///< the entry in front has ended; the queue head counts its delay
        double headWaited = 0;
    };
    bool Bind();
    Track* TrackAt(int track, bool create);
    std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
    void AdvanceTrack(size_t ti, double seconds);
    /// Plays `seconds` (component time) of an entry, firing its events and completions. False when a
    /// callback replaced the entry or destroyed the component.
    /// With `stopAtPassEnd`, `seconds` must reach exactly the end of the pass in progress, and the
    /// next pass's start events are left for a later advance (the entry may end there).
    bool AdvanceEntry(size_t ti, const std::shared_ptr<TrackEntry>& e, double seconds,
                      bool stopAtPassEnd = false);
    void StartHead(size_t ti);
    void ApplyPose();

    std::shared_ptr<const SkeletonData> bound_;
    std::vector<Track> tracks_;
    std::string skin_;
    GameObject* visual_ = nullptr;
    SpriteRenderer* visualRenderer_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace eng
