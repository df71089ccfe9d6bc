// The world transform and ActiveInHierarchy are kept on each object and worked out again only
// after a change: whatever the objects go through (moves, scales, drawing offsets, new
// parents, switching on and off), what they answer must equal a walk up their parents done
// afresh, and the draw list must cull and show sprites where they are now.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// The answers worked out from scratch, the way the hierarchy defines them.
Vector3 FreshLossyScale(const GameObject* o) {
    // Multiplies the scales axis by axis from the object up to its root. There is no rotation in
    // this model, so the order of the factors does not matter.
    Vector3 s = o->LocalScale();
    for (const GameObject* p = o->Parent(); p; p = p->Parent()) {
        const Vector3 ps = p->LocalScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}
// A root's local position is its world position. Below that, each level adds its local position,
// scaled by all the parents above it, to the parent's world position.
Vector3 FreshPosition(const GameObject* o) {
    if (!o->Parent()) return o->LocalPosition();
    const Vector3 pp = FreshPosition(o->Parent());
    const Vector3 ps = FreshLossyScale(o->Parent());
    const Vector3 l = o->LocalPosition();
    return {pp.x + l.x * ps.x, pp.y + l.y * ps.y, pp.z + l.z * ps.z};
}
// Adds the offsets of the object and of all its parents to the world position. They are not
// multiplied by any scale, and z stays as it is.
Vector3 FreshDrawnPosition(const GameObject* o) {
    Vector3 p = FreshPosition(o);
    for (; o; o = o->Parent()) {
        p.x += o->DrawOffset().x;
        p.y += o->DrawOffset().y;
    }
    return p;
}
// One inactive object anywhere from this one up to the root is enough for false.
bool FreshActive(const GameObject* o) {
    for (; o; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

// The step number goes into the message because the sequence is the same on each run, so a failure
// can be found again at that step.
void ExpectNear(Vector3 got, Vector3 want, const char* what, int step) {
    // Scales are powers of two and positions small multiples of a quarter: exact.
    EXPECT_FLOAT_EQ(got.x, want.x) << what << " after step " << step;
    EXPECT_FLOAT_EQ(got.y, want.y) << what << " after step " << step;
    EXPECT_FLOAT_EQ(got.z, want.z) << what << " after step " << step;
}

// A small deterministic sequence of numbers (the same steps on every run).
struct Steps {
    std::uint32_t State = 12345u;
    int Next(int n) {
        // Unsigned arithmetic wraps around at 32 bits by definition, so overflow is harmless and
        // gives the same sequence on all platforms.
        State = State * 1664525u + 1013904223u;
        // The lowest eight bits are dropped because in a generator of this kind the low bits
        // repeat after very few steps. The result runs from 0 to n - 1, so n must be above zero.
        return int((State >> 8) % std::uint32_t(n));
    }
};

// What one step may do to an object. Read changes nothing, but it makes the object work out its
// position, so that later changes meet an answer already kept.
enum class Change { Move, MoveWorld, Scale, DrawOffset, Reparent, ToRoot, Activity, Read };

TEST(ObjectTransformTest, KeptAnswersMatchAFreshWalkThroughEveryKindOfChange) {
    test::EngineHarness harness;
    // Two small trees: a(b(c(d)), e) and f(g).
    std::vector<GameObject*> objs;
    // The parent is given as an index into objs and must have been made before; a negative one
    // makes a root.
    auto make = [&](const char* name, int parent) {
        objs.push_back(GameObject::Create(name, parent < 0 ? nullptr : objs[std::size_t(parent)]));
    };
    make("a", -1);
    make("b", 0);
    make("c", 1);
    make("d", 2);
    make("e", 0);
    make("f", -1);
    make("g", 5);
    const Change kinds[] = {Change::Move,       Change::MoveWorld, Change::Scale,
                            Change::DrawOffset, Change::Reparent,  Change::ToRoot,
                            Change::Activity,   Change::Read};
    // Has a mirroring scale but no zero: setting a world position under a parent means dividing by
    // the parent's scale.
    const float scales[] = {1.f, 2.f, 0.5f, -1.f, 4.f};
    Steps steps;
    for (int step = 0; step < 600; ++step) {
        GameObject* o = objs[std::size_t(steps.Next(int(objs.size())))];
        // Next(17) - 8 runs from -8 to 8, so the values go from -2 to 2 in quarters.
        const float a = float(steps.Next(17) - 8) * 0.25f;
        const float b = float(steps.Next(17) - 8) * 0.25f;
        switch (kinds[steps.Next(int(std::size(kinds)))]) {
            case Change::Move:
                o->SetLocalPosition({a, b, float(steps.Next(3))});
                break;
            case Change::MoveWorld:
                o->SetPosition({a, b, 0.f});
                break;
            case Change::Scale:
                // The numbers in a braced list are drawn from left to right by the rules of the
                // language; as plain function arguments their order could differ between
                // compilers.
                o->SetLocalScale({scales[steps.Next(5)], scales[steps.Next(5)], 1.f});
                break;
            case Change::DrawOffset:
                o->SetDrawOffset({a, b});
                break;
            case Change::Reparent: {
                GameObject* to = objs[std::size_t(steps.Next(int(objs.size())))];
                // The walk starts at the target itself, so it also catches the object being picked
                // as its own parent. In either case the step changes nothing.
                bool under = false;  // o cannot become its own descendant
                for (const GameObject* p = to; p; p = p->Parent()) under = under || p == o;
                // Half of the moves keep the world position and half keep the local one, so both
                // ways of working out the new place are used.
                if (!under) o->SetParent(to, steps.Next(2) == 0);
                break;
            }
            case Change::ToRoot:
                o->SetParent(nullptr, steps.Next(2) == 0);
                break;
            case Change::Activity:
                // On in two cases out of three; with even odds, most of the deeper objects would
                // be inactive nearly all the time.
                o->SetActive(steps.Next(3) != 0);
                break;
            case Change::Read:
                (void)o->Position();
                break;  // leaves some answers kept
        }
        // Read only some of them each step, so stale and kept ones mix in later steps.
        for (std::size_t i = 0; i < objs.size(); ++i) {
            if (steps.Next(3) == 0) continue;
            const GameObject* x = objs[i];
            ExpectNear(x->Position(), FreshPosition(x), x->Name().c_str(), step);
            ExpectNear(x->LossyScale(), FreshLossyScale(x), x->Name().c_str(), step);
            ExpectNear(x->DrawnPosition(), FreshDrawnPosition(x), x->Name().c_str(), step);
            EXPECT_EQ(x->ActiveInHierarchy(), FreshActive(x)) << x->Name() << " step " << step;
        }
    }
}

TEST(ObjectTransformTest, ANewChildTakesItsParentsPlaceAndActivity) {
    test::EngineHarness harness;
    GameObject* parent = GameObject::Create("parent");
    parent->SetPosition({3.f, 4.f, 0.f});
    parent->SetLocalScale({2.f, 2.f, 1.f});
    (void)parent->Position();
    // Switched off before the child exists, so the child has to take this over when it is made;
    // there is no later change that could tell it.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->SetLocalPosition({1.f, 1.f, 0.f});
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The parent's place plus the scaled local position: 3 + 1 * 2 = 5 and 4 + 1 * 2 = 6.
    ExpectNear(child->Position(), {5.f, 6.f, 0.f}, "child", 0);
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST(ObjectTransformTest, TheTransformStampMovesOnlyWhenTheWorldTransformMay) {
    test::EngineHarness harness;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->SetLocalPosition({1.f, 0.f, 0.f});
    struct Case {
        const char* What;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // both objects as arguments.
        void (*Do)(GameObject* parent, GameObject* child);
        bool Moves;
    };
    // The rows work on the same two objects one after the other, so their order matters. A row
    // that should move the stamp must set a value other than the present one, and the child leaves
    // its parent last, because after that the parent's changes would not reach it.
    const Case cases[] = {
        {"nothing", [](GameObject*, GameObject*) {}, false},
        {"the same local position again",
         [](GameObject*, GameObject* c) { c->SetLocalPosition(c->LocalPosition()); }, false},
        {"the same scale again",
         [](GameObject* p, GameObject*) { p->SetLocalScale(p->LocalScale()); }, false},
        {"the parent moves",
         [](GameObject* p, GameObject*) {
             p->SetLocalPosition({2.f, 0.f, 0.f});
         },
         true},
        {"the parent scales",
         [](GameObject* p, GameObject*) {
             p->SetLocalScale({2.f, 1.f, 1.f});
         },
         true},
        {"the parent is drawn elsewhere",
         [](GameObject* p, GameObject*) {
             p->SetDrawOffset({0.f, 0.5f});
         },
         true},
        {"the child moves",
         [](GameObject*, GameObject* c) {
             c->SetPosition({9.f, 9.f, 0.f});
         },
         true},
        {"the child leaves its parent",
         [](GameObject*, GameObject* c) { c->SetParent(nullptr, false); }, true},
    };
    for (const Case& c : cases) {
        const unsigned before = child->TransformStamp();
        c.Do(parent, child);
        // Only asks whether the stamp differs, not by how much. The loop reads no world position
        // in between, so the stamp has to show a change without one.
        EXPECT_EQ(child->TransformStamp() != before, c.Moves) << c.What;
    }
}

// Sprites one unit square (100 px) with their pivot at the centre.
TEST(ObjectTransformTest, TheDrawListCullsAndShowsSpritesWhereTheyAreNow) {
    test::EngineHarness harness;
    SpriteRef square = Sprites::Solid(100, 100);
    GameObject* herd = GameObject::Create("herd");
    herd->SetPosition({0.f, -100.f, 0.f});
    GameObject* figure = GameObject::Create("figure", herd);
    auto* sprite = figure->AddComponent<SpriteRenderer>();
    sprite->SetSprite(square);
    // Covers x from -5 to 5 and y from -3 to 3; the numbers in the rows below are measured against
    // these edges.
    const Rect view{-5.f, -3.f, 10.f, 6.f};
    auto seen = [&] {
        // Looks for this one sprite instead of counting the items, because a later row adds
        // another sprite to the parent.
        for (Component* c : DrawOrder::Items(0xffffffffu, &view))
            if (c == sprite) return true;
        return false;
    };
    struct Case {
        const char* What;
        void (*Do)(GameObject* herd, GameObject* figure, SpriteRenderer* sprite);
        bool Seen;
    };
    // Each row starts from what the rows before it left behind, so moving or removing one changes
    // the numbers of those after it.
    const Case cases[] = {
        {"far below", [](GameObject*, GameObject*, SpriteRenderer*) {}, false},
        {"the parent walks into view",
         [](GameObject* h, GameObject*, SpriteRenderer*) {
             h->SetPosition({0.f, 0.f, 0.f});
         },
         true},
        {"the child steps out to the right",
         [](GameObject*, GameObject* f, SpriteRenderer*) {
             // The centre is at x = 7 and the sprite reaches from 6.5 to 7.5, past the right edge
             // at 5.
             f->SetLocalPosition({7.f, 0.f, 0.f});
         },
         false},
        {"the parent shrinks it back in",
         [](GameObject* h, GameObject*, SpriteRenderer*) {
             // The parent's scale halves both the distance and the size: the centre comes to 3.5
             // and the sprite reaches from 3.25 to 3.75.
             h->SetLocalScale({0.5f, 0.5f, 1.f});
         },
         true},
        {"the parent is drawn a screen higher",
         [](GameObject* h, GameObject*, SpriteRenderer*) {
             // The object has not moved, only its drawing: it now shows around y = 10, above the
             // top edge at 3, so culling must go by the drawn place.
             h->SetDrawOffset({0.f, 10.f});
         },
         false},
        {"and back", [](GameObject* h, GameObject*, SpriteRenderer*) { h->SetDrawOffset({}); },
         true},
        {"mirrored by the parent around its own place",
         [](GameObject* h, GameObject*, SpriteRenderer*) {
             // The negative scale puts the centre at 7 * -0.5 = -3.5, still inside the left edge
             // at -5. A width left negative by the mirroring must not make the sprite drop out.
             h->SetLocalScale({-0.5f, 0.5f, 1.f});
         },
         true},
        {"the parent moves it off the left edge",
         [](GameObject* h, GameObject*, SpriteRenderer*) {
             // The centre goes to -3 - 3.5 = -6.5, and the half-unit sprite ends at -6.25, left of
             // the edge at -5.
             h->SetPosition({-3.f, 0.f, 0.f});
         },
         false},
        {"a picture wide enough to reach in again",
         [](GameObject*, GameObject*, SpriteRenderer* s) {
             // 1400 px are 14 units, halved to 7 by the scale. Around -6.5 that reaches from -10
             // to -3, so the sprite is back in view although nothing has moved.
             s->SetSprite(Sprites::Solid(1400, 100));
         },
         true},
        {"no picture", [](GameObject*, GameObject*, SpriteRenderer* s) { s->SetSprite(nullptr); },
         false},
        {"a picture again, the parent switched off",
         [](GameObject* h, GameObject*, SpriteRenderer* s) {
             s->SetSprite(Sprites::Solid(1400, 100));
             // The same picture at the same place was in view two rows earlier, so only the
             // parent's switch can hide it now.
             h->SetActive(false);
         },
         false},
        {"switched on", [](GameObject* h, GameObject*, SpriteRenderer*) { h->SetActive(true); },
         true},
        {"moved in, read by the game, then its parent moves it out before the drawing",
         [](GameObject* h, GameObject* f, SpriteRenderer*) {
             h->SetPosition({0.f, 0.f, 0.f});
             h->SetLocalScale({1.f, 1.f, 1.f});
             f->SetLocalPosition({0.f, 0.f, 0.f});
             (void)f->Position();
             // The read above has made the child keep a position inside the view. If the parent's
             // move did not make that stale, the sprite would still be listed.
             h->SetPosition({0.f, 50.f, 0.f});
         },
         false},
        {"a second sprite on its parent, in view",
         [](GameObject* h, GameObject*, SpriteRenderer*) {
             // The parent's own sprite lies at the same place as the child's. Having one of its
             // own must not stop the parent's move from reaching the child's sprite.
             h->SetPosition({0.f, 0.f, 0.f});
             h->AddComponent<SpriteRenderer>()->SetSprite(Sprites::Solid(100, 100));
         },
         true},
        {"put under a parent far away",
         [](GameObject*, GameObject* f, SpriteRenderer*) {
             GameObject* away = GameObject::Create("away");
             away->SetPosition({500.f, 0.f, 0.f});
             // With false the child keeps its local position of zero and so lands at x = 500;
             // keeping the world position would have left it in view.
             f->SetParent(away, false);
         },
         false},
    };
    for (const Case& c : cases) {
        c.Do(herd, figure, sprite);
        // Asked before the frame is stepped, so a change has to show in the list at once and not
        // from the next frame on.
        EXPECT_EQ(seen(), c.Seen) << c.What;
        // The bounds it culls by are those a fresh walk gives.
        if (sprite->GetSprite()) {
            const Rect b = sprite->WorldBounds();
            const Vector3 at = FreshDrawnPosition(figure);
            // The pivot is at the centre of the picture, so the middle of the bounds must be the
            // drawn position, offsets included.
            EXPECT_FLOAT_EQ(b.x + b.w * 0.5f, at.x) << c.What;
            EXPECT_FLOAT_EQ(b.y + b.h * 0.5f, at.y) << c.What;
        }
        // Runs a whole frame between the rows, so that each change meets whatever the engine keeps
        // from one frame to the next.
        harness.Step();
    }
}

}  // namespace
}  // namespace mc
