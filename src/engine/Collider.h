// 2D colliders for touch and line casts: boxes and circles in the object's local units.
#pragma once
#include "engine/Component.h"

namespace eng {

class Collider2D : public Component {
  public:
    Vec2 offset{0, 0};
    /// Whether a world point (x, y) lies inside.
    virtual bool OverlapPoint(Vec2 p) const = 0;
    /// Smallest t in [0, 1] where segment a->b enters the collider, or < 0 when it misses.
    virtual float IntersectSegment(Vec2 a, Vec2 b) const = 0;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 p) const override;
    float IntersectSegment(Vec2 a, Vec2 b) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    bool OverlapPoint(Vec2 p) const override;
    float IntersectSegment(Vec2 a, Vec2 b) const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec2 point;
    float fraction = 0;
};

}  // namespace eng
