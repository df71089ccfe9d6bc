#pragma once
// Internals of the physics service: the Box2D world (physics_world.cpp) that the bodies,
// the colliders and Physics2D talk to. Not for game code: Box2D types stay behind this class.
//
// Design note.
// - Components tell the world when they enter (OnEnable) and leave (OnDisable) and when
//   their settings change; the world owns every Box2D object. Records are kept in
//   registration order, so stepping and queries are deterministic.
// - A collider record gets a fresh serial each time it enters the world. Contact events
//   carry serials, never Box2D pointers, so an event about a collider that has left (or
//   left and come back) is recognised as stale and dropped.
// - Box2D reports begin/end per pair of fixtures from inside b2World::Step. The listener
//   only queues them; after the step the queue is folded into a per-collider-pair count,
//   and only a change between "not touching" and "touching" is delivered. A collider whose
//   fixtures are rebuilt (new size, new body) inside one step therefore does not flicker.
// - Leaving the world ends the leaving collider's pairs at once, while both objects still
//   exist, which is the only moment the remaining object can be handed the leaving one.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace mc::physics_detail {

struct BodyRecord {
    Rigidbody2D* Rb = nullptr;
    b2Body* Body = nullptr;
    Vector2 LastPosition{};      // where the body and the object last agreed
    Vector2 PreviousPosition{};  // where it was before the last step
};

struct ColliderRecord {
    Collider2D* Collider = nullptr;
    std::uint64_t Serial = 0;
    std::vector<b2Fixture*> Fixtures;
    b2Body* Host = nullptr;         // the body the fixtures are on
    Rigidbody2D* HostRb = nullptr;  // nullptr when the host is the collider's own static body
    Vector2 LastPosition{};         // of the own static body
    Vector2 Scale{1.f, 1.f};        // scale the shapes were built with
    bool Dirty = false;             // shapes to be rebuilt before the next step or query
};

class PhysicsWorld : public b2ContactListener {
  public:
    static PhysicsWorld& Get();

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    b2Body* BodyOf(const Rigidbody2D& rb) const;
    // Puts the body at `position` at once and takes it as agreed with the object.
    void TeleportBody(Rigidbody2D& rb, Vector2 position);
    // The body's settings and motion; nothing (or nullopt) while it is not in the world.
    void SetBodyType(const Rigidbody2D& rb, RigidbodyType2D type);
    void SetFixedRotation(const Rigidbody2D& rb, bool fixed);
    std::optional<Vector2> BodyVelocity(const Rigidbody2D& rb) const;
    void SetBodyVelocity(const Rigidbody2D& rb, Vector2 velocity);
    std::optional<Vector2> BodyPosition(const Rigidbody2D& rb) const;
    // Most corners of one convex polygon piece.
    static constexpr std::size_t MAX_POLYGON_VERTICES = b2_maxPolygonVertices;

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void MarkDirty(const Collider2D& c);
    const ColliderRecord* Find(const Collider2D& c) const;

    std::vector<Collider2D*> OverlapPoint(Vector2 worldPoint, std::uint32_t layerMask);
    bool TestPoint(const Collider2D& c, Vector2 worldPoint);
    void Step(float dt);
    // Draws every moving body between its last two steps (see Physics2D::System()).
    void Interpolate(float stepFraction);

    static EngineSystem* System();
    int BodyCount() const { return _world ? _world->GetBodyCount() : 0; }
    int ActivePairs() const;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

  private:
    struct ContactEvent {
        bool Begin = false;
        std::uint64_t A = 0;
        std::uint64_t B = 0;
    };
    struct PairState {
        int Count = 0;           // touching fixture pairs as of the last dispatch
        bool LoEntered = false;  // the lower serial's object has had its enter message
        bool HiEntered = false;  // and the higher one's
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    b2World& World();
    BodyRecord* FindBody(const Rigidbody2D& rb);
    ColliderRecord* FindCollider(const Collider2D& c);
    ColliderRecord* FindSerial(std::uint64_t serial);
    void Build(ColliderRecord& rec);
    void Unbuild(ColliderRecord& rec);
    void SyncToBodies();
    void WriteBack();
    void Dispatch();
    // Drops the record of `serial` and ends its pairs, delivering the exits last.
    void Retire(std::uint64_t serial);
    void QueueContact(b2Contact* contact, bool begin);

    std::unique_ptr<b2World> _world;
    std::vector<std::unique_ptr<BodyRecord>> _bodies;
    std::vector<std::unique_ptr<ColliderRecord>> _colliders;
    std::vector<ContactEvent> _events;
    std::map<PairKey, PairState> _pairs;
    std::uint64_t _nextSerial = 0;
};

}  // namespace mc::physics_detail
