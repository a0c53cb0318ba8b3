// An int list of the save record that an older stored record may lack altogether.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/Json.h"

namespace game {

/// Either absent or a list of ints. Written as a JSON array when present and as null when absent, so a
/// record that is read back can always tell "missing" from "present" (an absent key reads as absent).
class SavedList {
  public:
    /// Absent.
    SavedList() = default;
    /// Present, with these values.
    SavedList(std::initializer_list<int> values) : values_(values), present_(true) {}
    explicit SavedList(std::vector<int> values) : values_(std::move(values)), present_(true) {}
    /// Present, `count` entries of `value`.
    static SavedList Filled(std::size_t count, int value) {
        return SavedList(std::vector<int>(count, value));
    }

    bool Present() const { return present_; }
    /// Makes the list absent.
    void Drop() {
        values_.clear();
        present_ = false;
    }
    /// Number of entries; 0 when absent.
    std::size_t size() const { return values_.size(); }
    int& operator[](std::size_t i) { return values_[i]; }
    int operator[](std::size_t i) const { return values_[i]; }
    /// Entry i, or `fallback` when the list is absent or too short.
    int Get(std::size_t i, int fallback) const { return i < values_.size() ? values_[i] : fallback; }
    const std::vector<int>& Values() const { return values_; }
    std::vector<int>::iterator begin() { return values_.begin(); }
    std::vector<int>::iterator end() { return values_.end(); }
    std::vector<int>::const_iterator begin() const { return values_.begin(); }
    std::vector<int>::const_iterator end() const { return values_.end(); }

    bool operator==(const SavedList&) const = default;

  private:
    std::vector<int> values_;
    bool present_ = false;
};

inline void to_json(eng::Json& j, const SavedList& list) {
    if (list.Present()) {
        j = list.Values();
    } else {
        j = nullptr;
    }
}

/// null reads as absent; anything other than an array of ints is a type error, as for any other field.
inline void from_json(const eng::Json& j, SavedList& list) {
    if (j.is_null()) {
        list = SavedList();
        return;
    }
    list = SavedList(j.get<std::vector<int>>());
}

}  // namespace game
