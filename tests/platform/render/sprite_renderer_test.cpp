// The draw list culls from bounds it keeps up to date from the objects that moved: whatever a
// herd of figures goes through (walking in and out of view, in their own Update or from
// outside, renderers coming and going, pictures changing), the culled list must be the whole
// list filtered by where each picture is now, in the same order.
#include "platform/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Walks to a place given from outside, in its own Update.
class Walker : public Component {
  public:
    void Update() override {
        if (!_going) return;
        Owner()->SetLocalPosition(_to);
        _going = false;
    }
    void GoTo(Vector3 to) {
        _to = to;
        _going = true;
    }

  private:
    Vector3 _to{};
    bool _going = false;
};

// Something else on a figure, which the draw list has no business with.
class Tag : public Component {};

// Where a picture is now, worked out afresh from the hierarchy (the test's pictures are
// one unit squares with their pivot at the centre, or wider ones of the same height).
Rect FreshBounds(const SpriteRenderer& r) {
    Vector3 p = r.Owner()->LocalPosition();
    Vector3 s = r.Owner()->LocalScale();
    for (const GameObject* o = r.Owner()->Parent(); o; o = o->Parent()) {
        const Vector3 l = o->LocalPosition(), ls = o->LocalScale();
        p = {l.x + p.x * ls.x, l.y + p.y * ls.y, 0.f};
        s = {s.x * ls.x, s.y * ls.y, 1.f};
    }
    for (const GameObject* o = r.Owner(); o; o = o->Parent()) {
        p.x += o->DrawOffset().x;
        p.y += o->DrawOffset().y;
    }
    const Vector2 size = r.GetSprite()->Size();
    const float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
    return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<std::string> Names(const std::vector<Component*>& items) {
    std::vector<std::string> out;
    for (Component* c : items) out.push_back(c->Owner()->Name());
    return out;
}

TEST(SpriteRendererTest, TheCulledDrawListFollowsAHerdThatMovesComesAndGoes) {
    test::EngineHarness harness;
    const SpriteRef square = Sprites::Solid(100, 100);
    const Rect view{-5.f, -3.f, 10.f, 6.f};
    GameObject* herd = GameObject::Create("herd");
    std::vector<GameObject*> figures;
    auto make = [&](int i, Vector3 at) {
        GameObject* go = GameObject::Create("f" + std::to_string(i), herd);
        if (i % 3 == 0) go->AddComponent<Tag>();  // before the renderer, on some
        go->AddComponent<SpriteRenderer>()->SetSprite(square);
        go->AddComponent<Walker>();
        go->SetLocalPosition(at);
        figures.push_back(go);
        return go;
    };
    for (int i = 0; i < 30; ++i) make(i, {float(i % 10) - 4.5f, -100.f - float(i / 10), 0.f});
    auto renderer = [&](int i) { return figures[std::size_t(i)]->GetComponent<SpriteRenderer>(); };
    auto walker = [&](int i) { return figures[std::size_t(i)]->GetComponent<Walker>(); };

    struct Case {
        const char* What;
        std::function<void()> Do;
        int Seen;  // how many pictures are in view afterwards
    };
    const std::vector<Case> cases = {
        {"the whole herd far below", [] {}, 0},
        {"three step into view from outside",
         [&] {
             for (int i : {0, 4, 9})
                 figures[std::size_t(i)]->SetLocalPosition({float(i) - 4.5f, 0.f, 0.f});
         },
         3},
        {"two walk in in their own Update",
         [&] {
             walker(12)->GoTo({1.f, 1.f, 0.f});
             walker(21)->GoTo({-1.f, -1.f, 0.f});
         },
         5},
        {"one walks out in its own Update",
         [&] {
             walker(4)->GoTo({0.f, 40.f, 0.f});
         },
         4},
        {"one in view is destroyed", [&] { GameObject::Destroy(figures[0]); }, 3},
        {"one in view walks out after the list lost one before it",
         [&] {
             walker(21)->GoTo({-1.f, -50.f, 0.f});
         },
         2},
        {"one below is destroyed and another walks in",
         [&] {
             GameObject::Destroy(figures[15]);
             walker(27)->GoTo({2.f, -2.f, 0.f});
         },
         3},
        {"a new figure is made in view",
         [&] {
             make(30, {3.f, 2.f, 0.f});
         },
         4},
        {"the new one walks out again",
         [&] {
             walker(30)->GoTo({3.f, 200.f, 0.f});
         },
         3},
        {"a far picture grows wide enough to reach in",
         [&] {
             figures[5]->SetLocalPosition({10.f, 0.f, 0.f});
             renderer(5)->SetSprite(Sprites::Solid(1400, 100));
         },
         4},
        {"it loses its picture", [&] { renderer(5)->SetSprite(nullptr); }, 3},
        {"a second picture on one in view",
         [&] { figures[9]->AddComponent<SpriteRenderer>()->SetSprite(square); }, 4},
        {"the herd is drawn a screen higher",
         [&] {
             herd->SetDrawOffset({0.f, 10.f});
         },
         0},
        {"and back, moved up a row",
         [&] {
             herd->SetDrawOffset({});
             herd->SetLocalPosition({0.f, 1.f, 0.f});
         },
         4},
        {"the herd is halved around its place",
         [&] {
             herd->SetLocalScale({0.5f, 0.5f, 1.f});
         },
         4},
        {"one in view is switched off", [&] { figures[12]->SetActive(false); }, 3},
        {"and on", [&] { figures[12]->SetActive(true); }, 4},
    };
    for (const Case& c : cases) {
        c.Do();
        harness.Step();  // the walkers' Update, then the teardown of what was destroyed
        std::vector<Component*> expected;
        for (Component* item : DrawOrder::Items()) {
            auto* r = static_cast<SpriteRenderer*>(item);
            if (Overlaps(FreshBounds(*r), view)) expected.push_back(item);
        }
        const std::vector<Component*> seen = DrawOrder::Items(0xffffffffu, &view);
        EXPECT_EQ(Names(seen), Names(expected)) << c.What;
        EXPECT_EQ(seen, expected) << c.What;
        EXPECT_EQ(int(seen.size()), c.Seen) << c.What;
    }
}

}  // namespace
}  // namespace mc
