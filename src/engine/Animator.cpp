// Animator playback (curve sampling, events across loop wraps, rest pose) and controller loading.
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace eng {

namespace {

// Time tolerance: a frame whose accumulated time falls this short of an event still reaches it,
// so sums of float frame steps land on round event times.
constexpr double kEps = 1e-5;
// A runaway speed on a tiny looping state must not stall the frame firing thousands of events.
constexpr int kMaxLoopsPerFrame = 256;

// Reports a broken field by throwing, with the path to the field in front of the message.
// ParseAnimatorControllers catches this per controller, so one bad field costs its whole
// controller but not its neighbours. Being noreturn, it lets the callers below go on without a
// return after a failed check.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// One JSON object with a fixed set of known keys ('_' keys are comments).
class Reader {
  public:
    // Rejects a misspelt field at once instead of letting it pass silently as a default. Only a
    // reference to obj is kept, so the JSON value must outlive the Reader.
    Reader(const Json& obj, std::string where, std::initializer_list<const char*> known)
        : obj_(obj), where_(std::move(where)) {
        if (!obj_.is_object()) Fail(where_, "must be an object");
        for (auto it = obj_.begin(); it != obj_.end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '_') continue;
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                Fail(where_, "unknown field '" + key + "'");
        }
    }
    // Null means the key is absent. A key written with a JSON null counts as present, so it fails
    // the type check of the getter instead of giving the default.
    const Json* Find(const char* key) const {
        const auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }
    std::string At(const std::string& key) const { return where_ + "." + key; }
    float Number(const char* key, float def) const {
        const Json* v = Find(key);
        if (!v) return def;
        if (!v->is_number()) Fail(At(key), "must be a number");
        const double x = v->get<double>();
        if (!std::isfinite(x)) Fail(At(key), "must be finite");
        return static_cast<float>(x);
    }
    bool Bool(const char* key, bool def) const {
        const Json* v = Find(key);
        if (!v) return def;
        if (!v->is_boolean()) Fail(At(key), "must be true or false");
        return v->get<bool>();
    }
    // An optional string that is absent reads as empty, the same as one written as "". A required
    // one may still be empty, so callers that need text check for that themselves.
    std::string String(const char* key, bool required) const {
        const Json* v = Find(key);
        if (!v) {
            if (required) Fail(At(key), "is missing");
            return {};
        }
        if (!v->is_string()) Fail(At(key), "must be a string");
        return v->get<std::string>();
    }
    // An absent array reads as empty. The empty one is static because the function returns a
    // reference, which must stay valid after the call.
    const Json& Array(const char* key) const {
        static const Json kEmpty = Json::array();
        const Json* v = Find(key);
        if (!v) return kEmpty;
        if (!v->is_array()) Fail(At(key), "must be an array");
        return *v;
    }

  private:
    const Json& obj_;
    std::string where_;
};

// Takes the state's length because key times are seconds within that state, not fractions of it.
AnimCurve ParseCurve(const Json& j, const std::string& where, float length) {
    const Reader r(j, where, {"property", "keys"});
    AnimCurve c;
    c.property = r.String("property", true);
    if (!IsAnimProperty(c.property)) Fail(r.At("property"), "unknown property '" + c.property + "'");
    const Json& keys = r.Array("keys");
    if (keys.empty()) Fail(r.At("keys"), "needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        const std::string at = r.At("keys") + "[" + std::to_string(i) + "]";
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            Fail(at, "must be [time, value]");
        const double t = k[0].get<double>(), v = k[1].get<double>();
        if (!std::isfinite(t) || !std::isfinite(v)) Fail(at, "must be finite");
        // The tolerance is needed because length is a float and t a double: a length of 0.7 is
        // stored as about 0.69999999, so a key written at 0.7 would otherwise be refused.
        if (t < 0 || t > length + kEps) Fail(at, "time must lie within the state's length");
        c.keys.emplace_back(static_cast<float>(t), static_cast<float>(v));
    }
    // Stable: two keys at one time make a step.
    std::stable_sort(c.keys.begin(), c.keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return c;
}

// The name is read first so that later messages can quote it, and the length before the curves and
// events, whose times are checked against it.
AnimState ParseState(const Json& j, const std::string& where) {
    const Reader r(j, where, {"name", "length", "loop", "curves", "events"});
    AnimState s;
    s.name = r.String("name", true);
    if (s.name.empty()) Fail(r.At("name"), "must not be empty");
    const std::string at = where + " '" + s.name + "'";
    s.length = r.Number("length", s.length);
    // Playback relies on this: the length is a divisor in NormalizedTime and Advance and the
    // modulus in Sample.
    if (s.length <= 0) Fail(at + ".length", "must be above 0");
    s.loop = r.Bool("loop", false);
    const Json& curves = r.Array("curves");
    for (size_t i = 0; i < curves.size(); ++i)
        s.curves.push_back(ParseCurve(curves[i], at + ".curves[" + std::to_string(i) + "]", s.length));
    const Json& events = r.Array("events");
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string eat = at + ".events[" + std::to_string(i) + "]";
        const Reader e(events[i], eat, {"time", "handler"});
        AnimEvent ev;
        ev.time = e.Number("time", 0);
        ev.handler = e.String("handler", true);
        if (ev.handler.empty()) Fail(e.At("handler"), "must not be empty");
        if (ev.time < 0 || ev.time > s.length + kEps)
            Fail(e.At("time"), "must lie within the state's length");
        s.events.push_back(std::move(ev));
    }
    // Events at the same time keep their file order, which is also the order their handlers run
    // in.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    return s;
}

AnimatorController ParseController(const std::string& name, const Json& j) {
    const std::string where = "controller '" + name + "'";
    const Reader r(j, where, {"defaultState", "states"});
    AnimatorController c;
    c.name = name;
    c.defaultState = r.String("defaultState", false);
    const Json& states = r.Array("states");
    if (states.empty()) Fail(r.At("states"), "needs at least one state");
    // FindState returns the first match, so a second state with the same name could never be
    // played.
    std::set<std::string> seen;
    for (size_t i = 0; i < states.size(); ++i) {
        AnimState s = ParseState(states[i], "state[" + std::to_string(i) + "]");
        if (!seen.insert(s.name).second) Fail("state '" + s.name + "'", "is defined twice");
        c.states.push_back(std::move(s));
    }
    // Leaving defaultState out is allowed, and DefaultState then picks the first state. A name
    // that matches nothing is an error here instead of a silent fallback.
    if (!c.defaultState.empty() && !c.FindState(c.defaultState))
        Fail(r.At("defaultState"), "names no state ('" + c.defaultState + "')");
    return c;
}

// These values must agree with the kPosX to kAlpha masks that RestoreRest and Sample test against
// written_. "scale" sets both axis bits because it drives x and y together. 0 means unknown, which
// is what IsAnimProperty tests for.
uint8_t PropertyBits(const std::string& p) {
    if (p == "posX") return 1;
    if (p == "posY") return 2;
    if (p == "scale") return 4 | 8;
    if (p == "scaleX") return 4;
    if (p == "scaleY") return 8;
    if (p == "rotation") return 16;
    if (p == "alpha") return 32;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- data

float AnimCurve::Evaluate(float time) const {
    // Outside the keys the end values are held, with no extrapolation. These two returns also
    // guarantee that the search below finds a key after time and has one before it.
    if (keys.empty()) return 0;
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    // First key strictly after `time`; the one before it starts the segment.
    const auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const std::pair<float, float>& k) { return t < k.first; });
    // With keys (0, 0), (0.5, 1), (0.5, 3), (1, 3), a time just under 0.5 lies between the first
    // two and nears 1. At exactly 0.5 the search passes both middle keys, so lo is the second of
    // them and the value jumps to 3.
    const auto lo = hi - 1;
    const float span = hi->first - lo->first;
    if (span <= 0) return hi->second;
    return Lerp(lo->second, hi->second, (time - lo->first) / span);
}

// The pointer leads into states, so it is valid only while the controller lives and its states
// vector is not changed.
const AnimState* AnimatorController::FindState(const std::string& stateName) const {
    for (const AnimState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimState* AnimatorController::DefaultState() const {
    if (const AnimState* s = FindState(defaultState)) return s;
    return states.empty() ? nullptr : &states.front();
}

bool IsAnimProperty(const std::string& property) {
    return PropertyBits(property) != 0;
}

// Never fails as a whole: each problem is logged and the controllers that did parse are returned.
// A document without a "controllers" section gives an empty map without a log line.
AnimatorControllerMap ParseAnimatorControllers(const Json& doc, const std::string& source) {
    AnimatorControllerMap out;
    if (!doc.is_object()) {
        Log::Error(source + ": an animation document must be a JSON object");
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // "skeletons" is accepted without a warning but not read here.
        if (key != "controllers" && key != "skeletons" && (key.empty() || key[0] != '_'))
            Log::Warning(source + ": unknown section '" + key + "' ignored");
    }
    const auto section = doc.find("controllers");
    if (section == doc.end()) return out;
    if (!section->is_object()) {
        Log::Error(source + ": \"controllers\" must be an object of named controllers");
        return out;
    }
    for (auto it = section->begin(); it != section->end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;
        try {
            // The right side is evaluated before out[...] creates an entry, so a controller that
            // throws leaves no null pointer behind in the map.
            out[it.key()] = std::make_shared<const AnimatorController>(ParseController(it.key(), it.value()));
        } catch (const std::exception& e) {
            Log::Warning(source + ": animator controller '" + it.key() + "' skipped: " + e.what());
        }
    }
    return out;
}

AnimatorControllerMap LoadAnimatorControllers(const std::string& path) {
    const auto doc = ReadJsonFile(path, "animation file");
    if (!doc) return {};
    return ParseAnimatorControllers(*doc, path);
}

// ---------------------------------------------------------------- playback

void Animator::Bind() {
    // Play and LateUpdate call this first, so assigning the public controller member takes effect
    // at the next of either call. Until then bound_ keeps the old controller alive, and state_
    // still points into it.
    if (bound_ == controller) return;
    // A new controller: whatever the old one animated goes back to rest first.
    RestoreRest();
    bound_ = controller;
    // state_ pointed into the controller just released, so it must not survive the change.
    // written_ is cleared only now because RestoreRest above still needed the old bits.
    state_ = nullptr;
    written_ = 0;
    if (!bound_) return;
    // Collects the properties of all states, not just the playing one. When a state without a posX
    // curve follows one that has it, Sample still writes posX and so returns it to rest.
    for (const AnimState& s : bound_->states)
        for (const AnimCurve& c : s.curves) written_ |= PropertyBits(c.property);
}

// Sets the clock only; the pose changes at the next Sample. A start time that is negative or not
// finite becomes 0, and a state that does not loop is capped at its end. A looping one may start
// in a later pass: 2.25 on a 2 second state sets time_ to 4.5, and the events before that point
// are not fired.
void Animator::StartState(const AnimState* s, float normalizedTime) {
    float nt = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f;
    if (!s->loop) nt = std::min(nt, 1.f);
    state_ = s;
    time_ = static_cast<double>(nt) * s->length;
    // Lets the first Advance fire an event lying exactly on the start time, which its window would
    // otherwise leave out.
    includeStart_ = true;
    // Tells a running Advance that a handler has started a state, even if it is the same one
    // again.
    ++playSerial_;
}

// An unknown state leaves the current one running, with its time untouched.
void Animator::Play(const std::string& state, float normalizedTime) {
    Bind();
    const std::string who = gameObject() ? gameObject()->name : std::string("?");
    if (!bound_) {
        Log::Warning("animator on '" + who + "' has no controller to play '" + state + "'");
        return;
    }
    const AnimState* s = bound_->FindState(state);
    if (!s) {
        Log::Warning("animator on '" + who + "': controller '" + bound_->name + "' has no state '" + state +
                     "'; keeping '" + CurrentState() + "'");
        return;
    }
    StartState(s, normalizedTime);
}

void Animator::Play() {
    Bind();
    const AnimState* s = bound_ ? bound_->DefaultState() : nullptr;
    if (!s) {
        Log::Warning("animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "' has no default state to play");
        return;
    }
    StartState(s, 0);
}

// Empty also while a newly assigned controller has not been bound yet, since state_ then still
// belongs to the old one.
std::string Animator::CurrentState() const {
    return (state_ && bound_ == controller) ? state_->name : std::string();
}

// Keeps counting passes for a looping state, so 2.5 means halfway through the third pass;
// otherwise it stops at 1.
float Animator::NormalizedTime() const {
    if (!state_ || bound_ != controller) return 0;
    const double n = time_ / state_->length;
    return static_cast<float>(state_->loop ? n : std::min(n, 1.0));
}

// Asks controller rather than bound_, so the answer is right even before the first Bind.
bool Animator::HasState(const std::string& state) const {
    return controller && controller->FindState(state);
}

// The order within a frame is fixed: bind, start the default state if none is playing, capture the
// rest pose, advance the time and fire events, then write the pose. Events therefore run before
// this frame's pose is applied.
void Animator::LateUpdate() {
    Bind();
    if (!bound_) return;
    if (!state_) {
        const AnimState* s = bound_->DefaultState();
        if (!s) return;
        StartState(s, 0);
    }
    // Must happen before Sample first writes, or an animated pose would be taken for the rest
    // pose.
    if (!hasRest_) CaptureRest();
    const Time& t = world().time;
    // A negative speed counts as 0, so states never run backwards. At 0 the time stands still but
    // the pose is still written every frame.
    const double dt = static_cast<double>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) *
                      static_cast<double>(std::max(0.f, speed));
    // A handler may destroy this animator during Advance. The local weak_ptr can be tested
    // afterwards without touching any member. state_ may also have become null, as OnDisable
    // clears it.
    const std::weak_ptr<int> alive = alive_;
    Advance(dt);
    if (alive.expired() || !state_) return;
    Sample();
}

void Animator::Advance(double dt) {
    const AnimState* s = state_;
    const double len = s->length;
    const double a = time_;
    double b = a + dt;
    // At the end of a state that does not loop, later frames have a and b both equal to len, so an
    // event at the very end does not fire again.
    if (!s->loop) b = std::min(b, len);
    time_ = b;
    const bool inclusive = includeStart_;
    // Cleared before any handler runs, because a handler that calls Play sets it again for the
    // next frame.
    includeStart_ = false;
    if (s->events.empty()) return;

    // Events of loop pass k sit at k * length + time; list the ones this frame's window reaches, in order.
    struct Due {
        double at;
        const AnimEvent* ev;
    };
    std::vector<Due> due;
    // The window leaves out its start and includes its end, both shifted by kEps, so neighbouring
    // frames neither skip nor repeat an event. With an event at 0.5 and a frame ending at
    // 0.499995, it fires now; the next frame starts at 0.499995 and leaves it out.
    const auto reached = [&](double at) {
        return (inclusive ? at >= a - kEps : at > a + kEps) && at <= b + kEps;
    };
    int firstPass = 0, lastPass = 0;
    if (s->loop) {
        // With length 1 and a window from 0.9 to 2.1, passes 0 to 2 are searched: an event at 0
        // fires at 1 and 2, and one at 0.25 fires at 1.25 only. Subtracting kEps keeps the
        // previous pass in the search when a sits on a boundary, for events at the state's end.
        // Events past the loop cap are dropped, since time_ has already moved on.
        firstPass = std::max(0, static_cast<int>(std::floor((a - kEps) / len)));
        lastPass = std::min(firstPass + kMaxLoopsPerFrame, static_cast<int>(std::floor((b + kEps) / len)));
    }
    for (int k = firstPass; k <= lastPass; ++k)
        for (const AnimEvent& ev : s->events) {
            const double at = k * len + ev.time;
            if (reached(at)) due.push_back({at, &ev});
        }
    // With length 1, an event at 1 in pass 0 and one at 0 in pass 1 both fall on 1. The stable
    // sort keeps the ending pass's event first.
    std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) { return x.at < y.at; });

    const std::weak_ptr<int> alive = alive_;
    const uint64_t serial = playSerial_;
    GameObject* go = gameObject();
    for (const Due& d : due) {
        // Copy: the handler may swap the controller and free the event it came from.
        const std::string handler = d.ev->handler;
        // Holds the controller through the call, so the comparison below cannot be fooled by a new
        // controller created at a freed address.
        const std::shared_ptr<const AnimatorController> keep = bound_;
        go->SendMessage(handler);
        // A handler that destroyed the animator or played another state ends this frame's events.
        if (alive.expired() || playSerial_ != serial || bound_ != keep) return;
    }
}

// The sprite wins when the object has both components. Null means there is nothing to fade, and
// the callers then skip alpha.
float* Animator::AlphaTarget() const {
    if (auto* s = gameObject()->GetComponent<SpriteRenderer>()) return &s->color.a;
    if (auto* i = gameObject()->GetComponent<Image>()) return &i->color.a;
    return nullptr;
}

void Animator::CaptureRest() {
    GameObject* go = gameObject();
    restPos_ = go->localPosition;
    restScale_ = go->localScale;
    restRot_ = go->localRotation;
    if (const float* a = AlphaTarget()) restAlpha_ = *a;
    hasRest_ = true;
}

// Writes back only the properties the bound controller animates, so changes other code made to the
// rest survive. Clearing hasRest_ makes the next LateUpdate capture a fresh rest pose.
void Animator::RestoreRest() {
    if (!hasRest_ || !gameObject()) return;
    hasRest_ = false;
    GameObject* go = gameObject();
    if (written_ & kPosX) go->localPosition.x = restPos_.x;
    if (written_ & kPosY) go->localPosition.y = restPos_.y;
    if (written_ & kScaleX) go->localScale.x = restScale_.x;
    if (written_ & kScaleY) go->localScale.y = restScale_.y;
    if (written_ & kRotation) go->localRotation = restRot_;
    if (written_ & kAlpha)
        if (float* a = AlphaTarget()) *a = restAlpha_;
}

void Animator::Sample() {
    const AnimState* s = state_;
    const double len = s->length;
    // Time 2.5 in a looping state of length 1 samples at 0.5, while a state that does not loop
    // holds its last pose.
    const float t = static_cast<float>(s->loop ? std::fmod(time_, len) : std::min(time_, len));
    // Neutral values for properties this state has no curve for: 0 for offsets, 1 for factors, and
    // the rest value for alpha, which is absolute rather than relative.
    float posX = 0, posY = 0, scale = 1, scaleX = 1, scaleY = 1, rot = 0, alpha = restAlpha_;
    for (const AnimCurve& c : s->curves) {
        const float v = c.Evaluate(t);
        const std::string& p = c.property;
        if (p == "posX")
            posX = v;
        else if (p == "posY")
            posY = v;
        else if (p == "scale")
            scale = v;
        else if (p == "scaleX")
            scaleX = v;
        else if (p == "scaleY")
            scaleY = v;
        else if (p == "rotation")
            rot = v;
        else if (p == "alpha")
            alpha = v;
    }
    GameObject* go = gameObject();
    // Each value is built from the rest pose and not from the current one, so nothing accumulates
    // over frames. With a rest scale of 2, scale 1.5 and scaleX 0.5, x becomes 1.5. Whatever other
    // code writes to an animated property is overwritten here.
    if (written_ & kPosX) go->localPosition.x = restPos_.x + posX;
    if (written_ & kPosY) go->localPosition.y = restPos_.y + posY;
    if (written_ & kScaleX) go->localScale.x = restScale_.x * scale * scaleX;
    if (written_ & kScaleY) go->localScale.y = restScale_.y * scale * scaleY;
    if (written_ & kRotation) go->localRotation = restRot_ + rot;
    if (written_ & kAlpha)
        if (float* a = AlphaTarget()) *a = alpha;
}

// Dropping the state means that, once enabled again, the animator starts the default state from 0
// unless Play is called first.
void Animator::OnDisable() {
    RestoreRest();
    state_ = nullptr;
}

}  // namespace eng
