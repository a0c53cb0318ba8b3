// Point and segment tests for box and circle colliders in world space.
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

/// Slab test of segment a->b against an axis-aligned box in the collider's local space.
float SegmentBox(Vec2 a, Vec2 b, Vec2 half) {
    float t0 = 0, t1 = 1;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float o[2] = {a.x, a.y};
    const float h[2] = {half.x, half.y};
    for (int i = 0; i < 2; ++i) {
        // Along this axis the segment barely moves, so dividing by d is avoided: it misses unless
        // its start lies between the two faces.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < -h[i] || o[i] > h[i]) return -1;
            continue;
        }
        float ta = (-h[i] - o[i]) / d[i], tb = (h[i] - o[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        // Narrows [0, 1] to the part inside both slabs. From x = -2 to 2 with half width 1, ta is
        // 0.25 and tb 0.75; a start inside the box leaves t0 at 0.
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1;
    }
    return t0;
}

}  // namespace

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
    const Vec2 l = gameObject()->WorldToLocal().Apply(p) - offset;
    return std::fabs(l.x) <= size.x * 0.5f && std::fabs(l.y) <= size.y * 0.5f;
}

float BoxCollider2D::IntersectSegment(Vec2 a, Vec2 b) const {
    const Affine inv = gameObject()->WorldToLocal();
    // An affine map keeps fractions along a segment, so the t found in local space also holds in
    // world space.
    return SegmentBox(inv.Apply(a) - offset, inv.Apply(b) - offset, {size.x * 0.5f, size.y * 0.5f});
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
    const Vec3 s = gameObject()->lossyScale();
    // The larger axis scale keeps the shape a circle under uneven scaling: radius 0.5 at scale (2,
    // 3) gives 1.5.
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const Vec2 c = gameObject()->LocalToWorld().Apply(offset);
    return (p - c).Length() <= r;
}

float CircleCollider2D::IntersectSegment(Vec2 a, Vec2 b) const {
    const Vec3 s = gameObject()->lossyScale();
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const Vec2 c = gameObject()->LocalToWorld().Apply(offset);
    const Vec2 d = b - a, f = a - c;
    if (f.Length() <= r) return 0;
    const float A = d.x * d.x + d.y * d.y;
    if (A < 1e-12f) return -1;
    const float B = 2 * (f.x * d.x + f.y * d.y);
    const float C = f.x * f.x + f.y * f.y - r * r;
    const float disc = B * B - 4 * A * C;
    if (disc < 0) return -1;
    // The smaller root is the entry point, since a start inside has already returned 0.
    const float t = (-B - std::sqrt(disc)) / (2 * A);
    return (t >= 0 && t <= 1) ? t : -1;
}

}  // namespace eng
