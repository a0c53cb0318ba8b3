// Object pool: hidden instances are reused before new ones are built.
#include "engine/Pool.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace eng {

// Instances live in entries_, and each object stores its own slot there, which makes lookup a
// single index and pointer check. Spawn takes a hidden instance from the template's free set or
// builds one; the despawn paths give the slot back through MarkFree before hiding the object.
// Showing and hiding run game code that can call back into the pool, so the bookkeeping is
// finished before SetActive and entry references are not used after it. Registering a name again
// swaps the factory but keeps the instances already built.
void Pool::RegisterTemplate(const std::string& name, Factory factory) {
    templates_[name].factory = std::move(factory);
}

// An instance knows its slot; a slot of another world's pool never matches the object.
Pool::Entry* Pool::Find(const GameObject* obj) {
    const size_t slot = obj->poolSlot_;
    return slot < entries_.size() && entries_[slot].obj == obj ? &entries_[slot] : nullptr;
}

const Pool::Entry* Pool::Find(const GameObject* obj) const {
    const size_t slot = obj->poolSlot_;
    return slot < entries_.size() && entries_[slot].obj == obj ? &entries_[slot] : nullptr;
}

// Expects a spawned slot: a second call for the same one would lower the template's count twice.
void Pool::MarkFree(size_t slot) {
    Entry& e = entries_[slot];
    e.spawned = false;
    --e.templ->spawned;
    e.templ->free.insert(slot);
}

GameObject* Pool::Spawn(const std::string& name, Vec3 position, float rotationDeg, GameObject* parent) {
    auto t = templates_.find(name);
    if (t == templates_.end()) {
        Log::Error("pool: no template '" + name + "'");
        return nullptr;
    }
    Template& templ = t->second;
    size_t slot = 0;
    if (!templ.free.empty()) {
        slot = *templ.free.begin();
        templ.free.erase(templ.free.begin());
    } else {
        GameObject* g = templ.factory(world_);
        if (!g) return nullptr;
        // Hidden until it is placed, so that a new instance is shown by the same SetActive(true)
        // below as a reused one.
        g->SetActive(false);
        slot = entries_.size();
        // The template pointer stays good because std::map does not move its nodes when others are
        // added.
        entries_.push_back({g, &templ, false, 0});
        g->poolSlot_ = slot;
    }
    Entry& e = entries_[slot];
    e.spawned = true;
    // A new number for every spawn lets Tick tell this use of the instance from earlier ones.
    e.spawnSeq = ++seq_;
    ++templ.spawned;
    GameObject* g = e.obj;  // `e` may move from here on: showing the object runs game code
    g->SetParent(parent);
    g->SetPosition(position);
    g->SetRotation(rotationDeg);
    g->SetActive(true);
    return g;
}

void Pool::Despawn(GameObject* obj, float delay) {
    if (!obj) return;
    Entry* e = Find(obj);
    if (!e) {
        world_.Destroy(obj, delay);  // not ours: behave like a plain destroy
        return;
    }
    if (delay > 0) {
        // The count lets Forget skip searching delayed_ for objects that have nothing pending.
        ++e->delayed;
        delayed_.push_back({obj, delay, e->spawnSeq});
        return;
    }
    if (!e->spawned) return;
    MarkFree(obj->poolSlot_);
    obj->SetActive(false);
}

void Pool::DespawnAll() {
    delayed_.clear();
    for (auto& e : entries_) e.delayed = 0;
    // By index: hiding runs game code, which may spawn more.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].obj && entries_[i].spawned) {
            MarkFree(i);
            entries_[i].obj->SetActive(false);
        }
}

bool Pool::IsSpawned(const GameObject* obj) const {
    const Entry* e = Find(obj);
    return e && e->spawned;
}

int Pool::SpawnedCount(const std::string& name) const {
    auto t = templates_.find(name);
    return t == templates_.end() ? 0 : t->second.spawned;
}

std::vector<GameObject*> Pool::Spawned() const {
    std::vector<const Entry*> v;
    for (auto& e : entries_)
        if (e.obj && e.spawned) v.push_back(&e);
    // Slot order is build order, and reuse breaks its link with spawn order, so the sequence
    // number decides.
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->spawnSeq < b->spawnSeq; });
    std::vector<GameObject*> out;
    out.reserve(v.size());
    for (auto* e : v) out.push_back(e->obj);
    return out;
}

void Pool::Forget(const GameObject* obj) {
    Entry* e = Find(obj);
    if (!e) return;
    const size_t slot = obj->poolSlot_;
    if (e->spawned)
        --e->templ->spawned;
    else
        e->templ->free.erase(slot);
    if (e->delayed > 0) {
        delayed_.erase(
            std::remove_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.obj == obj; }),
            delayed_.end());
    }
    // Tick may be walking due_ right now, so the entry is blanked rather than erased, which would
    // shift the indices.
    for (auto& d : due_)
        if (d.obj == obj) d.obj = nullptr;
    e->obj = nullptr;
    ++holes_;
    // With 100 entries this first holds at 83 holes (166 > 164); with 64 or fewer it cannot hold.
    if (holes_ * 2 > entries_.size() + 64) Squeeze();
}

// Moves live entries down over the holes, keeping their order. Slots change, so the objects'
// poolSlot_ and the free sets are rewritten along with them.
void Pool::Squeeze() {
    size_t n = 0;
    for (auto& t : templates_) t.second.free.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].obj) continue;
        entries_[n] = entries_[i];
        entries_[n].obj->poolSlot_ = n;
        if (!entries_[n].spawned) entries_[n].templ->free.insert(n);
        ++n;
    }
    entries_.resize(n);
    holes_ = 0;
}

void Pool::Tick(float dt) {
    if (delayed_.empty()) return;
    std::vector<Delayed> due;
    for (auto& d : delayed_) {
        // Delays that have run out move to a separate list first, because game code run below may
        // add to delayed_.
        d.remaining -= dt;
        if (d.remaining <= 1e-6f) due.push_back(d);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return d.remaining <= 1e-6f; }),
                   delayed_.end());
    for (auto& d : due)
        if (Entry* e = Find(d.obj)) --e->delayed;
    // Hiding one runs game code, which may destroy another that is due: Forget clears it from due_.
    due_ = std::move(due);
    for (size_t i = 0; i < due_.size(); ++i) {
        const Delayed d = due_[i];
        if (!d.obj) continue;
        // A delayed despawn only applies to the spawn it was asked for, not to a later reuse.
        Entry* e = Find(d.obj);
        if (e && e->spawned && e->spawnSeq == d.spawnSeq) {
            MarkFree(d.obj->poolSlot_);
            d.obj->SetActive(false);
        }
    }
    due_.clear();
}

}  // namespace eng
