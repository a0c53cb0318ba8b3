// The engine's world: owns objects and components, runs the frame loop, and holds the shared services.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ComponentList.h"
#include "engine/Device.h"
#include "engine/DrawList.h"
#include "engine/EventLog.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Pool.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace eng {

class Storage;
class SpriteCatalog;
class RectTransform;
class WebClient;
class DataFolder;
class ITextMetrics;

/// A named call waiting for its time (Component::Invoke).
struct TimedCall {
    Component* owner;
    std::string name;
    double remaining;
    float rate;  ///< < 0: once
    std::function<void()> fn;
    int64_t addedFrame;
    bool cancelled = false;
};

/// Everything a world is built with. Backends may be null (then nothing is drawn or played).
struct WorldConfig {
    WorldConfig();
    ~WorldConfig();
    WorldConfig(WorldConfig&&) noexcept;
    WorldConfig& operator=(WorldConfig&&) noexcept;
    uint64_t seed = 1;
    int screenWidth = 1080, screenHeight = 1920;
    // Sprites come first so they outlive the renderer that draws them.
    std::unique_ptr<SpriteCatalog> sprites;
    std::unique_ptr<IRenderBackend> renderer;
    std::unique_ptr<IAudioBackend> audio;
    std::unique_ptr<IDevice> device;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<DataFolder> dataFolder;
    std::unique_ptr<WebClient> web;
    /// Font measurements for fitting UI texts to their boxes; without them texts are drawn as set.
    std::unique_ptr<ITextMetrics> textMetrics;
};

class World {
  public:
    explicit World(WorldConfig cfg = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    /// Destroyed at the end of the frame (with its children).
    void Destroy(GameObject* obj, float delay = 0);
    void DestroyImmediate(GameObject* obj);
    /// First shown root-or-descendant object with the name (hidden ones too when includeInactive).
    GameObject* FindObject(const std::string& name, bool includeInactive = false) const;
    /// The live object with this id, or null once it is destroyed (a safe way to hold on to an object).
    GameObject* FindById(uint64_t id) const;
    std::vector<GameObject*> Roots() const;
    size_t ObjectCount() const { return objects_.size() - deadObjects_; }
    /// Every live object in creation order.
    std::vector<GameObject*> AllObjects() const;

    // --- frame
    /// One frame of `realSeconds` of real time: input, updates, routines and calls, tweens, animators,
    /// render.
    void Step(float realSeconds);
    /// Builds the draw list of the current scene (also used for screenshots).
    DrawList BuildDrawList();
    void Render();

    // --- scenes
    void RegisterScene(const std::string& name, std::function<void(World&)> builder);
    /// Loads at the end of the current frame: everything but the survivors is destroyed, then built anew.
    void LoadScene(const std::string& name);
    /// Loads right now (start-up and tests).
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

    /// Screen rectangle (pixels) of a UI element with a RectTransform; empty rect when it has none.
    Rect UiScreenRect(const GameObject* g) const;
    /// The UI element (or button above it) that a finger at this screen point would press, or null.
    GameObject* UiAt(Vec2 screen) const { return HitTestUi(screen); }

    // --- physics
    std::vector<RaycastHit2D> LinecastAll(Vec2 a, Vec2 b, const std::string& tag = "") const;
    Collider2D* OverlapPoint(Vec2 p, const std::string& tag = "") const;

    // --- services
    Time time;
    Camera camera;
    Input input;
    Random random;
    EventLog events;
    Pool& pool() { return pool_; }
    TweenManager& tweens() { return tweens_; }
    IRenderBackend* renderer() const { return cfg_.renderer.get(); }
    IAudioBackend* audio() const { return cfg_.audio.get(); }
    IDevice* device() const { return cfg_.device.get(); }
    Storage* storage() const { return cfg_.storage.get(); }
    DataFolder* dataFolder() const { return cfg_.dataFolder.get(); }
    SpriteCatalog* sprites() const { return cfg_.sprites.get(); }
    WebClient* web() const { return cfg_.web.get(); }
    ITextMetrics* textMetrics() const { return cfg_.textMetrics.get(); }
    std::map<std::string, AudioClip>& clips() { return clips_; }
    /// The clip of that name, made on first use by the clip loader when it is not in the bank yet.
    const AudioClip* FindClip(const std::string& name);
    /// Makes clips on demand (sounds are synthesised lazily so start-up stays fast).
    void SetClipLoader(std::function<std::optional<AudioClip>(const std::string&)> loader) {
        clipLoader_ = std::move(loader);
    }
    /// Backends that need the world's event log are attached after the world exists.
    void SetAudio(std::unique_ptr<IAudioBackend> a) { cfg_.audio = std::move(a); }
    void SetDevice(std::unique_ptr<IDevice> d) { cfg_.device = std::move(d); }
    /// Screen size changed (window resize): camera and canvases follow.
    void SetScreenSize(int w, int h);

    // --- internals used by components
    RoutineHandle StartRoutine(Component* owner, Routine r);
    void StartRoutineCore(std::shared_ptr<RoutineCore> core);
    void StopRoutine(RoutineCore* core);
    void StopRoutinesOf(Component* owner);
    void AddTimedCall(Component* owner, const std::string& name, float delay, float rate,
                      std::function<void()> fn);
    void CancelTimedCalls(Component* owner, const std::string* name);
    bool HasTimedCall(const Component* owner, const std::string& name) const;
    void RegisterComponent(Component* c);
    void ActivateComponent(Component* c);  ///< awake/enable when its object is live
    void DeactivateComponent(Component* c);
    /// Puts a component on (or takes it off) the start, update and late-update lists after it was shown,
    /// hidden, enabled or disabled.
    void Track(Component* c);
    /// An object changes parent: the UI is laid out again when it enters, leaves or moves within a canvas.
    void NoteReparent(const GameObject* g, const GameObject* from, const GameObject* to);
    /// Number of routines alive (for tests and the driver).
    size_t RoutineCount() const;

  private:
    void ProcessInput();
    void TickRoutines();
    void TickCalls();
    void LayoutUi();
    void FlushDestroyed();
    void Resume(RoutineCore* core);
    void DestroyNow(GameObject* obj);
    GameObject* HitTestUi(Vec2 screen) const;
    GameObject* HitTestWorld(Vec2 screen) const;
    GameObject* ById(uint64_t id) const;
    void FinishRoutine(RoutineCore* core);
    void CancelCall(TimedCall* call);
    void Unregister(Component* c);
    void SqueezeTables();
    void LayoutChildren(GameObject* parent, Vec2 parentSize, Vec2 parentPivot,
                        std::vector<RectTransform*>* laid);

    WorldConfig cfg_;
    // Objects and components in creation order; a destroyed one leaves a hole, squeezed out now and then,
    // so that removing is O(1). Each knows its own slot.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t deadObjects_ = 0;
    std::vector<uint64_t> ids_;  ///< the id in each slot of objects_, holes too: ascending
    std::vector<Component*> components_;
    size_t deadComponents_ = 0;
    uint64_t nextComponentSeq_ = 0;
    // What the frame loop walks: only components that have the hook and are live, in creation order.
    ComponentList starting_, updates_, lateUpdates_;
    // Every canvas and collider, shown or not, in creation order.
    mutable ComponentList canvases_, colliders_;
    // Layout runs again only when something it reads changed (see LayoutUi).
    std::vector<RectTransform*> laidRects_;
    bool layoutDirty_ = true;
    uint64_t layoutStamp_ = 0;
    std::vector<std::shared_ptr<RoutineCore>> routines_;
    std::vector<std::unique_ptr<TimedCall>> calls_;
    struct PendingDestroy {
        GameObject* obj;
        uint64_t id;  ///< the object may be gone by then: looked up by id
        float remaining;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string activeScene_, pendingScene_;
    std::map<std::string, AudioClip> clips_;
    std::function<std::optional<AudioClip>(const std::string&)> clipLoader_;
    std::map<std::string, bool> clipMissing_;
    Pool pool_{*this};
    TweenManager tweens_;
    uint64_t nextId_ = 0;
    bool inDestructor_ = false;
};

}  // namespace eng
