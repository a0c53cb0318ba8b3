// Marker of a balloon effect object.
#pragma once
#include "engine/Component.h"

namespace game {

/// Marks a balloon effect object; it carries no data of its own.
class BallonFx : public eng::Component {};

}  // namespace game
