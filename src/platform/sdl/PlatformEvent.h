// What the window reports to the game loop: one finger, quit, background/foreground, resize.
#pragma once

namespace plat {

struct PlatformEvent {
    enum Kind { FingerDown, FingerMove, FingerUp, Quit, Background, Foreground, Resized } kind = Quit;
    /// Fingers: position in pixels (origin top-left). Resized: the new size in pixels.
    float x = 0, y = 0;
};

}  // namespace plat
