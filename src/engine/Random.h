// The one seedable generator: xoshiro256** with our own mapping to ranges, identical on every compiler.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    /// The whole internal state, so a generator can be stored and resumed exactly where it was.
    std::array<uint64_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    /// Restores a stored state. An all-zero state (which xoshiro never leaves) seeds with 0 instead.
    void SetState(const std::array<uint64_t, 4>& s) {
        if ((s[0] | s[1] | s[2] | s[3]) == 0) {
            Seed(0);
            return;
        }
        for (std::size_t i = 0; i < 4; ++i) s_[i] = s[i];
    }
    uint64_t NextU64();
    /// Integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Float in [min, max] (both ends reachable).
    float Range(float min, float max);
    /// Uniform value in [0, 1].
    float Value();

  private:
    uint64_t s_[4]{};
};

}  // namespace eng
