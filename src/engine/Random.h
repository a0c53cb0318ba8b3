// The one seedable generator: xoshiro256** with our own mapping to ranges, identical on every compiler.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    /// Integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Float in [min, max] (both ends reachable).
    float Range(float min, float max);
    /// Uniform value in [0, 1].
    float Value();
    /// Fisher-Yates shuffle with this generator.
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) {
            int j = Range(0, i + 1);
            std::swap(v[i], v[j]);
        }
    }

  private:
    uint64_t s_[4]{};
};

}  // namespace eng
