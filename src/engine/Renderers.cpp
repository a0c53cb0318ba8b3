// Creation counter for drawables.
#include "engine/Renderers.h"

namespace eng {

uint64_t NextCreationIndex() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace eng
