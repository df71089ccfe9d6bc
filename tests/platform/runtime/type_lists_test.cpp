// Look-ups by type answer from lists kept as components come and go, and the frame's passes
// walk the components without copying them: the answers and the calls are the same as a
// scan of every component would give, also while objects come and go during a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene_manager.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// An interface that components take on beside Component (looked up by a cross-cast).
struct Tagged {
    virtual ~Tagged() = default;
    virtual std::string Tag() const = 0;
};

struct Plain : Component {};
struct Marked : Component, Tagged {
    std::string Name;
    std::string Tag() const override { return Name; }
};
struct SubMarked : Marked {};

std::vector<std::string> Tags(const std::vector<Tagged*>& all) {
    std::vector<std::string> out;
    for (Tagged* t : all) out.push_back(t->Tag());
    return out;
}

Marked* AddMarked(const char* name, GameObject* on = nullptr, bool sub = false) {
    GameObject* go = on ? on : GameObject::Create(name);
    Marked* m = sub ? go->AddComponent<SubMarked>() : go->AddComponent<Marked>();
    m->Name = name;
    return m;
}

TEST(TypeListsTest, LookUpsFollowAddsDestroysAndActivityInCreationOrder) {
    test::EngineHarness harness;
    AddMarked("a");
    GameObject* bObj = GameObject::Create("b");
    bObj->AddComponent<Plain>();
    AddMarked("b", bObj, true);
    // The first look-up of a type finds what exists already; later ones what came since.
    EXPECT_EQ(Tags(FindObjectsOfType<Tagged>()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FindObjectsOfType<SubMarked>().size(), 1u);
    Marked* c = AddMarked("c");
    AddMarked("d", nullptr, true);
    EXPECT_EQ(Tags(FindObjectsOfType<Tagged>()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(FindObjectsOfType<SubMarked>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Plain>().size(), 1u);
    // Inactive objects are left out unless asked for.
    c->Owner()->SetActive(false);
    EXPECT_EQ(Tags(FindObjectsOfType<Tagged>()), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(Tags(FindObjectsOfType<Tagged>(true)),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(FindObjectOfType<Marked>(), FindObjectsOfType<Marked>().front());
    // Destroyed: still found until the end of the frame, then gone for good.
    GameObject::Destroy(bObj);
    EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 3u);
    harness.Step();
    EXPECT_EQ(Tags(FindObjectsOfType<Tagged>(true)), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(FindObjectsOfType<SubMarked>().size(), 1u);
    EXPECT_TRUE(FindObjectsOfType<Plain>().empty());
    // A component added to an object that has others joins the end.
    AddMarked("e", c->Owner());
    EXPECT_EQ(Tags(FindObjectsOfType<Tagged>(true)),
              (std::vector<std::string>{"a", "c", "d", "e"}));
}

// Counts, while being destroyed, the components of its type it can still find.
struct LooksOnDestroy : Component {
    std::vector<std::size_t>* Seen = nullptr;
    void OnDestroy() override { Seen->push_back(FindObjectsOfType<LooksOnDestroy>(true).size()); }
};

TEST(TypeListsTest, ComponentsGoingTogetherStillFindEachOtherInTheirTeardown) {
    std::vector<std::size_t> seen;  // outlives the harness, whose end destroys "other"
    test::EngineHarness harness;
    GameObject* parent = GameObject::Create("parent");
    for (int i = 0; i < 3; ++i) {
        GameObject* child = GameObject::Create("child", parent);
        child->AddComponent<LooksOnDestroy>()->Seen = &seen;
    }
    GameObject::Create("other")->AddComponent<LooksOnDestroy>()->Seen = &seen;
    GameObject::Destroy(parent);
    harness.Step();
    // The three go together: each OnDestroy runs before any is marked gone.
    EXPECT_EQ(seen, (std::vector<std::size_t>{4u, 4u, 4u}));
    EXPECT_EQ(FindObjectsOfType<LooksOnDestroy>().size(), 1u);
}

// Counts its frames, and on its turn loads the scene again from inside the frame's pass.
struct Reloader : Component {
    static inline int Updates = 0;
    static inline bool Reload = false;
    void Update() override {
        ++Updates;
        if (Reload) {
            Reload = false;
            SceneManager::LoadSceneNow(SceneManager::ActiveSceneIndex());
        }
    }
};
struct Counter : Component {
    static inline int Updates = 0;
    static inline int Made = 0;
    void Awake() override { ++Made; }
    void Update() override { ++Updates; }
};

TEST(TypeListsTest, ASceneLoadedFromInsideThePassTearsTheOldOneDownSafely) {
    test::EngineHarness harness;
    harness.LoadScene(0, [] {
        GameObject::Create("r")->AddComponent<Reloader>();
        for (int i = 0; i < 50; ++i) GameObject::Create("c")->AddComponent<Counter>();
    });
    harness.Step();
    EXPECT_EQ(Counter::Updates, 50);
    Reloader::Updates = Counter::Updates = 0;
    // The reloader comes first: the 50 counters it tears down get no Update from this pass
    // (they are destroyed, and under the sanitizer a freed one would be caught), and the new
    // ones start on the next frame.
    Reloader::Reload = true;
    harness.Step();
    EXPECT_EQ(Counter::Made, 100);
    EXPECT_EQ(Counter::Updates, 0);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 50u);
    harness.Step();
    EXPECT_EQ(Counter::Updates, 50);
    EXPECT_EQ(Reloader::Updates, 2);
}

TEST(TypeListsTest, CullingBeforeSortingKeepsTheOrderOfWhatIsSeen) {
    test::EngineHarness harness;
    SpriteRef s = Sprites::Solid(100, 100);  // one world unit square
    std::vector<SpriteRenderer*> all;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("s");
        go->SetPosition({float(i % 10) * 1.5f, float(i / 10) * 1.5f, float((i * 7) % 5)});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(s);
        r->SetSortingOrder((i * 3) % 4);
        all.push_back(r);
    }
    const Rect view{2.f, 1.f, 6.f, 3.f};
    const std::vector<Component*> seen = DrawOrder::Items(0xffffffffu, &view);
    std::vector<Component*> filtered;
    for (Component* c : DrawOrder::Items()) {
        const Rect b = static_cast<SpriteRenderer*>(c)->WorldBounds();
        if (b.x < view.x + view.w && view.x < b.x + b.w && b.y < view.y + view.h &&
            view.y < b.y + b.h)
            filtered.push_back(c);
    }
    EXPECT_FALSE(seen.empty());
    EXPECT_LT(seen.size(), all.size());
    EXPECT_EQ(seen, filtered);
}

}  // namespace
}  // namespace mc
