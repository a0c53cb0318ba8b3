// Object pool: spawn a named template at a position and rotation, despawn now, later or all; reuse keeps
// state.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;
class World;

class Pool {
  public:
    using Factory = std::function<GameObject*(World&)>;
    explicit Pool(World& w) : world_(w) {}
    /// A template: the factory builds a fresh instance (hidden objects are reused before building more).
    void RegisterTemplate(const std::string& name, Factory factory);
    bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
    /// Shown instance at world position/rotation, optionally under a parent; null for unknown templates.
    GameObject* Spawn(const std::string& name, Vec3 position, float rotationDeg = 0,
                      GameObject* parent = nullptr);
    void Despawn(GameObject* obj, float delay = 0);
    void DespawnAll();
    bool IsSpawned(const GameObject* obj) const;
    int SpawnedCount(const std::string& name) const;
    /// Every shown instance, in spawn order (for the driver).
    std::vector<GameObject*> Spawned() const;
    /// World side: forget an object being destroyed.
    void Forget(const GameObject* obj);
    /// World side: run delayed despawns.
    void Tick(float dt);

  private:
    struct Template {
        Factory factory;
        std::set<size_t> free;  ///< slots of hidden instances; the oldest is reused first
        int spawned = 0;
    };
    struct Entry {
        GameObject* obj;  ///< null: a forgotten instance's hole
        Template* templ;
        bool spawned;
        uint64_t spawnSeq;
        int delayed = 0;  ///< delayed despawns waiting for this instance
    };
    struct Delayed {
        GameObject* obj;
        float remaining;
        uint64_t spawnSeq;
    };
    Entry* Find(const GameObject* obj);
    const Entry* Find(const GameObject* obj) const;
    void MarkFree(size_t slot);
    void Squeeze();
    World& world_;
    std::map<std::string, Template> templates_;
    // Instances in the order they were built; a forgotten one leaves a hole (squeezed out now and then).
    std::vector<Entry> entries_;
    size_t holes_ = 0;
    std::vector<Delayed> delayed_;
    std::vector<Delayed> due_;  ///< the delayed despawns Tick is carrying out
    uint64_t seq_ = 0;
};

}  // namespace eng
