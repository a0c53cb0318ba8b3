// A list of components kept in creation order, with O(log n) insert and remove, safe to change while walked.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

/// Components sorted by their creation sequence. Removing leaves a hole (skipped, squeezed out later), so a
/// walk in progress never loses its place; an item added during a walk is visited by that walk only when it
/// sorts after the item being visited, just as if every component were walked in creation order.
class ComponentList {
  public:
    /// Adds `c` (creation sequence `seq`); no-op when it is already listed.
    void Insert(Component* c, uint64_t seq) {
        auto it = std::lower_bound(items_.begin(), items_.end(), seq,
                                   [](const Item& i, uint64_t s) { return i.seq < s; });
        if (it != items_.end() && it->seq == seq) {
            if (!it->c) {
                it->c = c;
                --holes_;
            }
            return;
        }
        const size_t pos = static_cast<size_t>(it - items_.begin());
        items_.insert(it, Item{seq, c});
        if (walking_ && pos <= cursor_) ++cursor_;
    }
    void Remove(uint64_t seq) {
        auto it = std::lower_bound(items_.begin(), items_.end(), seq,
                                   [](const Item& i, uint64_t s) { return i.seq < s; });
        if (it == items_.end() || it->seq != seq || !it->c) return;
        it->c = nullptr;
        ++holes_;
        if (!walking_) Squeeze();
    }
    /// Calls f(component) for each listed component in order; f may insert and remove.
    template <class F>
    void ForEach(F&& f) {
        if (walking_) {  // a walk inside a walk: plain, over what is listed now
            for (size_t i = 0; i < items_.size(); ++i)
                if (Component* c = items_[i].c) f(c);
            return;
        }
        walking_ = true;
        for (cursor_ = 0; cursor_ < items_.size(); ++cursor_)
            if (Component* c = items_[cursor_].c) f(c);
        walking_ = false;
        Squeeze();
    }
    size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }
    void clear() {
        items_.clear();
        holes_ = 0;
    }

  private:
    struct Item {
        uint64_t seq;
        Component* c;
    };
    void Squeeze() {
        // Amortised: only once the holes are a good part of the list.
        if (holes_ == 0 || holes_ * 4 < items_.size()) return;
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& i) { return !i.c; }),
                     items_.end());
        holes_ = 0;
    }
    std::vector<Item> items_;
    size_t holes_ = 0;
    size_t cursor_ = 0;
    bool walking_ = false;
};

}  // namespace eng
