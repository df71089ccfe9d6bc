#pragma once
// Small scene components of the world's scenery, and the helpers the world builder places
// its pictures and colliders with.
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class SpriteRenderer;
class PolygonCollider2D;
class BoxCollider2D;

// Drifts its object sideways at Speed units per second, wrapping from MaxX back to MinX.
class CloudDrift : public Component {
  public:
    float Speed = 0.2f;
    float MinX = -38.f;
    float MaxX = 38.f;
    void Update() override;
};

// Keeps `Shown` active exactly while `Watched` is inactive (itself, not its parents): the
// for-sale sign of a camp not bought yet, the ground of an area once its blocker is gone.
// Lives on an object that stays active.
class ShowWhileInactive : public Component {
  public:
    void Watch(GameObject* watched, GameObject* shown) {
        _pairs.push_back({watched, shown});
        Apply();
    }
    void Start() override { Apply(); }
    void Update() override { Apply(); }

  private:
    struct Pair {
        Weak<GameObject> Watched;
        Weak<GameObject> Shown;
    };
    void Apply();
    std::vector<Pair> _pairs;
};

namespace world_build {

// A new object under `parent` at local position `at`.
GameObject* Make(std::string_view name, GameObject* parent, Vector2 at, float z = 0.f);
// Puts the picture assets/<path>.svg on `obj` at drawing order `order`.
SpriteRenderer* AddPicture(GameObject* obj, std::string_view path, Vector2 pivot, int order,
                           Color tint = Color::White());
// A picture on a new object.
GameObject* Picture(std::string_view name, GameObject* parent, std::string_view path, Vector2 pivot,
                    Vector2 at, int order, float scale = 1.f);
// Points given in picture pixels (y down) of a picture of `size` pixels with `pivot`, as
// local world units of an object standing at that pivot.
std::vector<Vector2> FromPixels(const std::vector<Vector2>& pixels, Vector2 size, Vector2 pivot);
// A collider child on the named layer; `trigger` false makes it solid (it blocks the player).
PolygonCollider2D* PolygonArea(GameObject* parent, std::string_view name, std::string_view layer,
                               const std::vector<Vector2>& points, bool trigger);
BoxCollider2D* BoxArea(GameObject* parent, std::string_view name, std::string_view layer,
                       Vector2 centre, Vector2 size, bool trigger);

}  // namespace world_build
}  // namespace mc
