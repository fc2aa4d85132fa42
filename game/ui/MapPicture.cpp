/*
 * Paints a top-down picture of the scene's meshes into a sprite and makes the player and car icons
 * in code. Draw turns each mesh into a flat footprint in pixels, sorts the footprints by height
 * and fills them from the lowest up. EnsureStored keeps such a picture under a name and redraws it
 * once the owner it was drawn for is gone. Without CD_HAVE_RENDER the picture is plain background.
 */
#include "game/ui/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/LayerMask.h"
#include "engine/runtime/World.h"
#if CD_HAVE_RENDER
#include "engine/render/Renderer.h"
#endif

namespace game {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kMapPixels = 512;
const Color kBackground(0.16f, 0.22f, 0.16f, 1);
const Color kWater(0.22f, 0.45f, 0.78f, 1);

#if CD_HAVE_RENDER
// Things that move or belong to the interface are not part of the map.
bool IsMapped(const engine::GameObject* go) {
    // The parents are checked too, so a mesh deep inside a moving body or a canvas is left out
    // along with its root.
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const std::string type = c->TypeName();
            if (type == "Rigidbody" || type == "Canvas" || type == "CharacterMotor" ||
                type == "Camera")
                return false;
        }
    }
    return true;
}

struct Footprint {
    float top = 0;       // world height of the highest point, for the paint order
    Vector2 corners[4];  // in pixels, counter-clockwise or clockwise
    bool round = false;  // spheres and cylinders: the ellipse inside the corners
    Color color;
};

Color MapColor(const engine::MeshRenderer& r) {
    engine::MaterialPtr m = r.sharedMaterial();
    Color c = m ? m->color() : r.color;
    // Footprints are painted opaque, whatever the material's alpha.
    c.a = 1;
    const std::string layer = engine::LayerMask::LayerToName(r.gameObject()->layer());
    if (layer == "Water") return kWater;
    // Buildings keep 65% of their own colour and take 35% of a common grey-brown.
    if (layer == "Building") return Color::Lerp(c, Color(0.35f, 0.33f, 0.3f, 1), 0.35f);
    return c;
}

bool Inside(const Vector2 (&q)[4], Vector2 p) {
    // Same side of every edge (either winding).
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = q[i], b = q[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    // A zero cross product sets neither flag, so points exactly on an edge count as inside.
    return !(pos && neg);
}

void Paint(engine::Sprite& out, const Footprint& f) {
    float x0 = f.corners[0].x, x1 = x0, y0 = f.corners[0].y, y1 = y0;
    for (const Vector2& c : f.corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    // The bounding box is clamped to the sprite, so a footprint partly or wholly off the map
    // writes no pixel outside it.
    int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(out.width - 1, int(std::ceil(x1)));
    int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(out.height - 1, int(std::ceil(y1)));
    // The ellipse of a round footprint, in the footprint's own axes.
    Vector2 centre = (f.corners[0] + f.corners[2]) * 0.5f;
    // Half-axes of the footprint, from its centre to the middle of two neighbouring sides.
    Vector2 u = (f.corners[1] - f.corners[0]) * 0.5f, v = (f.corners[3] - f.corners[0]) * 0.5f;
    float uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y;
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            // Pixels are tested at their centres.
            Vector2 p{x + 0.5f, y + 0.5f};
            if (f.round) {
                // A footprint seen edge-on has a half-axis of length zero, and the divisions below
                // need both lengths above zero.
                if (uu <= 0 || vv <= 0) continue;
                Vector2 d = p - centre;
                // The offset measured in half-axes. With u = (4, 0) and v = (0, 2), d = (2, 1)
                // gives a = b = 0.5, a sum of 0.5, and is painted; d = (4, 1) gives 1 + 0.25 and
                // is skipped.
                float a = (d.x * u.x + d.y * u.y) / uu, b = (d.x * v.x + d.y * v.y) / vv;
                if (a * a + b * b > 1) continue;
            } else if (!Inside(f.corners, p)) {
                continue;
            }
            out.SetPixel(x, y, f.color);
        }
    }
}
#endif

}  // namespace

engine::Sprite MapPicture::Draw(Vector3 bottomLeft, Vector3 topRight, int width, int height) {
    engine::Sprite out(width, height, kBackground);
#if CD_HAVE_RENDER
    float spanX = topRight.x - bottomLeft.x, spanZ = topRight.z - bottomLeft.z;
    // Written as a negated comparison so that NaN is rejected along with zero, before toPixels
    // divides by the spans.
    if (!(std::fabs(spanX) > 0) || !(std::fabs(spanZ) > 0)) return out;
    auto toPixels = [&](Vector3 w) {
        // World x and z map linearly to pixels. With x running from -100 to 100 over 512 pixels, x
        // = 50 lands on 150 / 200 * 512 = 384.
        return Vector2{(w.x - bottomLeft.x) / spanX * width, (w.z - bottomLeft.z) / spanZ * height};
    };
    std::vector<Footprint> prints;
    for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !IsMapped(r->gameObject())) continue;
        engine::Bounds b = r->localBounds();
        const engine::Transform* t = r->transform();
        Vector3 lo = b.min(), hi = b.max();
        Footprint f;
        // The top face of the local box is transformed corner by corner, so a turned object keeps
        // its turned outline instead of growing to a world-aligned box. The corners must go round
        // in order, since Inside and the half-axes in Paint rely on neighbours.
        f.corners[0] = toPixels(t->TransformPoint({lo.x, hi.y, lo.z}));
        f.corners[1] = toPixels(t->TransformPoint({hi.x, hi.y, lo.z}));
        f.corners[2] = toPixels(t->TransformPoint({hi.x, hi.y, hi.z}));
        f.corners[3] = toPixels(t->TransformPoint({lo.x, hi.y, hi.z}));
        f.top = r->bounds().max().y;
        f.color = MapColor(*r);
        auto* filter = r->GetComponent<engine::MeshFilter>();
        f.round = filter && (filter->primitive == engine::PrimitiveType::Sphere ||
                             filter->primitive == engine::PrimitiveType::Cylinder ||
                             filter->primitive == engine::PrimitiveType::Capsule);
        prints.push_back(f);
    }
    // Lowest first, so higher things cover what lies beneath them; equal heights keep the order in
    // which they were found.
    std::stable_sort(prints.begin(), prints.end(),
                     [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
    for (const Footprint& f : prints) Paint(out, f);
#endif
    return out;
}

void MapPicture::EnsureIcons() {
    constexpr int n = 64;
    const Color outline(0.08f, 0.08f, 0.08f, 1), none = Color::clear();
    // A sprite already stored under this name is kept.
    if (!engine::Sprites::Find("map_player")) {
        engine::Sprite arrow(n, n, none);
        // A broad arrow head: inside when below both slanted edges and above the notch.
        auto inside = [](float x, float y, float grow) {
            float ax = std::fabs(x - 32) - grow;
            // The sides narrow towards the tip at y = 60: at y = 20 the half-width is (60 - 20) *
            // 0.5 = 20 pixels. A grow of 3 loosens the limits, and the outline is drawn where only
            // that larger shape matches.
            return y <= 60 + grow && y >= 4 - grow && ax <= (60 - y) * 0.5f + grow &&
                   y >= 4 + ax * 0.6f - grow;
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                if (inside(px, py, 0))
                    arrow.SetPixel(x, y, Color::white());
                else if (inside(px, py, 3))
                    arrow.SetPixel(x, y, outline);
            }
        engine::Sprites::Set("map_player", std::move(arrow));
    }
    if (!engine::Sprites::Find("map_car")) {
        engine::Sprite car(n, n, none);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // A rounded rectangle, taller than wide, with a dark windscreen near the top.
                float dx = std::max(0.0f, std::fabs(x + 0.5f - 32) - 10),
                      dy = std::max(0.0f, std::fabs(y + 0.5f - 32) - 20);
                // Distance to an inner box of 20 by 40 pixels. Up to 9 is body, giving 38 by 58
                // with rounded corners, and up to 12 is outline, which just fills the 64 pixel
                // height.
                float d = std::sqrt(dx * dx + dy * dy);
                if (d <= 9)
                    car.SetPixel(x, y,
                                 y >= 38 && y <= 44 && std::fabs(x + 0.5f - 32) < 14
                                     ? outline
                                     : Color::white());
                else if (d <= 12)
                    car.SetPixel(x, y, outline);
            }
        engine::Sprites::Set("map_car", std::move(car));
    }
}

bool MapPicture::EnsureStored(const std::string& name, Vector3 bottomLeft, Vector3 topRight,
                              const engine::Object* owner) {
    // Weak pointers, so this table does not keep an owner's handle alive.
    static std::map<std::string, std::weak_ptr<engine::ObjectHandle>> drawnBy;
    if (name.empty()) return false;
    auto it = drawnBy.find(name);
    if (it != drawnBy.end() && engine::Sprites::Find(name)) {
        auto handle = it->second.lock();
        // The stored picture is reused only while the owner recorded for it still exists;
        // otherwise the name is drawn again, even if a sprite is there.
        if (handle && handle->object) return true;
    }
    // Draw would return bare background for such an area, and that must not be stored as a map.
    if (!(std::fabs(topRight.x - bottomLeft.x) > 0) || !(std::fabs(topRight.z - bottomLeft.z) > 0))
        return false;
    if (!engine::Sprites::Set(name, Draw(bottomLeft, topRight, kMapPixels, kMapPixels)))
        return false;
    // Without an owner nothing is recorded, so a later call for that name draws again.
    if (owner) drawnBy[name] = owner->Handle();
    return true;
}

}  // namespace game
