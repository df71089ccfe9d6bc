// The Box2D world behind the physics components: bodies, the fixed step, trigger dispatch and
// point queries. See physics_world.h for the design note.
#include "platform/physics/detail/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/runtime/log.h"

namespace mc {

namespace physics_detail {

namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Positions closer than this count as equal when deciding whether game code moved an object.
constexpr float MOVE_EPSILON = 1e-4f;
// Smallest area a polygon piece may have; Box2D cannot build thinner ones.
constexpr float MIN_POLYGON_AREA = 1e-4f;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

bool Moved(Vector2 a, Vector2 b) {
    return std::fabs(a.x - b.x) > MOVE_EPSILON || std::fabs(a.y - b.y) > MOVE_EPSILON;
}

Vector2 ObjectPosition(const Component& c) {
    return c.Owner()->Position().XY();
}

// Sums the cross products of neighbouring corners, which gives twice the signed area. The corners
// (0,0), (2,0), (2,1), (0,1) sum to 4, so the area is 2. Taking the absolute value makes the
// winding irrelevant, which matters when a negative scale mirrors the shape.
float PolygonArea(const std::vector<b2Vec2>& pts) {
    float twice = 0.f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const b2Vec2& a = pts[i];
        const b2Vec2& b = pts[(i + 1) % pts.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// The pointer is the one Build stored in the fixture. It stays valid while the list grows, because
// the list holds records by unique_ptr and only those pointers move.
ColliderRecord* RecordOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}

class PhysicsSystem : public EngineSystem {
  public:
    SystemSlot Slot() const override { return SystemSlot::Physics; }
    void PhysicsStep(float fixedDelta) override { PhysicsWorld::Get().Step(fixedDelta); }
    void Interpolate(float stepFraction) override { PhysicsWorld::Get().Interpolate(stepFraction); }
};
PhysicsSystem g_system;

// An object with several colliders under the point is listed once, at the place of its first hit.
std::vector<GameObject*> ObjectsUnder(Vector2 worldPoint) {
    std::vector<GameObject*> out;
    for (Collider2D* c : PhysicsWorld::Get().OverlapPoint(worldPoint, LayerMask::EVERYTHING))
        if (std::find(out.begin(), out.end(), c->Owner()) == out.end()) out.push_back(c->Owner());
    return out;
}

// The world joins the frame, and pointer presses find objects by their colliders.
void JoinFrame() {
    // Runs again for each new body or collider, handing over the same system and query function
    // each time.
    Engine::AddSystem(&g_system);
    Input::SetWorldPointQuery(ObjectsUnder);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

b2World& PhysicsWorld::World() {
    // Created with the first body, without gravity. The listener is attached before anything can
    // touch, so no contact is missed.
    if (!_world) {
        _world = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
        _world->SetContactListener(this);
    }
    return *_world;
}

BodyRecord* PhysicsWorld::FindBody(const Rigidbody2D& rb) {
    for (auto& b : _bodies)
        if (b->Rb == &rb) return b.get();
    return nullptr;
}

b2Body* PhysicsWorld::BodyOf(const Rigidbody2D& rb) const {
    for (auto& b : _bodies)
        if (b->Rb == &rb) return b->Body;
    return nullptr;
}

ColliderRecord* PhysicsWorld::FindCollider(const Collider2D& c) {
    for (auto& r : _colliders)
        if (r->Collider == &c) return r.get();
    return nullptr;
}

const ColliderRecord* PhysicsWorld::Find(const Collider2D& c) const {
    for (auto& r : _colliders)
        if (r->Collider == &c) return r.get();
    return nullptr;
}

// Serials count up and are not reused, so an event about a removed collider finds nothing, even if
// a new collider has taken the same address.
ColliderRecord* PhysicsWorld::FindSerial(std::uint64_t serial) {
    for (auto& r : _colliders)
        if (r->Serial == serial) return r.get();
    return nullptr;
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (FindBody(rb)) return;
    JoinFrame();
    auto rec = std::make_unique<BodyRecord>();
    rec->Rb = &rb;
    rec->LastPosition = ObjectPosition(rb);
    // Equal positions mean that drawing before the first step gets no offset.
    rec->PreviousPosition = rec->LastPosition;
    b2BodyDef def;
    switch (rb.BodyType()) {
        case RigidbodyType2D::Dynamic:
            def.type = b2_dynamicBody;
            break;
        case RigidbodyType2D::Kinematic:
            def.type = b2_kinematicBody;
            break;
        case RigidbodyType2D::Static:
            def.type = b2_staticBody;
            break;
    }
    def.position = ToB2(rec->LastPosition);
    def.fixedRotation = rb.FixedRotation();
    def.gravityScale = 0.f;
    // A sleeping body stops updating its contacts, and a dragged figure must notice the
    // spot it is dropped on: nothing in this game sleeps.
    def.allowSleep = false;
    def.linearVelocity = ToB2(rb.Velocity());
    rec->Body = World().CreateBody(&def);
    // Has to be listed before the colliders below are rebuilt, because Build looks the body up in
    // this list.
    _bodies.push_back(std::move(rec));

    // Colliders of this object that stood on their own static bodies now move with this one.
    for (auto& c : _colliders) {
        if (c->Collider->Owner() == rb.Owner() && c->HostRb == nullptr) {
            Unbuild(*c);
            Build(*c);
        }
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    auto it =
        std::find_if(_bodies.begin(), _bodies.end(), [&](const auto& b) { return b->Rb == &rb; });
    if (it == _bodies.end()) return;
    std::unique_ptr<BodyRecord> rec = std::move(*it);
    // Taken off the list first so that Build no longer finds this body and gives the colliders
    // static ones; `rec` keeps the record alive until the body is destroyed.
    _bodies.erase(it);
    // Interpolate no longer visits this object, so an old offset would stay on it.
    rb.Owner()->SetDrawOffset({});
    // Its colliders go back to static bodies of their own (they leave with their own
    // OnDisable when the whole object goes). Rebuilt within one step, nothing flickers.
    std::vector<ColliderRecord*> moved;
    for (auto& c : _colliders) {
        if (c->HostRb == &rb) {
            Unbuild(*c);
            moved.push_back(c.get());
        }
    }
    // Destroying the body frees any fixtures still on it, so the colliders are detached before
    // this and rebuilt after it.
    World().DestroyBody(rec->Body);
    for (ColliderRecord* c : moved) Build(*c);
}

void PhysicsWorld::TeleportBody(Rigidbody2D& rb, Vector2 position) {
    if (BodyRecord* rec = FindBody(rb)) {
        rec->Body->SetTransform(ToB2(position), 0.f);
        // The object itself is not moved here. Unless its own position matches, the next
        // SyncToBodies sees a difference and puts the body back where the object is.
        rec->LastPosition = position;
        rec->PreviousPosition = position;  // a jump is not drawn as a glide
        rb.Owner()->SetDrawOffset({});
    }
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (FindCollider(c)) return;
    JoinFrame();
    auto rec = std::make_unique<ColliderRecord>();
    rec->Collider = &c;
    // Counts from before use, so the first collider gets a serial one above the counter's starting
    // value.
    rec->Serial = ++_nextSerial;
    ColliderRecord& r = *rec;
    _colliders.push_back(std::move(rec));
    Build(r);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    auto it = std::find_if(_colliders.begin(), _colliders.end(),
                           [&](const auto& r) { return r->Collider == &c; });
    if (it == _colliders.end()) return;
    // Destroying fixtures that touch something calls EndContact, which reads the serial from the
    // record, so the record must still exist here. Dispatch later drops those events because the
    // serial is gone; Retire sends the exits instead.
    Unbuild(**it);
    const std::uint64_t serial = (*it)->Serial;
    // Exits are delivered last: their handlers may add or remove colliders.
    Retire(serial);
}

void PhysicsWorld::MarkDirty(const Collider2D& c) {
    // Only sets a flag; SyncToBodies does the rebuilding, so several changes in a row cost one
    // rebuild. A collider outside the world is ignored, as AddCollider builds it afresh.
    if (ColliderRecord* rec = FindCollider(c)) rec->Dirty = true;
}

// Expects a record with no host and no fixtures, since it appends to the fixture list. Shapes that
// are too small or have an unusable number of corners are skipped, so a collider can be in the
// world without any fixture.
void PhysicsWorld::Build(ColliderRecord& rec) {
    Collider2D& c = *rec.Collider;
    GameObject& owner = *c.Owner();
    const Vector3 s3 = owner.LossyScale();
    rec.Scale = {s3.x, s3.y};
    rec.Dirty = false;

    Rigidbody2D* rb = owner.GetComponent<Rigidbody2D>();
    // A Rigidbody2D component whose body is not in the world counts as none, and the collider then
    // gets a static body.
    BodyRecord* body = rb ? FindBody(*rb) : nullptr;
    if (body) {
        rec.Host = body->Body;
        rec.HostRb = rb;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        rec.LastPosition = owner.Position().XY();
        def.position = ToB2(rec.LastPosition);
        rec.Host = World().CreateBody(&def);
        rec.HostRb = nullptr;
    }

    const float sx = rec.Scale.x, sy = rec.Scale.y;
    for (const ColliderShape2D& shape : c.Shapes()) {
        b2FixtureDef fd;
        fd.density = 1.f;
        fd.friction = 0.f;
        fd.isSensor = c.IsTrigger();
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
        if (shape.Type == ColliderShape2D::Kind::Circle) {
            // A circle cannot become an ellipse, so the larger scale decides: radius 0.5 at scale
            // (2, -3) becomes 1.5.
            const float r = shape.Radius * std::max(std::fabs(sx), std::fabs(sy));
            // Written this way round so that a NaN radius is skipped too.
            if (!(r > 0.f)) continue;
            b2CircleShape circle;
            circle.m_p.Set(shape.Center.x * sx, shape.Center.y * sy);
            circle.m_radius = r;
            fd.shape = &circle;
            // Box2D copies the shape into the fixture, so the local one may go out of scope.
            rec.Fixtures.push_back(rec.Host->CreateFixture(&fd));
        } else {
            if (shape.Points.size() < 3 || shape.Points.size() > b2_maxPolygonVertices) continue;
            std::vector<b2Vec2> pts;
            for (Vector2 p : shape.Points) pts.push_back({p.x * sx, p.y * sy});
            // Measured after scaling: a 1 by 1 box at scale 0.005 has area 0.000025 and is left
            // out.
            if (PolygonArea(pts) < MIN_POLYGON_AREA) continue;
            b2PolygonShape poly;
            // Box2D works out the hull itself, so corners whose winding was flipped by a mirrored
            // scale are accepted.
            poly.Set(pts.data(), int32(pts.size()));
            fd.shape = &poly;
            rec.Fixtures.push_back(rec.Host->CreateFixture(&fd));
        }
    }
}

void PhysicsWorld::Unbuild(ColliderRecord& rec) {
    if (!rec.Host) return;
    if (rec.HostRb == nullptr) {
        World().DestroyBody(rec.Host);  // its fixtures go with it
    } else {
        // The body belongs to the Rigidbody2D and stays; only this collider's fixtures leave it.
        for (b2Fixture* f : rec.Fixtures) rec.Host->DestroyFixture(f);
    }
    rec.Fixtures.clear();
    rec.Host = nullptr;
    rec.HostRb = nullptr;
}

// ---- the step ----

void PhysicsWorld::SyncToBodies() {
    for (auto& b : _bodies) {
        const Vector2 p = ObjectPosition(*b->Rb);
        // Compared with the position last exchanged, not with the body's current one, so only
        // moves made from outside the simulation are carried over.
        if (Moved(p, b->LastPosition)) {
            b->Body->SetTransform(ToB2(p), 0.f);
            b->LastPosition = p;
        }
    }
    for (auto& rec : _colliders) {
        GameObject& owner = *rec->Collider->Owner();
        const Vector3 s = owner.LossyScale();
        Rigidbody2D* rb = owner.GetComponent<Rigidbody2D>();
        Rigidbody2D* wantedHost = (rb && FindBody(*rb)) ? rb : nullptr;
        // Scale is baked into the fixtures, so a change of scale needs a rebuild, as does gaining
        // or losing a body. Colliders hosted by a Rigidbody2D need no move of their own, because
        // they travel with it.
        if (rec->Dirty || s.x != rec->Scale.x || s.y != rec->Scale.y || wantedHost != rec->HostRb) {
            Unbuild(*rec);
            Build(*rec);
        } else if (rec->HostRb == nullptr) {
            const Vector2 p = owner.Position().XY();
            if (Moved(p, rec->LastPosition)) {
                rec->Host->SetTransform(ToB2(p), 0.f);
                rec->LastPosition = p;
            }
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& b : _bodies) {
        if (b->Rb->BodyType() == RigidbodyType2D::Static) continue;
        const b2Vec2 p = b->Body->GetPosition();
        GameObject& owner = *b->Rb->Owner();
        // Physics is flat, so the object's own z is kept.
        owner.SetPosition({p.x, p.y, owner.Position().z});
        // Remembered so that the next SyncToBodies does not take this write for a move by game
        // code.
        b->LastPosition = {p.x, p.y};
    }
}

void PhysicsWorld::Step(float dt) {
    if (!_world) return;
    SyncToBodies();
    // Taken after the sync and before the simulation, so drawing glides over the simulated
    // movement only and not over a jump made by game code.
    for (auto& b : _bodies) b->PreviousPosition = b->LastPosition;
    _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    WriteBack();
    // Comes last, so handlers see the new positions and may change the world, which Box2D keeps
    // locked during its own step.
    Dispatch();
}

void PhysicsWorld::Interpolate(float stepFraction) {
    for (auto& b : _bodies) {
        GameObject& owner = *b->Rb->Owner();
        const Vector2 now = ObjectPosition(*b->Rb);
        // A static body, or one that game code has put somewhere since the step, is drawn
        // where it is.
        if (b->Rb->BodyType() == RigidbodyType2D::Static || Moved(now, b->LastPosition)) {
            owner.SetDrawOffset({});
            continue;
        }
        // With previous x 1, last x 3 and fraction 0.25 the object is drawn at 1.5, an offset of
        // -1.5 from where it stands.
        const Vector2 drawn =
            b->PreviousPosition + (b->LastPosition - b->PreviousPosition) * stepFraction;
        owner.SetDrawOffset(drawn - now);
    }
}

// ---- contacts ----

void PhysicsWorld::QueueContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Two solid colliders block each other; only trigger contacts become messages.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    ContactEvent e;
    e.Begin = begin;
    // Serials are stored rather than pointers, because a collider may leave the world before the
    // event is handled.
    e.A = RecordOf(fa)->Serial;
    e.B = RecordOf(fb)->Serial;
    _events.push_back(e);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    QueueContact(contact, true);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    QueueContact(contact, false);
}

namespace {
// Holds weak references, since a handler run for an earlier message may destroy either object.
struct TriggerMessage {
    bool Enter = false;
    std::pair<std::uint64_t, std::uint64_t> Key;
    Weak<GameObject> Lo;  // owner of the collider with the lower serial
    Weak<GameObject> Hi;
    bool ToLo = true;  // for exits: which sides had entered
    bool ToHi = true;
};

void DeliverExit(const TriggerMessage& m) {
    GameObject* lo = m.Lo.Get();
    GameObject* hi = m.Hi.Get();
    // When either object is gone, neither side is told.
    if (!lo || !hi) return;
    if (m.ToLo) lo->SendTriggerExit(*hi);
    if (m.ToHi) hi->SendTriggerExit(*lo);
}
}  // namespace

void PhysicsWorld::Dispatch() {
    if (_events.empty()) return;
    // Taken out as a whole, so events caused by the handlers below collect in a fresh list for the
    // next dispatch.
    std::vector<ContactEvent> events = std::move(_events);
    _events.clear();

    // Fold the fixture events into one count change per collider pair, in order of first
    // appearance; events about colliders that have left the world are stale.
    std::vector<PairKey> order;
    std::map<PairKey, int> delta;
    for (const ContactEvent& e : events) {
        if (!FindSerial(e.A) || !FindSerial(e.B)) continue;
        // The lower serial goes first, so both orders of the same two colliders share one key.
        const PairKey key = std::minmax(e.A, e.B);
        auto [it, fresh] = delta.try_emplace(key, 0);
        if (fresh) order.push_back(key);
        // A rebuild during contact gives -1 and then +1. The sum is 0, so the pair stays as it was
        // and no false exit or enter is sent.
        it->second += e.Begin ? 1 : -1;
    }

    std::vector<TriggerMessage> messages;
    for (const PairKey& key : order) {
        PairState& st = _pairs[key];
        // Counts touching fixture pairs. If two pieces of one collider enter a box the count is 2;
        // when one leaves it is 1 and nothing is sent; when the other leaves it is 0 and the exit
        // follows.
        st.Count = std::max(0, st.Count + delta[key]);
        TriggerMessage m;
        m.Key = key;
        // Both serials were found in the loop above and no handler has run since, so neither
        // lookup can fail.
        m.Lo = FindSerial(key.first)->Collider->Owner();
        m.Hi = FindSerial(key.second)->Collider->Owner();
        if (st.Count > 0 && !st.LoEntered && !st.HiEntered) {
            m.Enter = true;
            messages.push_back(m);
        } else if (st.Count == 0) {
            // A touch that began and ended within the same batch was never announced, so it gets
            // no exit either.
            if (st.LoEntered || st.HiEntered) {
                m.ToLo = st.LoEntered;
                m.ToHi = st.HiEntered;
                messages.push_back(m);
            }
            _pairs.erase(key);
        }
    }

    // Handlers may add or remove colliders: every message re-checks that its pair still
    // stands before each side hears of it.
    for (const TriggerMessage& m : messages) {
        if (!m.Enter) {
            DeliverExit(m);
            continue;
        }
        auto it = _pairs.find(m.Key);
        GameObject* lo = m.Lo.Get();
        GameObject* hi = m.Hi.Get();
        if (it == _pairs.end() || !lo || !hi) continue;
        // Set before the call: if this handler removes one of the colliders, Retire sends an exit
        // to this side and none to the other, which has not heard of the enter yet.
        it->second.LoEntered = true;
        lo->SendTriggerEnter(*hi);
        // Looked up again because the handler may have erased the pair, leaving the old iterator
        // invalid.
        it = _pairs.find(m.Key);
        if (it == _pairs.end()) continue;
        it->second.HiEntered = true;
        hi->SendTriggerEnter(*lo);
    }
}

// Drops all pairs of a leaving collider and tells the sides that had entered. Messages are
// gathered while both records can still be found, and sent only after the pairs and the record are
// gone, so handlers meet a consistent world.
void PhysicsWorld::Retire(std::uint64_t serial) {
    std::vector<TriggerMessage> exits;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->first.first != serial && it->first.second != serial) {
            ++it;
            continue;
        }
        if (it->second.LoEntered || it->second.HiEntered) {
            ColliderRecord* lo = FindSerial(it->first.first);
            ColliderRecord* hi = FindSerial(it->first.second);
            if (lo && hi) {
                TriggerMessage m;
                m.Key = it->first;
                m.Lo = lo->Collider->Owner();
                m.Hi = hi->Collider->Owner();
                m.ToLo = it->second.LoEntered;
                m.ToHi = it->second.HiEntered;
                exits.push_back(m);
            }
        }
        it = _pairs.erase(it);
    }
    // The leaving collider's record goes before anyone hears of it.
    auto rec = std::find_if(_colliders.begin(), _colliders.end(),
                            [&](const auto& r) { return r->Serial == serial; });
    if (rec != _colliders.end()) _colliders.erase(rec);
    for (const TriggerMessage& m : exits) DeliverExit(m);
}

// Counts pairs where at least one side was told of the enter; a touch still waiting for dispatch
// is not included.
int PhysicsWorld::ActivePairs() const {
    int n = 0;
    for (auto& [key, st] : _pairs)
        if (st.LoEntered || st.HiEntered) ++n;
    return n;
}

// ---- queries ----

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 worldPoint, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (!_world) return out;
    SyncToBodies();  // objects moved this frame are found where they are now

    struct Query : b2QueryCallback {
        b2Vec2 Point{};
        std::vector<b2Fixture*> Hits;
        bool ReportFixture(b2Fixture* f) override {
            // The tree search only compares bounding boxes, so the exact shape is tested here.
            if (f->TestPoint(Point)) Hits.push_back(f);
            // Returning true keeps the search going, so overlapping colliders are found as well.
            return true;
        }
    } query;
    query.Point = ToB2(worldPoint);
    // The search needs a box, so the point is widened slightly; the exact test still uses the
    // point itself.
    constexpr float HALF = 0.001f;
    b2AABB box;
    box.lowerBound = {worldPoint.x - HALF, worldPoint.y - HALF};
    box.upperBound = {worldPoint.x + HALF, worldPoint.y + HALF};
    _world->QueryAABB(&query, box);

    for (b2Fixture* f : query.Hits) {
        Collider2D* c = RecordOf(f)->Collider;
        if (!LayerMask::Contains(layerMask, c->Owner()->Layer())) continue;
        // A collider made of several pieces can be hit more than once but is returned once.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

bool PhysicsWorld::TestPoint(const Collider2D& c, Vector2 worldPoint) {
    // Comes before the fixtures are read, because syncing may rebuild them.
    SyncToBodies();
    const ColliderRecord* rec = Find(c);
    if (!rec) return false;
    for (b2Fixture* f : rec->Fixtures)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

EngineSystem* PhysicsWorld::System() {
    return &g_system;
}

// ---- body settings (Rigidbody2D) ----

void PhysicsWorld::SetBodyType(const Rigidbody2D& rb, RigidbodyType2D type) {
    b2Body* body = BodyOf(rb);
    // Without a body there is nothing to change; AddBody reads the type from the component when it
    // creates one.
    if (!body) return;
    switch (type) {
        case RigidbodyType2D::Dynamic:
            body->SetType(b2_dynamicBody);
            break;
        case RigidbodyType2D::Kinematic:
            body->SetType(b2_kinematicBody);
            break;
        case RigidbodyType2D::Static:
            body->SetType(b2_staticBody);
            break;
    }
}

void PhysicsWorld::SetFixedRotation(const Rigidbody2D& rb, bool fixed) {
    if (b2Body* body = BodyOf(rb)) body->SetFixedRotation(fixed);
}

std::optional<Vector2> PhysicsWorld::BodyVelocity(const Rigidbody2D& rb) const {
    const b2Body* body = BodyOf(rb);
    // An empty result means that there is no body, which differs from a body at rest with velocity
    // (0, 0).
    if (!body) return std::nullopt;
    const b2Vec2 v = body->GetLinearVelocity();
    return Vector2{v.x, v.y};
}

void PhysicsWorld::SetBodyVelocity(const Rigidbody2D& rb, Vector2 velocity) {
    if (b2Body* body = BodyOf(rb)) body->SetLinearVelocity({velocity.x, velocity.y});
}

std::optional<Vector2> PhysicsWorld::BodyPosition(const Rigidbody2D& rb) const {
    const b2Body* body = BodyOf(rb);
    if (!body) return std::nullopt;
    // Read without syncing first, so a move made by game code since the last sync does not show
    // here yet.
    const b2Vec2 p = body->GetPosition();
    return Vector2{p.x, p.y};
}

}  // namespace physics_detail

}  // namespace mc
