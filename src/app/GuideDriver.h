// The lessons' and the tips panel's part of the driver state.
#pragma once

namespace eng {
class World;
}

namespace app {

class Driver;

/// Adds the state fields "tutorial" (showing, Count, target [x, y] or null, hand shown, overlay on)
/// and "tips" (panel shown, state index, tip number, caption). The tips panel's continue button is
/// pressed by name through "press" ("BtnTipsContinue", handler "TipsOnComplete").
void RegisterGuideDriver(Driver& driver, eng::World& world);

}  // namespace app
