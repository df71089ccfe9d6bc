/*
 * Two per-frame components keep scenery moving and paired objects in opposite active states, while
 * the free functions assemble pictures and colliders from child objects. Every helper that needs a
 * new object gets it from Make, which places it relative to its parent. Outlines traced on a
 * picture pass through FromPixels before PolygonArea takes them.
 */
#include "scenes/game_world_props.h"

#include <string>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/time.h"

namespace mc {

void CloudDrift::Update() {
    Vector3 p = Owner()->LocalPosition();
    p.x += Speed * Time::DeltaTime();
    // Carries the overshoot across the wrap so the spacing between clouds holds: with the default
    // bounds, 38.1 becomes -37.9.
    if (p.x > MaxX) p.x = MinX + (p.x - MaxX);
    Owner()->SetLocalPosition(p);
}

void ShowWhileInactive::Apply() {
    // A pair is skipped once either object is gone. If two pairs share one Shown, the later pair
    // decides.
    for (const Pair& pair : _pairs) {
        GameObject* watched = pair.Watched.Get();
        GameObject* shown = pair.Shown.Get();
        if (watched && shown) shown->SetActive(!watched->ActiveSelf());
    }
}

namespace world_build {

GameObject* Make(std::string_view name, GameObject* parent, Vector2 at, float z) {
    GameObject* obj = GameObject::Create(std::string(name), parent);
    obj->SetLocalPosition({at.x, at.y, z});
    return obj;
}

SpriteRenderer* AddPicture(GameObject* obj, std::string_view path, Vector2 pivot, int order,
                           Color tint) {
    auto* r = obj->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprites::Load(path, pivot));
    r->SetSortingOrder(order);
    r->SetColor(tint);
    return r;
}

GameObject* Picture(std::string_view name, GameObject* parent, std::string_view path, Vector2 pivot,
                    Vector2 at, int order, float scale) {
    GameObject* obj = Make(name, parent, at);
    if (scale != 1.f) obj->SetLocalScale({scale, scale, 1.f});
    AddPicture(obj, path, pivot, order);
    return obj;
}

// The pivot becomes the origin and y flips to point up, at 100 pixels per unit. For a 200 x 100
// picture with pivot (0.5, 0), pixel (150, 40) becomes (0.5, 0.6).
std::vector<Vector2> FromPixels(const std::vector<Vector2>& pixels, Vector2 size, Vector2 pivot) {
    std::vector<Vector2> out;
    out.reserve(pixels.size());
    const float px = pivot.x * size.x, py = (1.f - pivot.y) * size.y;  // pivot in pixels, y down
    for (Vector2 p : pixels) out.push_back({(p.x - px) / 100.f, (py - p.y) / 100.f});
    return out;
}

PolygonCollider2D* PolygonArea(GameObject* parent, std::string_view name, std::string_view layer,
                               const std::vector<Vector2>& points, bool trigger) {
    // The object stays at the parent's origin, so the points are read in the parent's local space.
    GameObject* obj = Make(name, parent, {});
    obj->SetLayer(layer);
    auto* poly = obj->AddComponent<PolygonCollider2D>();
    poly->SetPoints(points);
    poly->SetIsTrigger(trigger);
    return poly;
}

BoxCollider2D* BoxArea(GameObject* parent, std::string_view name, std::string_view layer,
                       Vector2 centre, Vector2 size, bool trigger) {
    GameObject* obj = Make(name, parent, {});
    obj->SetLayer(layer);
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    // The centre goes into the collider's offset, since the object itself sits at the parent's
    // origin.
    box->SetOffset(centre);
    box->SetIsTrigger(trigger);
    return box;
}

}  // namespace world_build
}  // namespace mc
