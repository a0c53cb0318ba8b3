// The frame loop, object ownership, routines, timed calls, input dispatch, scenes and line casts.
#include "engine/World.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/TextMetrics.h"
#include "engine/UI.h"
#include "engine/WebClient.h"

namespace eng {
namespace {

// Removes the first match and keeps the order of the rest; a pointer that is not in the list is
// ignored, so callers need not check first.
template <class T>
void Unlink(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

}  // namespace

// These are defaulted here because World.h only forward-declares Storage, WebClient and other
// members' types, and a unique_ptr needs the complete type wherever it may delete its object.
WorldConfig::WorldConfig() = default;
WorldConfig::~WorldConfig() = default;
WorldConfig::WorldConfig(WorldConfig&&) noexcept = default;
WorldConfig& WorldConfig::operator=(WorldConfig&&) noexcept = default;

World::World(WorldConfig cfg) : cfg_(std::move(cfg)) {
    // Reads cfg_, not cfg, which has already been moved from.
    random.Seed(cfg_.seed);
    camera.screenWidth = cfg_.screenWidth;
    camera.screenHeight = cfg_.screenHeight;
}

World::~World() {
    inDestructor_ = true;
    tweens_.KillAll();
    // Children go with their roots; destroy newest roots first so late objects let go of early ones.
    auto roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(*it);
    routines_.clear();
    calls_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    // Ids start at 1 and are not reused. The object and its id go to the same index of objects_
    // and ids_, which ById relies on.
    objects_.push_back(std::make_unique<GameObject>(*this, name, ++nextId_));
    GameObject* g = objects_.back().get();
    g->slot_ = objects_.size() - 1;
    ids_.push_back(g->id_);
    if (parent) g->SetParent(parent);
    return g;
}

// The object stays live until FlushDestroyed finds its delay used up. The flush of the current
// frame already counts: with a delay of 0.05 and frames of 0.02 the remainder goes 0.03, 0.01,
// -0.01, and the object goes in the third flush.
void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    destroyQueue_.push_back({obj, obj->id_, delay});
}

GameObject* World::ById(uint64_t id) const {
    // Ids grow with creation, and so does the table: a binary search, holes included.
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    // lower_bound gives the first id not below the one sought, so the match must be checked. With
    // ids 2, 5, 9, asking for 5 gives slot 1, while asking for 6 lands on 9 and yields null.
    if (it == ids_.end() || *it != id) return nullptr;
    GameObject* g = objects_[static_cast<size_t>(it - ids_.begin())].get();
    // A hole gives null, and so does an object still being torn down, because destroyed_ is set
    // before its OnDestroy hooks run.
    return g && !g->destroyed_ ? g : nullptr;
}

// The object and its children are freed before this returns, so pointers to them must not be used
// afterwards.
void World::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    DestroyNow(obj);
}

// The steps depend on their order: hooks run while the object still has its components and parent,
// then everything holding a raw pointer to it lets go, and only then is it freed. The loop over
// children ends because each call takes its object out of the parent's list.
void World::DestroyNow(GameObject* obj) {
    // Children first, so each child still sees its parent while it shuts down.
    while (!obj->children_.empty()) DestroyNow(obj->children_.back());
    // Read before destroyed_ is set and the active state refreshed, since OnDisable is due only to
    // what was active until now.
    const bool wasActive = obj->activeInHierarchy();
    for (auto& c : obj->components_) {
        // enableNotified_ pairs the hooks: OnDisable follows only a delivered OnEnable, and
        // clearing the flag before the call keeps it from being delivered twice.
        if (wasActive && c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    // From here FindObject, FindById and AllObjects skip the object, so OnDestroy hooks cannot
    // find it again through them. StopRoutinesOf also reads this flag to spot a routine that is
    // destroying its own object.
    obj->destroyed_ = true;
    obj->RefreshActive();
    for (auto& c : obj->components_) {
        // A component that never had Awake gets no OnDestroy either.
        if (c->awoken_) c->OnDestroy();
        StopRoutinesOf(c.get());
        CancelTimedCalls(c.get(), nullptr);
    }
    tweens_.Kill(obj);
    pool_.Forget(obj);
    if (obj->uiStamp_ == layoutStamp_) layoutDirty_ = true;  // the list of laid-out rects holds it
    obj->RemoveFromParent();
    for (auto& c : obj->components_) Unregister(c.get());
    // A pending Destroy of it finds it gone by its id.
    objects_[obj->slot_].reset();
    // The slot stays as a null hole, so the slots stored in the other objects remain right.
    ++deadObjects_;
    // With 100 slots the tables are squeezed at the 83rd hole (166 > 164). The added 64 means
    // tables of 64 slots or fewer are never squeezed here.
    if (deadObjects_ * 2 > objects_.size() + 64) SqueezeTables();
}

// Closes the holes without changing the order, so ids_ stays ascending for the binary search. Ids
// 1, 3, 5 with holes between them move from slots 0, 2, 4 to 0, 1, 2. Only slots change: the
// objects keep their addresses, so pointers to them stay good.
void World::SqueezeTables() {
    if (deadObjects_ > 0) {
        size_t n = 0;
        for (auto& o : objects_)
            if (o) {
                o->slot_ = n;
                ids_[n] = o->id_;
                // Before the first hole this moves a pointer onto itself, which unique_ptr leaves
                // unchanged.
                objects_[n++] = std::move(o);
            }
        objects_.resize(n);
        ids_.resize(n);
        deadObjects_ = 0;
    }
    if (deadComponents_ > 0) {
        size_t n = 0;
        for (Component* c : components_)
            if (c) {
                c->slot_ = n;
                components_[n++] = c;
            }
        components_.resize(n);
        deadComponents_ = 0;
    }
}

GameObject* World::FindObject(const std::string& name, bool includeInactive) const {
    for (auto& o : objects_)
        if (o && !o->destroyed_ && o->name == name && (includeInactive || o->activeInHierarchy()))
            return o.get();
    return nullptr;
}

GameObject* World::FindById(uint64_t id) const {
    return ById(id);
}

// The result is a copy in creation order, so callers can destroy objects while walking it.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (o && !o->parent_) r.push_back(o.get());
    return r;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> r;
    r.reserve(objects_.size());
    for (auto& o : objects_)
        if (o && !o->destroyed_) r.push_back(o.get());
    return r;
}

// ---------------------------------------------------------------- components

void World::RegisterComponent(Component* c) {
    // The sequence number is the lasting key in the component lists and gives their creation
    // order; the slot changes whenever the tables are squeezed.
    c->seq_ = ++nextComponentSeq_;
    c->slot_ = components_.size();
    components_.push_back(c);
    if (detail::IsA<Canvas>(c)) {
        canvases_.Insert(c, c->seq_);
        layoutDirty_ = true;
    } else if (detail::IsA<RectTransform>(c)) {
        layoutDirty_ = true;
    } else if (detail::IsA<Collider2D>(c)) {
        colliders_.Insert(c, c->seq_);
    }
}

void World::Unregister(Component* c) {
    // The lists hold raw pointers, so each must drop the component before its object is freed.
    if (c->startQueued_) starting_.Remove(c->seq_);
    if (c->inUpdates_) updates_.Remove(c->seq_);
    if (c->inLateUpdates_) lateUpdates_.Remove(c->seq_);
    c->startQueued_ = c->inUpdates_ = c->inLateUpdates_ = false;
    if (detail::IsA<Canvas>(c)) {
        canvases_.Remove(c->seq_);
        layoutDirty_ = true;
    } else if (detail::IsA<Collider2D>(c)) {
        colliders_.Remove(c->seq_);
    }
    // The slot must still hold this very component, so that one hole is not counted twice.
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
        components_[c->slot_] = nullptr;
        ++deadComponents_;
    }
}

// Can be called after any change of state, as often as wanted: the flags mirror membership of the
// lists, so only a real change inserts or removes. A component without hooks never enters them.
void World::Track(Component* c) {
    if (!c->hooks_) return;
    const bool live = c->isActiveAndEnabled();
    // A queued component that gets hidden is left in starting_; the start pass drops it and clears
    // startQueued_, so showing it again queues it anew.
    if (!c->started_) {
        // Started in the next start pass, in creation order, when still live by then.
        if (live && !c->startQueued_) {
            c->startQueued_ = true;
            starting_.Insert(c, c->seq_);
        }
        return;
    }
    if ((c->hooks_ & detail::kHasUpdate) && live != c->inUpdates_) {
        c->inUpdates_ = live;
        if (live)
            updates_.Insert(c, c->seq_);
        else
            updates_.Remove(c->seq_);
    }
    if ((c->hooks_ & detail::kHasLateUpdate) && live != c->inLateUpdates_) {
        c->inLateUpdates_ = live;
        if (live)
            lateUpdates_.Insert(c, c->seq_);
        else
            lateUpdates_.Remove(c->seq_);
    }
}

void World::NoteReparent(const GameObject* g, const GameObject* from, const GameObject* to) {
    if (layoutDirty_) return;
    // A matching stamp means the object took part in the latest layout. These cheap tests come
    // first; the scan below catches an object that was not laid out yet but carries a rect or
    // canvas itself.
    if (g->uiStamp_ == layoutStamp_ || (from && from->uiStamp_ == layoutStamp_) ||
        (to && to->uiStamp_ == layoutStamp_)) {
        layoutDirty_ = true;
        return;
    }
    for (auto& c : g->components_)
        if (detail::IsA<RectTransform>(c.get()) || detail::IsA<Canvas>(c.get())) layoutDirty_ = true;
}

void World::ActivateComponent(Component* c) {
    if (!c->awoken_) {
        // Set before the call, so Awake runs once even if it causes another activation. If Awake
        // hides the object, the next activation skips it and goes on to Track and OnEnable.
        c->awoken_ = true;
        c->Awake();
        // Awake may have hidden or destroyed the object.
        if (!c->go_->activeInHierarchy()) return;
    }
    Track(c);
    // A disabled component still gets Awake, but OnEnable waits until it is enabled.
    if (c->enabled_ && !c->enableNotified_) {
        c->enableNotified_ = true;
        c->OnEnable();
    }
}

void World::DeactivateComponent(Component* c) {
    Track(c);
    if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
    // A routine dies with its object being hidden, as the game expects.
    StopRoutinesOf(c);
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine r) {
    auto core = std::make_shared<RoutineCore>();
    core->handle = r.Release();
    core->owner = owner;
    core->world = this;
    if (!core->handle) return {};
    if (owner && owner->go_ && !owner->go_->activeInHierarchy()) {
        Log::Warning("routine not started: object '" + owner->go_->name + "' is hidden");
        return {};
    }
    // The promise holds a plain pointer to the core; the shared_ptr in routines_ keeps the core
    // alive while the routine lasts.
    core->handle.promise().core = core.get();
    RoutineHandle h(core);
    // Runs the body up to its first wait before returning, so a routine without waits is already
    // finished when the caller gets the handle.
    StartRoutineCore(core);
    return h;
}

void World::StartRoutineCore(std::shared_ptr<RoutineCore> core) {
    // Both lists are filled before the first resume, because the body may stop its owner's
    // routines or destroy the owner straight away.
    if (core->owner) core->owner->ownRoutines_.push_back(core.get());
    routines_.push_back(core);
    Resume(core.get());
}

void World::FinishRoutine(RoutineCore* core) {
    // Marked finished and unlinked first: destroying the frame runs destructors, and a StopRoutine
    // call from one of them must return at once. The core itself stays in routines_ until
    // TickRoutines sweeps it.
    core->finished = true;
    if (core->owner) Unlink(core->owner->ownRoutines_, core);
    if (core->handle) core->handle.destroy();
    core->handle = nullptr;
}

void World::Resume(RoutineCore* core) {
    if (core->finished) return;
    core->running = true;
    core->handle.resume();
    core->running = false;
    // Keeps TickRoutines from resuming it twice in a frame. A routine started in an Update of
    // frame 10 is first checked in frame 11, so frame 10 is not taken off its wait.
    core->waitFrame = time.frameCount;
    if (core->handle.done() || core->stopRequested) FinishRoutine(core);
}

void World::StopRoutine(RoutineCore* core) {
    if (!core || core->finished) return;
    // A coroutine may be destroyed only while suspended, so a routine that stops itself is only
    // marked, and Resume finishes it once control comes back.
    if (core->running) {
        core->stopRequested = true;  // ends at its next wait
        return;
    }
    FinishRoutine(core);
}

void World::StopRoutinesOf(Component* owner) {
    // A null owner means the routines started without a component.
    if (!owner) {
        const size_t n = routines_.size();
        for (size_t i = 0; i < n && i < routines_.size(); ++i)
            if (!routines_[i]->owner) StopRoutine(routines_[i].get());
        return;
    }
    if (owner->ownRoutines_.empty()) return;
    // Copy: destroying a frame may run destructors that start or stop other routines.
    const std::vector<RoutineCore*> snap = owner->ownRoutines_;
    for (RoutineCore* c : snap) {
        // Stopping an earlier one may have finished or detached this one. The pointer is still
        // good, as finished cores are kept until the sweep.
        if (c->owner != owner || c->finished) continue;
        if (c->running && owner->go_ && owner->go_->destroyed_) {
            // A routine that destroyed its own object ends at its next wait, with no owner to go back to.
            c->stopRequested = true;
            Unlink(owner->ownRoutines_, c);
            c->owner = nullptr;
            continue;
        }
        StopRoutine(c);
    }
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& c : routines_)
        if (!c->finished) ++n;
    return n;
}

// Walks by index up to the count taken at the start, since a resumed routine may append to
// routines_ and move its storage. The sweep waits until after the walk for the same reason.
void World::TickRoutines() {
    // Routines started meanwhile are appended and have already run up to their first wait.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineCore* c = routines_[i].get();
        if (c->finished || c->waitFrame == time.frameCount) continue;
        auto& p = c->handle.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::Seconds:
                // Scaled time, so a timeScale of 0 holds these waits, while Realtime waits run on.
                // The small tolerance keeps rounding from costing an extra frame.
                p.remaining -= time.deltaTime;
                ready = p.remaining <= 1e-6;
                break;
            case Routine::WaitKind::Realtime:
                p.remaining -= time.unscaledDeltaTime;
                ready = p.remaining <= 1e-6;
                break;
            case Routine::WaitKind::Frame:
            case Routine::WaitKind::None:
                ready = true;
                break;
            case Routine::WaitKind::Until:
                // A wait without a condition is over at once.
                ready = !p.condition || p.condition();
                break;
            case Routine::WaitKind::Other: {
                auto o = p.other.lock();
                // An expired pointer counts as finished. If the awaited routine ends earlier in
                // this same walk, the waiter goes on in this frame, otherwise in the next.
                ready = !o || o->finished;
                break;
            }
        }
        // Checked again because the condition just called may have stopped this routine, which
        // destroys the frame that p refers to.
        if (ready && !c->finished) {
            p.wait = Routine::WaitKind::None;
            Resume(c);
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& c) { return c->finished; }),
                    routines_.end());
}

// ---------------------------------------------------------------- timed calls

void World::AddTimedCall(Component* owner, const std::string& name, float delay, float rate,
                         std::function<void()> fn) {
    auto call = std::make_unique<TimedCall>();
    call->owner = owner;
    call->name = name;
    call->remaining = delay;
    call->rate = rate;
    call->fn = std::move(fn);
    // TickCalls skips a call in the frame it was added, so its delay starts counting with the next
    // frame.
    call->addedFrame = time.frameCount;
    // calls_ owns the call; the owner's list is a plain index for cancelling and looking up by
    // component.
    if (owner) owner->ownCalls_.push_back(call.get());
    calls_.push_back(std::move(call));
}

// Only marks and unlinks. The call is freed by the sweep in TickCalls, so the pointers being
// walked there stay valid when a call cancels another or itself.
void World::CancelCall(TimedCall* call) {
    call->cancelled = true;
    if (call->owner) Unlink(call->owner->ownCalls_, call);
}

void World::CancelTimedCalls(Component* owner, const std::string* name) {
    if (!owner) {
        for (auto& c : calls_)
            if (!c->owner && !c->cancelled && (!name || c->name == *name)) CancelCall(c.get());
        return;
    }
    // Copied because CancelCall takes entries out of ownCalls_. A null name matches every call of
    // the owner.
    const std::vector<TimedCall*> snap = owner->ownCalls_;
    for (TimedCall* c : snap)
        if (!name || c->name == *name) CancelCall(c);
}

bool World::HasTimedCall(const Component* owner, const std::string& name) const {
    if (owner) {
        // No test for cancelled is needed here, since CancelCall takes the call out of the owner's
        // list.
        for (const TimedCall* c : owner->ownCalls_)
            if (c->name == name) return true;
        return false;
    }
    for (auto& c : calls_)
        if (!c->owner && c->name == name && !c->cancelled) return true;
    return false;
}

void World::TickCalls() {
    std::vector<TimedCall*> snap;
    snap.reserve(calls_.size());
    for (auto& c : calls_) snap.push_back(c.get());
    for (TimedCall* c : snap) {
        if (c->cancelled || c->addedFrame == time.frameCount) continue;
        // While its object is hidden a call is paused, not dropped: the remaining time is kept.
        if (c->owner && c->owner->go_ && !c->owner->go_->activeInHierarchy()) continue;
        c->remaining -= time.deltaTime;
        if (c->remaining > 1e-6) continue;
        if (c->rate < 0) {
            // Cancelled before it runs, so the function can schedule a call of the same name and
            // HasTimedCall no longer reports this one.
            CancelCall(c);
            auto fn = std::move(c->fn);
            fn();
        } else {
            // Adding the rate keeps the overshoot, so the rhythm does not drift: at a rate of 0.5,
            // a call that is 0.01 late has 0.49 left. There is at most one call a frame; what is
            // still owed stays as a negative remainder. A rate of 0 calls every frame.
            c->remaining += std::max(c->rate, 0.f);
            auto fn = c->fn;  // the call may cancel itself
            fn();
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return c->cancelled; }),
                 calls_.end());
}

// ---------------------------------------------------------------- frame

void World::Step(float realSeconds) {
    time.unscaledDeltaTime = std::max(0.f, realSeconds);
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a real 0.5 gives
    // 0.2. Negative input counts as 0.
    time.deltaTime = std::min(time.unscaledDeltaTime, time.maximumDeltaTime) * std::max(0.f, time.timeScale);
    time.time += time.deltaTime;
    time.realtimeSinceStartup += time.unscaledDeltaTime;
    // Advanced before any game code runs, because routines and timed calls compare their stamps
    // with it.
    ++time.frameCount;

    LayoutUi();
    ProcessInput();
    if (cfg_.web) cfg_.web->Poll();

    // Start runs once, before the first update of a live component, in creation order. The lists hold
    // only components whose class has the hook; what is hidden or disabled is taken off as it happens.
    starting_.ForEach([this](Component* c) {
        starting_.Remove(c->seq_);
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) return;
        c->started_ = true;
        // With started_ set, Track now puts it on the update lists, so its first Update comes in
        // this same frame.
        Track(c);
        if (c->hooks_ & detail::kHasStart) c->Start();  // may destroy c: nothing touches it after
    });
    updates_.ForEach([](Component* c) {
        if (c->isActiveAndEnabled()) c->Update();
    });
    TickRoutines();
    TickCalls();
    pool_.Tick(time.deltaTime);
    tweens_.Tick(time.deltaTime, time.unscaledDeltaTime);
    // Late updates come after routines, timed calls and tweens, and so see what those changed in
    // this frame.
    lateUpdates_.ForEach([](Component* c) {
        if (c->isActiveAndEnabled()) c->LateUpdate();
    });
    FlushDestroyed();
    if (!pendingScene_.empty()) {
        std::string s;
        // Emptied before loading, so a LoadScene made by the scene's builder is kept for the next
        // frame.
        s.swap(pendingScene_);
        LoadSceneNow(s);
    }
    // Squeezes earlier than DestroyNow does: with 100 slots, 42 holes are enough (168 > 164).
    if (deadComponents_ * 4 > components_.size() + 64 || deadObjects_ * 4 > objects_.size() + 64)
        SqueezeTables();
}

void World::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    std::vector<uint64_t> now;
    for (auto& p : destroyQueue_) {
        // Uses scaled time, so a delayed destroy waits while timeScale is 0; one without delay
        // still goes.
        p.remaining -= time.deltaTime;
        if (p.remaining <= 1e-6f) now.push_back(p.id);
    }
    // Due ones leave the queue first (with any later request for the same object), then go in order.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](const PendingDestroy& p) { return p.remaining <= 1e-6f; }),
                        destroyQueue_.end());
    // Requests made by OnDestroy hooks during this loop join the queue and wait for the next
    // flush. A second due request for one object finds null and does nothing.
    for (uint64_t id : now) {
        // It may already be gone with a destroyed parent.
        if (GameObject* g = ById(id)) DestroyNow(g);
    }
}

void World::SetScreenSize(int w, int h) {
    // At least one pixel, so a window reported as 0 wide or high cannot give an empty screen.
    camera.screenWidth = std::max(1, w);
    camera.screenHeight = std::max(1, h);
    layoutDirty_ = true;
    LayoutUi();
}

// The returned pointer stays valid while other clips are added, since std::map does not move its
// entries. The bank is looked at first, so a clip added by hand is found even after the loader
// failed on its name.
const AudioClip* World::FindClip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return &it->second;
    // Without a loader the name is not marked missing, so a loader set later is still asked.
    if (!clipLoader_ || clipMissing_.count(name)) return nullptr;
    if (auto clip = clipLoader_(name)) return &(clips_[name] = std::move(*clip));
    clipMissing_[name] = true;  // ask once
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, std::function<void(World&)> builder) {
    // Registering a name again replaces its builder.
    scenes_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    // The last request in a frame wins, and an empty name means no request. An unknown name shows
    // up only at load time, where it is logged and the current scene stays.
    pendingScene_ = name;
}

void World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("unknown scene '" + name + "'");
        return;
    }
    // Only a root's own flag counts: a child marked to survive still goes with its unmarked root.
    for (GameObject* r : Roots())
        if (!r->dontDestroyOnLoad) DestroyNow(r);
    activeScene_ = name;
    events.Add("scene_load", {{"scene", name}});
    Log::Info("scene loaded: " + name);
    // Copied so the function stays alive if it registers its own scene name again while running.
    auto builder = it->second;
    builder(*this);
    layoutDirty_ = true;
    LayoutUi();
}

// ---------------------------------------------------------------- physics

std::vector<RaycastHit2D> World::LinecastAll(Vec2 a, Vec2 b, const std::string& tag) const {
    std::vector<RaycastHit2D> hits;
    colliders_.ForEach([&](Component* c) {
        auto* col = static_cast<Collider2D*>(c);
        if (!col->isActiveAndEnabled()) return;
        if (!tag.empty() && col->gameObject()->tag != tag) return;
        const float t = col->IntersectSegment(a, b);
        // A negative result is a miss; otherwise t is the fraction of the way from a to b. From
        // (0, 0) to (10, 0), a t of 0.25 puts the hit at (2.5, 0).
        if (t < 0) return;
        hits.push_back({col, col->gameObject(), a + (b - a) * t, t});
    });
    // Nearest to a first; the stable sort leaves hits at equal fractions in creation order.
    std::stable_sort(hits.begin(), hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    return hits;
}

Collider2D* World::OverlapPoint(Vec2 p, const std::string& tag) const {
    Collider2D* best = nullptr;
    int bestOrder = 0;
    colliders_.ForEach([&](Component* c) {
        auto* col = static_cast<Collider2D*>(c);
        if (!col->isActiveAndEnabled()) return;
        if (!tag.empty() && col->gameObject()->tag != tag) return;
        if (!col->OverlapPoint(p)) return;
        auto* sr = col->gameObject()->GetComponent<SpriteRenderer>();
        const int order = sr ? sr->sortingOrder : 0;
        // The highest sortingOrder wins and a tie goes to the later created: of orders 2, 5, 5 the
        // third is returned. Without a SpriteRenderer the order is 0, and testing best lets a
        // first hit with a negative order count.
        if (!best || order >= bestOrder) {
            best = col;
            bestOrder = order;
        }
    });
    return best;
}

}  // namespace eng
