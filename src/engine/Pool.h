// Object pool: spawn a named template at a position and rotation, despawn now, later or all; reuse keeps state.
#pragma once
#include <functional>
#include <map>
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
    bool HasTemplate(const std::string& name) const { return factories_.count(name) > 0; }
    /// Shown instance at world position/rotation, optionally under a parent; null for unknown templates.
    GameObject* Spawn(const std::string& name, Vec3 position, float rotationDeg = 0, GameObject* parent = nullptr);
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
    struct Entry {
        GameObject* obj;
        std::string templ;
        bool spawned;
        uint64_t spawnSeq;
    };
    struct Delayed {
        GameObject* obj;
        float remaining;
        uint64_t spawnSeq;
    };
    World& world_;
    std::map<std::string, Factory> factories_;
    std::vector<Entry> entries_;
    std::vector<Delayed> delayed_;
    uint64_t seq_ = 0;
};

}  // namespace eng
