#pragma once
// 2D physics: rigid bodies, colliders, trigger contacts and point queries (Box2D underneath).
//
// The world has no gravity; the game is seen side-on but walked like a floor plan. Every
// collider lives on its object's layer (GameObject::Layer()).
//
//   auto* rb = player->AddComponent<Rigidbody2D>();          // dynamic, fixed rotation
//   player->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.4f});
//   auto* area = camp->AddComponent<CircleCollider2D>();      // no body: static
//   area->SetIsTrigger(true);
//   rb->SetVelocity({5, 0});                                  // every physics step
//   Physics2D::OverlapPointAll(p, LayerMask::GetMask({"Animal"}));
//
// Bodies. A collider belongs to the Rigidbody2D on its own object when there is an enabled
// one, and otherwise to a static body of its own. Box2D only makes contacts when one of the
// two bodies is dynamic, so moving things that must notice triggers (the player, the animal
// figures) carry dynamic bodies; camps, spots and areas are static triggers.
//
// Transforms. The physics step (Physics2D::System(), every 0.02 s of game time) first moves
// every body whose object was moved by game code since the last step (so dragging an object
// drags its body), then steps the world, then writes the positions of dynamic and kinematic
// bodies back to their objects. Objects have no rotation, so a body's angle is never written
// back; bodies have fixed rotation unless told otherwise. Scale is read when the shapes are
// built and again whenever it changes.
//
// Triggers. When a contact that involves at least one trigger collider begins or ends, both
// objects get OnTriggerEnter2D / OnTriggerExit2D with the other object, after the world step
// (never from inside it). Enter and exit alternate strictly per pair of colliders. A collider
// that leaves the world (disabled, its object deactivated or destroyed) ends its contacts at
// once: the objects still touching it get their exit while the leaving object still exists.
// Contacts between two solid colliders block each other and send no messages.
//
// The system joins the engine's frame by itself when the first body or collider enters the
// world (adding it again with Engine::AddSystem is harmless), and installs the colliders as
// the input's world point query, so pointer presses reach the objects under the pointer.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

// Bit masks of layers, as the queries take them. Layers 0..31 can be in a mask.
struct LayerMask {
    static constexpr std::uint32_t EVERYTHING = 0xffffffffu;
    static constexpr std::uint32_t NOTHING = 0u;
    // The mask of the named layers (unknown names are registered, as NameToLayer does).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    static std::uint32_t OfLayer(int layer);
    static bool Contains(std::uint32_t mask, int layer) { return (mask & OfLayer(layer)) != 0; }
};

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A body that moves its object. Dynamic bodies are moved by velocity and pushed by solid
// colliders; kinematic bodies move by velocity only; static ones stay where their object is.
class Rigidbody2D : public Component {
  public:
    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);

    // World units per second. Kept while the body is out of the world and applied on entry.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);

    // The body's position (its object's, while the body is out of the world).
    Vector2 Position() const;
    // Puts object and body at `position` at once, with no sweep (used while dragging).
    void SetPosition(Vector2 position);
    void MovePosition(Vector2 position) { SetPosition(position); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _fixedRotation = true;
    Vector2 _velocity{};
};

// One shape of a collider in its object's local space (before scale).
struct ColliderShape2D {
    enum class Kind { Circle, Polygon };
    Kind Type = Kind::Polygon;
    Vector2 Center{};               // circles
    float Radius = 0.f;             // circles
    std::vector<Vector2> Points{};  // convex polygons, 3..8 points
};

// Base of the colliders: trigger flag and offset, and the world membership.
class Collider2D : public Component {
  public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    // The Rigidbody2D this collider moves with, or nullptr for a static collider.
    Rigidbody2D* AttachedRigidbody() const;
    // True when the world point lies inside this collider (false while it is out of the world).
    bool OverlapPoint(Vector2 worldPoint) const;
    bool InWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    // The convex pieces of this collider in local space, offset included, scale not applied.
    virtual std::vector<ColliderShape2D> Shapes() const = 0;

  protected:
    // Subclasses call this when their shape changed; the shapes are rebuilt before the next
    // step or query, without ending contacts that still hold.
    void ShapeChanged();

  private:
    bool _isTrigger = false;
    Vector2 _offset{};
};

class BoxCollider2D : public Collider2D {
  public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    std::vector<ColliderShape2D> Shapes() const override;

  private:
    Vector2 _size{1.f, 1.f};
};

class CircleCollider2D : public Collider2D {
  public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    std::vector<ColliderShape2D> Shapes() const override;

  private:
    float _radius = 0.5f;
};

// A simple polygon (convex or not, either winding) given by its corner points in local
// space. Concave outlines are split into triangles; a point on any piece is inside.
class PolygonCollider2D : public Collider2D {
  public:
    const std::vector<Vector2>& Points() const { return _points; }
    // Fewer than 3 points, or an outline that cannot be split, leaves no shape (and a warning).
    void SetPoints(std::vector<Vector2> points);
    std::vector<ColliderShape2D> Shapes() const override;

  private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<ColliderShape2D> _pieces = SplitIntoConvex(_points);
    static std::vector<ColliderShape2D> SplitIntoConvex(const std::vector<Vector2>& points);
};

class Physics2D {
  public:
    // Every collider in the world under `worldPoint` whose object's layer is in `layerMask`,
    // each once, in no particular order.
    static std::vector<Collider2D*> OverlapPointAll(
        Vector2 worldPoint, std::uint32_t layerMask = LayerMask::EVERYTHING);
    // The same under a screen point (pixels, origin at the top left), through the main camera.
    static std::vector<Collider2D*> ScreenPointAll(Vector2 screenPoint,
                                                   std::uint32_t layerMask = LayerMask::EVERYTHING);

    // How screen points become world points for ScreenPointAll: the main camera's
    // conversion unless one is installed here (tests); with neither, screen points are
    // taken as world points.
    using ScreenToWorldFn = std::function<Vector2(Vector2)>;
    static void SetScreenToWorld(ScreenToWorldFn convert);

    // The frame system that steps the world (joins the frame by itself, see above).
    static EngineSystem* System();

    // Numbers for tests and the benchmark.
    static int BodyCount();
    static int ActiveContactPairs();
};

}  // namespace mc
