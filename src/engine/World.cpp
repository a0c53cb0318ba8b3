// The frame loop, object ownership, routines, timed calls, input dispatch, scenes and line casts.
#include "engine/World.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SpriteCatalog.h"
#include "engine/TextMetrics.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/WebClient.h"

namespace eng {

WorldConfig::WorldConfig() = default;
WorldConfig::~WorldConfig() = default;
WorldConfig::WorldConfig(WorldConfig&&) noexcept = default;
WorldConfig& WorldConfig::operator=(WorldConfig&&) noexcept = default;

World::World(WorldConfig cfg) : cfg_(std::move(cfg)) {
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
    objects_.push_back(std::make_unique<GameObject>(*this, name, ++nextId_));
    GameObject* g = objects_.back().get();
    if (parent) g->SetParent(parent);
    return g;
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    destroyQueue_.push_back({obj, delay});
}

GameObject* World::ById(uint64_t id) const {
    if (id == 0) return nullptr;
    for (auto& o : objects_)
        if (o->id_ == id) return o->destroyed_ ? nullptr : o.get();
    return nullptr;
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    DestroyNow(obj);
}

void World::DestroyNow(GameObject* obj) {
    // Children first, so each child still sees its parent while it shuts down.
    while (!obj->children_.empty()) DestroyNow(obj->children_.back());
    const bool wasActive = obj->activeInHierarchy();
    for (auto& c : obj->components_) {
        if (wasActive && c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    obj->destroyed_ = true;
    for (auto& c : obj->components_) {
        if (c->awoken_) c->OnDestroy();
        StopRoutinesOf(c.get());
        CancelTimedCalls(c.get(), nullptr);
    }
    tweens_.Kill(obj);
    pool_.Forget(obj);
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
        obj->parent_ = nullptr;
    }
    for (auto& c : obj->components_) {
        auto it = std::find(components_.begin(), components_.end(), c.get());
        if (it != components_.end()) *it = nullptr;  // compacted after the frame
    }
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](const PendingDestroy& p) { return p.obj == obj; }),
                        destroyQueue_.end());
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
    if (it != objects_.end()) objects_.erase(it);
}

GameObject* World::FindObject(const std::string& name, bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

GameObject* World::FindById(uint64_t id) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->Id() == id) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (!o->parent_) r.push_back(o.get());
    return r;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> r;
    r.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->destroyed_) r.push_back(o.get());
    return r;
}

// ---------------------------------------------------------------- components

void World::RegisterComponent(Component* c) { components_.push_back(c); }

void World::ActivateComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have hidden or destroyed the object.
        if (!c->go_->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enableNotified_) {
        c->enableNotified_ = true;
        c->OnEnable();
    }
}

void World::DeactivateComponent(Component* c) {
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
    core->handle.promise().core = core.get();
    RoutineHandle h(core);
    StartRoutineCore(core);
    return h;
}

void World::StartRoutineCore(std::shared_ptr<RoutineCore> core) {
    routines_.push_back(core);
    Resume(core.get());
}

void World::Resume(RoutineCore* core) {
    if (core->finished) return;
    core->running = true;
    core->handle.resume();
    core->running = false;
    core->waitFrame = time.frameCount;
    if (core->handle.done() || core->stopRequested) {
        core->finished = true;
        core->handle.destroy();
        core->handle = nullptr;
    }
}

void World::StopRoutine(RoutineCore* core) {
    if (!core || core->finished) return;
    if (core->running) {
        core->stopRequested = true;  // ends at its next wait
        return;
    }
    core->finished = true;
    if (core->handle) core->handle.destroy();
    core->handle = nullptr;
}

void World::StopRoutinesOf(Component* owner) {
    // Copy: destroying a frame may run destructors that start or stop other routines.
    auto snap = routines_;
    for (auto& c : snap)
        if (c->owner == owner) StopRoutine(c.get());
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& c : routines_)
        if (!c->finished) ++n;
    return n;
}

void World::TickRoutines() {
    auto snap = routines_;
    for (auto& c : snap) {
        if (c->finished || c->waitFrame == time.frameCount) continue;
        auto& p = c->handle.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::Seconds:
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
                ready = !p.condition || p.condition();
                break;
            case Routine::WaitKind::Other: {
                auto o = p.other.lock();
                ready = !o || o->finished;
                break;
            }
        }
        if (ready && !c->finished) {
            p.wait = Routine::WaitKind::None;
            Resume(c.get());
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
    call->addedFrame = time.frameCount;
    calls_.push_back(std::move(call));
}

void World::CancelTimedCalls(Component* owner, const std::string* name) {
    for (auto& c : calls_)
        if (c->owner == owner && (!name || c->name == *name)) c->cancelled = true;
}

bool World::HasTimedCall(const Component* owner, const std::string& name) const {
    for (auto& c : calls_)
        if (c->owner == owner && c->name == name && !c->cancelled) return true;
    return false;
}

void World::TickCalls() {
    std::vector<TimedCall*> snap;
    snap.reserve(calls_.size());
    for (auto& c : calls_) snap.push_back(c.get());
    for (TimedCall* c : snap) {
        if (c->cancelled || c->addedFrame == time.frameCount) continue;
        if (c->owner && c->owner->go_ && !c->owner->go_->activeInHierarchy()) continue;
        c->remaining -= time.deltaTime;
        if (c->remaining > 1e-6) continue;
        if (c->rate < 0) {
            c->cancelled = true;
            auto fn = std::move(c->fn);
            fn();
        } else {
            c->remaining += std::max(c->rate, 0.f);
            auto fn = c->fn;  // the call may cancel itself
            fn();
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return c->cancelled; }), calls_.end());
}

// ---------------------------------------------------------------- frame

void World::Step(float realSeconds) {
    time.unscaledDeltaTime = std::max(0.f, realSeconds);
    time.deltaTime = std::min(time.unscaledDeltaTime, time.maximumDeltaTime) * std::max(0.f, time.timeScale);
    time.time += time.deltaTime;
    time.realtimeSinceStartup += time.unscaledDeltaTime;
    ++time.frameCount;

    LayoutUi();
    ProcessInput();
    if (cfg_.web) cfg_.web->Poll();

    // Start runs once, before the first update of a live component.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    TickRoutines();
    TickCalls();
    pool_.Tick(time.deltaTime);
    tweens_.Tick(time.deltaTime, time.unscaledDeltaTime);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    FlushDestroyed();
    if (!pendingScene_.empty()) {
        std::string s;
        s.swap(pendingScene_);
        LoadSceneNow(s);
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

void World::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    std::vector<GameObject*> now;
    for (auto& p : destroyQueue_) {
        p.remaining -= time.deltaTime;
        if (p.remaining <= 1e-6f) now.push_back(p.obj);
    }
    for (GameObject* g : now) {
        // It may already be gone with a destroyed parent.
        bool alive = std::any_of(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == g; });
        if (alive) DestroyNow(g);
    }
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](const PendingDestroy& p) {
                                           return std::find(now.begin(), now.end(), p.obj) != now.end();
                                       }),
                        destroyQueue_.end());
}

void World::SetScreenSize(int w, int h) {
    camera.screenWidth = std::max(1, w);
    camera.screenHeight = std::max(1, h);
    LayoutUi();
}

const AudioClip* World::FindClip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return &it->second;
    if (!clipLoader_ || clipMissing_.count(name)) return nullptr;
    if (auto clip = clipLoader_(name)) return &(clips_[name] = std::move(*clip));
    clipMissing_[name] = true;  // ask once
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, std::function<void(World&)> builder) {
    scenes_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("unknown scene '" + name + "'");
        return;
    }
    for (GameObject* r : Roots())
        if (!r->dontDestroyOnLoad) DestroyNow(r);
    activeScene_ = name;
    events.Add("scene_load", {{"scene", name}});
    Log::Info("scene loaded: " + name);
    auto builder = it->second;
    builder(*this);
    LayoutUi();
}

// ---------------------------------------------------------------- physics

std::vector<RaycastHit2D> World::LinecastAll(Vec2 a, Vec2 b, const std::string& tag) const {
    std::vector<RaycastHit2D> hits;
    for (Component* c : components_) {
        auto* col = dynamic_cast<Collider2D*>(c);
        if (!col || !col->isActiveAndEnabled()) continue;
        if (!tag.empty() && col->gameObject()->tag != tag) continue;
        const float t = col->IntersectSegment(a, b);
        if (t < 0) continue;
        hits.push_back({col, col->gameObject(), a + (b - a) * t, t});
    }
    std::stable_sort(hits.begin(), hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    return hits;
}

Collider2D* World::OverlapPoint(Vec2 p, const std::string& tag) const {
    Collider2D* best = nullptr;
    int bestOrder = 0;
    for (Component* c : components_) {
        auto* col = dynamic_cast<Collider2D*>(c);
        if (!col || !col->isActiveAndEnabled()) continue;
        if (!tag.empty() && col->gameObject()->tag != tag) continue;
        if (!col->OverlapPoint(p)) continue;
        auto* sr = col->gameObject()->GetComponent<SpriteRenderer>();
        const int order = sr ? sr->sortingOrder : 0;
        if (!best || order >= bestOrder) {
            best = col;
            bestOrder = order;
        }
    }
    return best;
}

}  // namespace eng
