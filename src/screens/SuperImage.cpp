// The dimming frame: eight corners of an outer and an inner rectangle joined into a frame of triangles.
#include "screens/SuperImage.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace game {
namespace {

/// Corners of a rectangle (min, max) of `rt`'s object in that object's own local canvas units.
void LocalRect(const eng::RectTransform& rt, eng::Vec2& lo, eng::Vec2& hi) {
    const eng::Vec2 size = rt.RectSize();
    lo = {-rt.pivot.x * size.x, -rt.pivot.y * size.y};
    hi = {lo.x + size.x, lo.y + size.y};
}

}  // namespace

void SuperImage::Awake() {
    Mesh();
}

void SuperImage::OnEnable() {
    if (eng::UIMesh* m = Mesh()) m->SetEnabled(true);
    Rebuild();
}

void SuperImage::OnDisable() {
    if (eng::UIMesh* m = Mesh()) {
        m->vertices.clear();
        m->indices.clear();
        m->SetEnabled(false);
    }
}

void SuperImage::LateUpdate() {
    Rebuild();
}

eng::UIMesh* SuperImage::Mesh() {
    if (!mesh_) {
        mesh_ = gameObject()->GetComponent<eng::UIMesh>();
        if (!mesh_) mesh_ = gameObject()->AddComponent<eng::UIMesh>();
    }
    return mesh_;
}

bool SuperImage::Window(eng::Vec2& lo, eng::Vec2& hi) const {
    if (!hole || !hole->gameObject() || !hole->gameObject()->activeInHierarchy()) return false;
    const eng::Vec2 size = hole->RectSize();
    if (size.x <= 0 || size.y <= 0) return false;
    eng::Vec2 hlo, hhi;
    LocalRect(*hole, hlo, hhi);
    // The hole's corners carried into this object's space (they may sit under another parent).
    const eng::Affine toMine = gameObject()->WorldToLocal() * hole->gameObject()->LocalToWorld();
    const eng::Vec2 a = toMine.Apply(hlo), b = toMine.Apply(hhi);
    lo = {std::min(a.x, b.x) + margin.x, std::min(a.y, b.y) + margin.w};
    hi = {std::max(a.x, b.x) - margin.z, std::max(a.y, b.y) - margin.y};
    return hi.x > lo.x && hi.y > lo.y;
}

void SuperImage::Rebuild() {
    eng::UIMesh* m = Mesh();
    if (!m || !isActiveAndEnabled()) return;
    m->sprite = texture;
    m->color = color;
    m->vertices.clear();
    m->indices.clear();
    const auto* rt = gameObject()->GetComponent<eng::RectTransform>();
    if (!rt) return;
    eng::Vec2 olo, ohi;
    LocalRect(*rt, olo, ohi);
    auto vertex = [m](eng::Vec2 p, float u, float v) {
        eng::DrawVertex dv;
        dv.x = p.x;
        dv.y = p.y;
        dv.u = u;
        dv.v = v;
        m->vertices.push_back(dv);
    };
    // Outer corners 0..3 (bottom-left, bottom-right, top-right, top-left).
    vertex(olo, 0, 1);
    vertex({ohi.x, olo.y}, 1, 1);
    vertex(ohi, 1, 0);
    vertex({olo.x, ohi.y}, 0, 0);

    eng::Vec2 ilo, ihi;
    if (!Window(ilo, ihi)) {
        m->indices = {0, 1, 2, 0, 2, 3};
        return;
    }
    // The window never reaches past the picture.
    ilo = {std::clamp(ilo.x, olo.x, ohi.x), std::clamp(ilo.y, olo.y, ohi.y)};
    ihi = {std::clamp(ihi.x, olo.x, ohi.x), std::clamp(ihi.y, olo.y, ohi.y)};
    // Inner corners 4..7 in the same order; the picture's corners map to the texture's corners.
    vertex(ilo, 0, 1);
    vertex({ihi.x, ilo.y}, 1, 1);
    vertex(ihi, 1, 0);
    vertex({ilo.x, ihi.y}, 0, 0);
    // Four bands (bottom, right, top, left), two triangles each.
    m->indices = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
}

}  // namespace game
