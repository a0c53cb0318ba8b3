// Object pool: hidden instances are reused before new ones are built.
#include "engine/Pool.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace eng {

void Pool::RegisterTemplate(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

GameObject* Pool::Spawn(const std::string& name, Vec3 position, float rotationDeg, GameObject* parent) {
    auto f = factories_.find(name);
    if (f == factories_.end()) {
        Log::Error("pool: no template '" + name + "'");
        return nullptr;
    }
    Entry* e = nullptr;
    for (auto& en : entries_)
        if (!en.spawned && en.templ == name) {
            e = &en;
            break;
        }
    if (!e) {
        GameObject* g = f->second(world_);
        if (!g) return nullptr;
        g->SetActive(false);
        entries_.push_back({g, name, false, 0});
        e = &entries_.back();
    }
    e->spawned = true;
    e->spawnSeq = ++seq_;
    GameObject* g = e->obj;
    g->SetParent(parent);
    g->SetPosition(position);
    g->SetRotation(rotationDeg);
    g->SetActive(true);
    return g;
}

void Pool::Despawn(GameObject* obj, float delay) {
    if (!obj) return;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.obj == obj; });
    if (it == entries_.end()) {
        world_.Destroy(obj, delay);  // not ours: behave like a plain destroy
        return;
    }
    if (delay > 0) {
        delayed_.push_back({obj, delay, it->spawnSeq});
        return;
    }
    if (!it->spawned) return;
    it->spawned = false;
    obj->SetActive(false);
}

void Pool::DespawnAll() {
    delayed_.clear();
    for (auto& e : entries_)
        if (e.spawned) {
            e.spawned = false;
            e.obj->SetActive(false);
        }
}

bool Pool::IsSpawned(const GameObject* obj) const {
    for (auto& e : entries_)
        if (e.obj == obj) return e.spawned;
    return false;
}

int Pool::SpawnedCount(const std::string& name) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.spawned && e.templ == name; }));
}

std::vector<GameObject*> Pool::Spawned() const {
    std::vector<const Entry*> v;
    for (auto& e : entries_)
        if (e.spawned) v.push_back(&e);
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->spawnSeq < b->spawnSeq; });
    std::vector<GameObject*> out;
    for (auto* e : v) out.push_back(e->obj);
    return out;
}

void Pool::Forget(const GameObject* obj) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.obj == obj; }),
                   entries_.end());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.obj == obj; }),
                   delayed_.end());
}

void Pool::Tick(float dt) {
    if (delayed_.empty()) return;
    std::vector<Delayed> due;
    for (auto& d : delayed_) {
        d.remaining -= dt;
        if (d.remaining <= 1e-6f) due.push_back(d);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.remaining <= 1e-6f; }),
                   delayed_.end());
    for (auto& d : due) {
        // A delayed despawn only applies to the spawn it was asked for, not to a later reuse.
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.obj == d.obj; });
        if (it != entries_.end() && it->spawned && it->spawnSeq == d.spawnSeq) {
            it->spawned = false;
            d.obj->SetActive(false);
        }
    }
}

}  // namespace eng
