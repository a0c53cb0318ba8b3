// Skeletal-style animation: motion sampling, track queues with delays, events and completions, data loading.
#include "engine/SkeletonAnim.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/World.h"

namespace eng {

namespace {

// Same tolerance as the animator: float frame steps summed up still land on round times.
constexpr double kEps = 1e-5;
// Bounds the loop passes an entry reports in one step: a 0.001 s loop advanced by 1 s would
// otherwise queue about 1000 completions. Passes beyond the bound fire nothing, though trackTime
// still moves the full amount.
constexpr int kMaxLoopsPerFrame = 256;
// Tracks are small numbers chosen by hand; a wild index is a bug, not a reason to allocate.
constexpr int kMaxTracks = 32;
constexpr float kTwoPi = 6.28318530717958f;

// Carries a parse error up to ParseSkeletonData, which catches it per skeleton: one bad field
// costs that skeleton, not the document.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Refuses unknown fields so that a misspelt one is reported instead of quietly leaving the default
// in place. Keys that begin with an underscore are let through and ignored.
void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known) {
    if (!obj.is_object()) Fail(where, "must be an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') continue;
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            Fail(where, "unknown field '" + key + "'");
    }
}

// Only a missing field gets the default; one that is present with another type, null included, is
// an error.
float Number(const Json& obj, const char* key, float def, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_number()) Fail(where + "." + key, "must be a number");
    const double x = it->get<double>();
    if (!std::isfinite(x)) Fail(where + "." + key, "must be finite");
    return static_cast<float>(x);
}

std::string String(const Json& obj, const char* key, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) Fail(where + "." + key, "is missing");
    if (!it->is_string() || it->get<std::string>().empty())
        Fail(where + "." + key, "must be a non-empty string");
    return it->get<std::string>();
}

MotionType ParseMotionType(const std::string& s, const std::string& where) {
    static const std::pair<const char*, MotionType> kTypes[] = {
        {"bob", MotionType::Bob},     {"squash", MotionType::Squash}, {"blink", MotionType::Blink},
        {"shake", MotionType::Shake}, {"pop", MotionType::Pop},       {"spin", MotionType::Spin},
        {"fade", MotionType::Fade}};
    for (const auto& [name, type] : kTypes)
        if (s == name) return type;
    Fail(where, "unknown motion type '" + s + "'");
}

// The duration is read first because motion windows and event times are checked against it.
SkeletonAnimation ParseAnimation(const std::string& name, const Json& j, const std::string& where) {
    CheckKeys(j, where, {"duration", "motions", "events"});
    SkeletonAnimation a;
    a.name = name;
    a.duration = Number(j, "duration", a.duration, where);
    // AdvanceTrack divides by the duration and ApplyPose takes a remainder by it, so zero must not
    // get through.
    if (a.duration <= 0) Fail(where + ".duration", "must be above 0");
    if (const auto m = j.find("motions"); m != j.end()) {
        if (!m->is_array()) Fail(where + ".motions", "must be an array");
        for (size_t i = 0; i < m->size(); ++i) {
            const Json& mj = (*m)[i];
            const std::string at = where + ".motions[" + std::to_string(i) + "]";
            CheckKeys(mj, at, {"type", "amplitude", "frequency", "start", "end"});
            Motion mo;
            mo.type = ParseMotionType(String(mj, "type", at), at + ".type");
            mo.amplitude = Number(mj, "amplitude", mo.amplitude, at);
            mo.frequency = Number(mj, "frequency", mo.frequency, at);
            mo.start = Number(mj, "start", mo.start, at);
            mo.end = Number(mj, "end", mo.end, at);
            // With a duration of 2, a start of 2 is refused because no time would be left for the
            // window.
            if (mo.start < 0 || mo.start >= a.duration) Fail(at + ".start", "must lie within the duration");
            // Any negative end means the end of the animation. An end past the duration is
            // accepted here and cut back by Window.
            if (mo.end >= 0 && mo.end <= mo.start) Fail(at + ".end", "must come after start (or be -1)");
            a.motions.push_back(mo);
        }
    }
    if (const auto e = j.find("events"); e != j.end()) {
        if (!e->is_array()) Fail(where + ".events", "must be an array");
        for (size_t i = 0; i < e->size(); ++i) {
            const Json& ej = (*e)[i];
            const std::string at = where + ".events[" + std::to_string(i) + "]";
            CheckKeys(ej, at, {"time", "name"});
            AnimEvent ev;
            ev.time = Number(ej, "time", 0, at);
            ev.handler = String(ej, "name", at);
            // Unlike a motion's start, an event may sit exactly on the end; the tolerance forgives
            // float rounding there.
            if (ev.time < 0 || ev.time > a.duration + kEps)
                Fail(at + ".time", "must lie within the duration");
            a.events.push_back(std::move(ev));
        }
        // Stable, so events that share a time keep their document order, which the sort in
        // AdvanceEntry preserves too.
        std::stable_sort(a.events.begin(), a.events.end(),
                         [](const AnimEvent& x, const AnimEvent& y) { return x.time < y.time; });
    }
    return a;
}

SkeletonData ParseSkeleton(const std::string& name, const Json& j) {
    const std::string where = "skeleton '" + name + "'";
    CheckKeys(j, where, {"skins", "animations"});
    SkeletonData d;
    d.name = name;
    const auto skins = j.find("skins");
    if (skins == j.end() || !skins->is_object() || skins->empty())
        Fail(where + ".skins", "must be an object of skin -> sprite with at least one skin");
    for (auto it = skins->begin(); it != skins->end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(where + ".skins." + it.key(), "must be a sprite name");
        d.skins[it.key()] = it->get<std::string>();
    }
    // The earlier empty() test is not enough: an object holding only underscore keys passes it and
    // still yields no skin.
    if (d.skins.empty()) Fail(where + ".skins", "has no skin");
    const auto anims = j.find("animations");
    if (anims != j.end()) {
        if (!anims->is_object()) Fail(where + ".animations", "must be an object of named animations");
        for (auto it = anims->begin(); it != anims->end(); ++it) {
            if (!it.key().empty() && it.key()[0] == '_') continue;
            d.animations[it.key()] =
                ParseAnimation(it.key(), it.value(), where + " animation '" + it.key() + "'");
        }
    }
    return d;
}

// Start of a motion's window and its length in the animation.
void Window(const Motion& m, float duration, float& start, float& length) {
    start = m.start;
    // Start 0.5 with end -1 in a 2 s animation gives a length of 1.5.
    const float end = m.end < 0 ? duration : std::min(m.end, duration);
    // The floor keeps the division by length in SampleSkeletonAnimation away from zero.
    length = std::max(end - start, 1e-6f);
}

}  // namespace

// ---------------------------------------------------------------- data and sampling

const SkeletonAnimation* SkeletonData::FindAnimation(const std::string& animName) const {
    const auto it = animations.find(animName);
    // The pointer leads into this object's map, so it is good only while the SkeletonData lives.
    return it == animations.end() ? nullptr : &it->second;
}

std::string SkeletonData::DefaultSkin() const {
    if (skins.count("default")) return "default";
    return skins.empty() ? std::string() : skins.begin()->first;
}

// Offsets and rotations add up while scales and alphas multiply, so two half-faded motions give an
// alpha of 0.25.
void MotionPose::Combine(const MotionPose& o) {
    offset = offset + o.offset;
    scale = {scale.x * o.scale.x, scale.y * o.scale.y};
    rotation += o.rotation;
    alpha *= o.alpha;
}

// Depends on nothing but its arguments, so any time can be sampled in any order. Each motion fills
// a pose of its own, which is then combined into the result.
MotionPose SampleSkeletonAnimation(const SkeletonAnimation& anim, float time) {
    MotionPose pose;
    const float t = std::clamp(time, 0.f, anim.duration);
    for (const Motion& m : anim.motions) {
        float start = 0, length = 1;
        Window(m, anim.duration, start, length);
        const float tau = t - start;
        const bool inside = tau >= 0 && tau <= length;
        const float u = Clamp01(tau / length);
        const float a = m.amplitude, f = m.frequency;
        MotionPose p;
        if (m.type == MotionType::Fade) {
            // Holds its first value before the window and its last after it.
            p.alpha = Clamp01(a >= 0 ? 1 - a * u : 1 + a * (1 - u));
            pose.Combine(p);
            continue;
        }
        // Motions other than a fade contribute nothing outside their window, so a spin falls back
        // to no rotation once it ends.
        if (!inside) continue;
        // Starts from 0 at the window's start; with f = 2 the first peak comes at tau = 0.125.
        const float wave = std::sin(kTwoPi * f * tau);
        switch (m.type) {
            case MotionType::Bob:
                p.offset.y = a * wave;
                break;
            case MotionType::Squash:
                // The axes move against each other: amplitude 0.1 gives 1.1 by 0.9 at the peak.
                p.scale = {1 + a * wave, 1 - a * wave};
                break;
            case MotionType::Blink: {
                // The fractional part of the cycle, dimmed in its second half: f = 2 and tau = 0.3
                // give 0.6, so dimmed. Without a positive frequency the phase stays 0 and nothing
                // blinks.
                const float phase = f > 0 ? tau * f - std::floor(tau * f) : 0.f;
                if (phase >= 0.5f) p.alpha = Clamp01(1 - a);
                break;
            }
            case MotionType::Shake: {
                const float fade = 1 - u;
                // Both axes die away to 0 by the window's end. The vertical one runs 1.5 times as
                // fast at half the amplitude, so the path does not simply retrace a line.
                p.offset = {a * wave * fade, 0.5f * a * std::cos(kTwoPi * 1.5f * f * tau) * fade};
                break;
            }
            case MotionType::Pop: {
                // Half a sine over the window: amplitude 0.2 swells to 1.2 in the middle and is
                // back at 1 by the end.
                const float s = 1 + a * std::sin(3.14159265f * u);
                p.scale = {s, s};
                break;
            }
            case MotionType::Spin:
                // Frequency counts turns per second here: 0.5 for one second is 180 degrees.
                p.rotation = 360.f * f * tau;
                break;
            case MotionType::Fade:
                break;
        }
        pose.Combine(p);
    }
    return pose;
}

SkeletonDataMap ParseSkeletonData(const Json& doc, const std::string& source) {
    SkeletonDataMap out;
    if (!doc.is_object()) {
        Log::Error(source + ": an animation document must be a JSON object");
        return out;
    }
    const auto section = doc.find("skeletons");
    // A document without the section is valid and gives an empty map with no log line.
    if (section == doc.end()) return out;
    if (!section->is_object()) {
        Log::Error(source + ": \"skeletons\" must be an object of named skeletons");
        return out;
    }
    for (auto it = section->begin(); it != section->end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;
        try {
            // The right side of an assignment is evaluated first, so a skeleton that throws leaves
            // no null entry in the map.
            out[it.key()] = std::make_shared<const SkeletonData>(ParseSkeleton(it.key(), it.value()));
        } catch (const std::exception& e) {
            Log::Warning(source + ": skeleton '" + it.key() + "' skipped: " + e.what());
        }
    }
    return out;
}

SkeletonDataMap LoadSkeletonData(const std::string& path) {
    const auto doc = ReadJsonFile(path, "animation file");
    // ReadJsonFile has already logged the reason.
    if (!doc) return {};
    return ParseSkeletonData(*doc, path);
}

// ---------------------------------------------------------------- component

void SkeletonAnim::Awake() {
    // Creates the child even when no skeleton has been assigned yet.
    Visual();
    Bind();
}

// The pose is written to a child, which leaves the transform of the component's own object to game
// code. The child is created on demand, and again if it is no longer among the object's children.
GameObject* SkeletonAnim::Visual() {
    GameObject* go = gameObject();
    if (!go) return nullptr;
    const auto& kids = go->children();
    // Only compares addresses and does not look inside visual_, which may have been destroyed
    // since the last call.
    if (visual_ && std::find(kids.begin(), kids.end(), visual_) != kids.end()) return visual_;
    visual_ = world().CreateObject("visual", go);
    visualRenderer_ = visual_->AddComponent<SpriteRenderer>();
    // A rebuilt child has to be given the current skin again, as Bind sets the sprite only when
    // the skeleton changes.
    if (bound_) {
        const auto it = bound_->skins.find(skin_);
        if (it != bound_->skins.end()) visualRenderer_->sprite = it->second;
    }
    return visual_;
}

SpriteRenderer* SkeletonAnim::renderer() {
    Bind();
    Visual();
    return visualRenderer_;
}

// Picks up a newly assigned `skeleton` by comparing it with the one in use, so callers run this
// before relying on bound_. Changing the data empties every track, which also ends the entries
// that SetAnimation and AddAnimation returned, unless something else holds them.
bool SkeletonAnim::Bind() {
    if (bound_ != skeleton) {
        // Entries point into the old data: they go with it.
        for (Track& t : tracks_) t = Track{};
        bound_ = skeleton;
        // A skin name that the new data also has is kept; otherwise its default takes over.
        if (bound_ && !bound_->skins.count(skin_)) skin_ = bound_->DefaultSkin();
        if (bound_ && Visual()) {
            const auto it = bound_->skins.find(skin_);
            visualRenderer_->sprite = it != bound_->skins.end() ? it->second : std::string();
        }
    }
    return bound_ != nullptr;
}

// Growing tracks_ may move its elements, so a Track pointer or reference must not be kept across a
// call that can create one.
SkeletonAnim::Track* SkeletonAnim::TrackAt(int track, bool create) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warning("skeleton animation: track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    const size_t i = static_cast<size_t>(track);
    if (i >= tracks_.size()) {
        if (!create) return nullptr;
        tracks_.resize(i + 1);
    }
    return &tracks_[i];
}

// Checks everything before a track is touched, so a failed SetAnimation or AddAnimation leaves
// what is playing as it was.
std::shared_ptr<TrackEntry> SkeletonAnim::MakeEntry(int track, const std::string& name, bool loop) {
    const std::string who = gameObject() ? gameObject()->name : std::string("?");
    if (!Bind()) {
        Log::Warning("skeleton animation on '" + who + "' has no skeleton to play '" + name + "'");
        return nullptr;
    }
    const SkeletonAnimation* anim = bound_->FindAnimation(name);
    if (!anim) {
        Log::Warning("skeleton '" + bound_->name + "' on '" + who + "' has no animation '" + name + "'");
        return nullptr;
    }
    // Because the range is checked here, TrackAt(track, true) cannot return null to the callers
    // that go on to use its result.
    if (track < 0 || track >= kMaxTracks) {
        Log::Warning("skeleton animation on '" + who + "': track " + std::to_string(track) +
                     " is out of range");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->trackIndex = track;
    e->animation = name;
    e->loop = loop;
    e->duration = anim->duration;
    // A raw pointer into bound_, which is why Bind drops the entries when the data changes.
    e->anim_ = anim;
    return e;
}

// Replaces the current entry at once and empties the queue; the replaced entry gets no completion
// call. The returned pointer is owned by the track and lasts only while the track, or another
// holder, keeps the entry.
TrackEntry* SkeletonAnim::SetAnimation(int track, const std::string& name, bool loop) {
    auto e = MakeEntry(track, name, loop);
    if (!e) return nullptr;
    Track* t = TrackAt(track, true);
    t->current = e;
    t->queue.clear();
    t->headWaiting = false;
    t->headWaited = 0;
    return e.get();
}

// The delay counts from the end of the entry in front: behind a 1 s animation that does not loop,
// a delay of 0.5 starts this one at 1.5 s.
TrackEntry* SkeletonAnim::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    auto e = MakeEntry(track, name, loop);
    if (!e) return nullptr;
    // Negative and non-finite delays become 0, so entries do not overlap and the queue cannot wait
    // forever on one.
    e->delay = std::isfinite(delay) ? std::max(0.f, delay) : 0.f;
    Track* t = TrackAt(track, true);
    if (t->queue.empty()) {
        // Nothing in front: the delay counts from now. Behind a finished entry, the advance finds
        // its end has passed and starts counting at once as well.
        t->headWaiting = !t->current;
        t->headWaited = 0;
    }
    t->queue.push_back(e);
    return e.get();
}

// An entry that has played to its end stays current until another replaces it or the track is
// cleared, so a result that is not null does not mean it is still moving.
TrackEntry* SkeletonAnim::GetCurrent(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].current.get();
}

// No completion is fired, and the slot stays so that other track numbers keep their meaning.
void SkeletonAnim::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    tracks_[static_cast<size_t>(track)] = Track{};
}

void SkeletonAnim::ClearTracks() {
    // Keep the slots: a callback running on a track may still index it.
    for (Track& t : tracks_) t = Track{};
}

void SkeletonAnim::SetSkin(const std::string& skin) {
    const std::string who = gameObject() ? gameObject()->name : std::string("?");
    if (!Bind()) {
        Log::Warning("skeleton animation on '" + who + "' has no skeleton for skin '" + skin + "'");
        return;
    }
    const auto it = bound_->skins.find(skin);
    if (it == bound_->skins.end()) {
        Log::Warning("skeleton '" + bound_->name + "' has no skin '" + skin + "'; keeping '" + skin_ + "'");
        return;
    }
    // Set before renderer() is called, since that may rebuild the child from skin_.
    skin_ = skin;
    if (SpriteRenderer* r = renderer()) r->sprite = it->second;
}

// Advances the tracks in index order and then writes the pose. The pose is applied even when no
// time has passed, so a colour changed during a pause still shows.
void SkeletonAnim::LateUpdate() {
    Bind();
    const Time& t = world().time;
    // A negative time scale counts as 0; playback does not run backwards.
    const double dt = static_cast<double>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) *
                      static_cast<double>(std::max(0.f, timeScale));
    // A callback may destroy this component. The weak pointer is a local, so it can still be asked
    // afterwards, when no member may be touched.
    const std::weak_ptr<int> alive = alive_;
    if (dt > 0)
        for (size_t i = 0; i < tracks_.size(); ++i) {
            AdvanceTrack(i, dt);
            if (alive.expired()) return;
        }
    ApplyPose();
}

// Needs a queue that is not empty. Setting inclusivePass_ to 0 lets events at time 0 fire on the
// entry's first advance.
void SkeletonAnim::StartHead(size_t ti) {
    Track& tr = tracks_[ti];
    tr.current = tr.queue.front();
    tr.queue.pop_front();
    tr.current->trackTime = 0;
    tr.current->inclusivePass_ = 0;
    tr.headWaiting = false;
    tr.headWaited = 0;
}

// Splits the frame's time over as many entries as it reaches. With 0.2 s to spend, a 1 s entry at
// 0.9 and a next entry delayed by 0.05: 0.1 finishes the first, 0.05 is the wait, and the next one
// starts and plays the remaining 0.05.
void SkeletonAnim::AdvanceTrack(size_t ti, double seconds) {
    double left = seconds;
    // Each pass either finishes the frame or moves the track on by one entry; the bound only
    // guards against zero-length waits chaining forever.
    for (int pass = 0; pass < 64 && ti < tracks_.size(); ++pass) {
        // Holding a share keeps the entry alive if a callback replaces it. The track itself is
        // indexed afresh each time because callbacks may resize tracks_.
        const std::shared_ptr<TrackEntry> cur = tracks_[ti].current;
        if (!tracks_[ti].queue.empty() && tracks_[ti].headWaiting) {
            const double need =
                std::max(0.0, static_cast<double>(tracks_[ti].queue.front()->delay) - tracks_[ti].headWaited);
            if (left + kEps < need) {
                tracks_[ti].headWaited += left;
                // The entry in front keeps playing, or looping, while the delay runs.
                if (cur) AdvanceEntry(ti, cur, left);
                return;
            }
            // With nothing left to wait, the entry in front hands over at once: the loop pass that
            // would start now (and its start events) never happens.
            if (cur && need > 0 && !AdvanceEntry(ti, cur, need)) return;
            // The callbacks just run may have emptied the queue, and StartHead needs a head.
            if (ti >= tracks_.size() || tracks_[ti].queue.empty()) return;
            left = std::max(0.0, left - need);
            StartHead(ti);
            continue;
        }
        if (!cur) return;
        if (!tracks_[ti].queue.empty()) {
            // The head waits for the end of the current entry (the loop pass in progress when looping).
            const double rate = std::max(0.f, cur->timeScale);
            // A frozen entry does not reach its end, so the queue waits; this also keeps the rate
            // from dividing by zero below.
            if (rate <= 0) return;
            const double d = cur->duration;
            // A 1 s loop at 2.3 ends its pass at 3. For an entry that does not loop and is already
            // past its end, the difference below is negative and the wait becomes 0.
            const double end = cur->loop ? (std::floor((cur->trackTime + kEps) / d) + 1) * d : d;
            // Turns track time into frame time: 0.7 left at half speed takes 1.4 s.
            const double need = std::max(0.0, (end - cur->trackTime) / rate);
            if (left + kEps >= need) {
                if (!AdvanceEntry(ti, cur, need, true)) return;
                left = std::max(0.0, left - need);
                tracks_[ti].headWaiting = true;
                tracks_[ti].headWaited = 0;
                continue;
            }
        }
        AdvanceEntry(ti, cur, left);
        return;
    }
}

// Moves the entry's time first, collects what falls due, then runs the callbacks. False means that
// a callback removed the entry from the track or destroyed the component, and the caller must stop
// at once without touching members.
bool SkeletonAnim::AdvanceEntry(size_t ti, const std::shared_ptr<TrackEntry>& e, double seconds,
                                bool stopAtPassEnd) {
    const double amount = std::max(0.0, seconds) * std::max(0.0, static_cast<double>(e->timeScale));
    const double d = e->duration;
    const double a = e->trackTime, b = a + amount;
    e->trackTime = b;
    const int inclusivePass = e->inclusivePass_;
    e->inclusivePass_ = -1;
    if (d <= 0) return true;

    // Pass k of a loop covers [k·d, (k+1)·d]: its events in time order, then its completion. At a
    // pass boundary the completion of one pass and the start events of the next share a time; the
    // pass index tells them apart.
    struct Due {
        double at;
        const AnimEvent* ev;  ///< null = completion
    };
    std::vector<Due> due;
    const auto reached = [&](double at, int pass) {
        if (at > b + kEps) return false;
        // Covers the time after a up to and including b, so something exactly on a frame boundary
        // fires once. The second part also admits items exactly at a, but only from the marked
        // pass on, which is how events at time 0 get their turn.
        return at > a + kEps || (inclusivePass >= 0 && pass >= inclusivePass && at >= a - kEps);
    };
    int firstPass = 0, lastPass = 0;
    if (e->loop) {
        // With d = 1, moving from 2.3 to 3.1 looks at passes 2 and 3: pass 2 completes at 3, and
        // events at the start of pass 3 fall at 3 as well.
        firstPass = std::max(0, static_cast<int>(std::floor((a - kEps) / d)));
        lastPass = std::min(firstPass + kMaxLoopsPerFrame, static_cast<int>(std::floor((b + kEps) / d)));
        if (stopAtPassEnd) {
            // Stopping at b = 3 with d = 1 gives pass 2 as the ending one, which keeps back the
            // start events of pass 3.
            const int ending = static_cast<int>(std::llround(b / d)) - 1;
            lastPass = std::min(lastPass, ending);
            // If the entry plays on while the next one waits out its delay, this lets the start
            // events held back here fire on the next advance.
            e->inclusivePass_ = ending + 1;
        }
    }
    for (int k = firstPass; k <= lastPass; ++k) {
        for (const AnimEvent& ev : e->anim_->events)
            if (reached(k * d + ev.time, k)) due.push_back({k * d + ev.time, &ev});
        // Without looping only pass 0 is looked at, so completion fires once, when the time first
        // reaches d.
        if (reached((k + 1) * d, k)) due.push_back({(k + 1) * d, nullptr});
    }
    if (due.empty()) return true;
    // Ties keep the order they were added in: an event on the end of a pass, then that completion,
    // then the start events of the next pass.
    std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) { return x.at < y.at; });

    const std::weak_ptr<int> alive = alive_;
    // Keeps the data alive even if a callback swaps the skeleton.
    const std::shared_ptr<const SkeletonData> keep = bound_;
    for (const Due& item : due) {
        if (item.ev) {
            const std::string name = item.ev->handler;
            if (e->onEvent) {
                // Called through a copy, because the callback may reassign onEvent or destroy its
                // owner, and with it the function being run.
                auto fn = e->onEvent;
                fn(*e, name);
                // Tested before the component's own callback is read; alive comes first because
                // tracks_ is a member too.
                if (alive.expired() || ti >= tracks_.size() || tracks_[ti].current != e) return false;
            }
            if (onEvent) {
                auto fn = onEvent;
                fn(*e, name);
            }
        } else {
            if (e->onComplete) {
                auto fn = e->onComplete;
                fn(*e);
                if (alive.expired() || ti >= tracks_.size() || tracks_[ti].current != e) return false;
            }
            if (onComplete) {
                auto fn = onComplete;
                fn(*e);
            }
        }
        if (alive.expired() || ti >= tracks_.size() || tracks_[ti].current != e) return false;
    }
    return true;
}

void SkeletonAnim::ApplyPose() {
    MotionPose pose;
    for (const Track& t : tracks_) {
        const TrackEntry* e = t.current.get();
        if (!e || !e->anim_) continue;
        const double d = e->duration;
        // A loop at 2.3 with a duration of 1 samples 0.3, while an entry that does not loop holds
        // its last moment.
        const double time = e->loop ? std::fmod(e->trackTime, d) : std::min(e->trackTime, d);
        pose.Combine(SampleSkeletonAnimation(*e->anim_, static_cast<float>(time)));
    }
    GameObject* v = Visual();
    if (!v) return;
    // Overwrites the child's local transform each time, so changes made to it from outside do not
    // last.
    v->localPosition = {pose.offset.x, pose.offset.y, 0};
    v->localScale = {pose.scale.x, pose.scale.y, 1};
    v->localRotation = pose.rotation;
    // Starts from the component's colour and not the renderer's, or a fade would multiply onto
    // itself frame after frame.
    Color c = color;
    c.a = Clamp01(c.a * pose.alpha);
    visualRenderer_->color = c;
}

}  // namespace eng
