// Creation counter for drawables.
#include "engine/Renderers.h"

namespace eng {

namespace {
uint64_t g_creationCounter = 0;
}  // namespace

uint64_t NextCreationIndex() {
    return ++g_creationCounter;
}

void ResetCreationIndex() {
    g_creationCounter = 0;
}

}  // namespace eng
