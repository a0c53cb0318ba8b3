// The headless driver: one JSON command per line in, exactly one JSON reply line out (contract:
// docs/driver.md).
#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace eng {
class World;
}

namespace app {

class Driver {
  public:
    using Command = std::function<eng::Json(const eng::Json& cmd)>;
    /// `screenshot` writes the current frame to a PNG path and says whether it worked.
    Driver(eng::World& world, std::function<bool(const std::string&)> screenshot);

    /// Game layers add commands ("drag", "press" ...) and state fields without touching the core.
    void AddCommand(const std::string& name, Command fn);
    void AddStateField(std::function<void(eng::Json&)> fn);

    /// Handles one line and returns the reply object (never throws).
    eng::Json Handle(const std::string& line);
    /// Reads commands until "quit" or the end of input; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);
    bool QuitRequested() const { return quit_; }

    /// Reads `v` into `out` when it is a JSON integer within [lo, hi]; anything else (a fraction, a
    /// string, a number past the range, however large) is refused rather than wrapped.
    static bool ReadInt(const eng::Json& v, long long lo, long long hi, int& out);

    /// Fixed-step time: one frame is exactly 1/120 s.
    static constexpr float kFrame = 1.f / 120.f;
    /// Longest command line read; a longer one is answered with an error and skipped.
    static constexpr std::size_t kMaxLineBytes = 1u << 20;
    void Advance(double seconds);
    void StepFrames(int n);
    eng::Json State();

  private:
    eng::World& world_;
    std::function<bool(const std::string&)> screenshot_;
    std::map<std::string, Command> commands_;
    std::vector<std::function<void(eng::Json&)>> state_;
    bool quit_ = false;
};

}  // namespace app
