// The end-of-frame teardown takes many objects out at once: who hears OnDestroy and in what
// order, which siblings stay and in what order, and destroying while the frame's Update pass
// runs (under the sanitizer build a freed component that is still called is caught).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

std::vector<int> g_destroyed;
std::vector<int> g_updated;

struct Numbered : Component {
    explicit Numbered(int n) : N(n) {}
    int N;
    void Update() override { g_updated.push_back(N); }
    void OnDestroy() override { g_destroyed.push_back(N); }
};

std::vector<std::string> Names(const std::vector<GameObject*>& objs) {
    std::vector<std::string> out;
    for (const GameObject* o : objs) out.push_back(o->Name());
    return out;
}

class ObjectTeardownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_destroyed.clear();
        g_updated.clear();
    }
    test::EngineHarness _harness;
};

TEST_F(ObjectTeardownTest, ASceneOfThousandsOfRootsGoesInCreationOrder) {
    constexpr int ROOTS = 3000;
    _harness.LoadScene(0, [] {
        for (int i = 0; i < ROOTS; ++i) {
            GameObject* root = GameObject::Create("root");
            root->AddComponent<Numbered>(i);
            GameObject::Create("child", root)->AddComponent<Numbered>(ROOTS + i);
        }
    });
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Numbered>(-1);
    GameObject::DontDestroyOnLoad(kept);
    _harness.Step();
    _harness.LoadScene(1, [] {});
    // Each root, then its child, root by root; the kept one stays.
    std::vector<int> want;
    for (int i = 0; i < ROOTS; ++i) {
        want.push_back(i);
        want.push_back(ROOTS + i);
    }
    EXPECT_EQ(g_destroyed, want);
    EXPECT_EQ(FindObjectsOfType<Numbered>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Numbered>()->N, -1);
    EXPECT_EQ(kept->SiblingIndex(), 0);
}

TEST_F(ObjectTeardownTest, TheSiblingsThatStayKeepTheirOrder) {
    struct Case {
        const char* What;
        bool UnderParent;
        int Every;  // destroy each `Every`-th, starting with the first
    };
    const Case cases[] = {
        {"every other root", false, 2},
        {"every third child", true, 3},
        {"all children", true, 1},
    };
    for (const Case& c : cases) {
        GameObject* parent = c.UnderParent ? GameObject::Create("parent") : nullptr;
        std::vector<GameObject*> all, staying;
        for (int i = 0; i < 30; ++i) {
            GameObject* o = GameObject::Create(std::string(c.What) + std::to_string(i), parent);
            all.push_back(o);
            if (i % c.Every != 0) staying.push_back(o);
        }
        // Destroyed from the last to the first: the order of the calls does not matter.
        for (int i = 29; i >= 0; --i)
            if (i % c.Every == 0) GameObject::Destroy(all[std::size_t(i)]);
        _harness.Step();
        for (std::size_t i = 0; i < staying.size(); ++i)
            EXPECT_EQ(staying[i]->SiblingIndex() - staying[0]->SiblingIndex(), int(i)) << c.What;
        if (parent) {
            EXPECT_EQ(Names(parent->Children()), Names(staying)) << c.What;
            GameObject::Destroy(parent);
        } else {
            for (GameObject* o : staying) GameObject::Destroy(o);
        }
        _harness.Step();
    }
}

// Destroys objects while the Update pass is under way: one that has had its Update this
// frame, itself, and one still to come.
struct Destroyer : Component {
    std::vector<GameObject*> Targets;
    void Update() override {
        g_updated.push_back(100);
        for (GameObject* t : Targets) GameObject::Destroy(t);
        Targets.clear();
    }
};

TEST_F(ObjectTeardownTest, DestroyingDuringTheUpdatePassIsSafe) {
    std::vector<GameObject*> objs;
    for (int i = 0; i < 4; ++i) {
        objs.push_back(GameObject::Create("n" + std::to_string(i)));
        objs.back()->AddComponent<Numbered>(i);
    }
    GameObject* d = GameObject::Create("destroyer");
    auto* destroyer = d->AddComponent<Destroyer>();
    for (int i = 4; i < 6; ++i) {
        objs.push_back(GameObject::Create("n" + std::to_string(i)));
        objs.back()->AddComponent<Numbered>(i);
    }
    _harness.Step();
    g_updated.clear();
    // 1 (already updated this frame), itself, 4 (still to come) and 4 again. Destruction
    // waits for the end of the frame, so 4 still has this frame's Update.
    destroyer->Targets = {objs[1], d, objs[4], objs[4]};
    _harness.Step();
    EXPECT_EQ(g_updated, (std::vector<int>{0, 1, 2, 3, 100, 4, 5}));
    EXPECT_EQ(g_destroyed, (std::vector<int>{1, 4}));
    g_updated.clear();
    _harness.Step();
    EXPECT_EQ(g_updated, (std::vector<int>{0, 2, 3, 5}));
    std::vector<int> left;
    for (Numbered* n : FindObjectsOfType<Numbered>()) left.push_back(n->N);
    EXPECT_EQ(left, (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(objs[5]->SiblingIndex() - objs[0]->SiblingIndex(), 3);
}

// An OnDestroy that destroys, and moves, other objects while the teardown runs.
struct Chain : Component {
    GameObject* Next = nullptr;
    GameObject* MoveUnder = nullptr;
    GameObject* Moved = nullptr;
    void OnDestroy() override {
        g_destroyed.push_back(int(Owner()->Name()[0]));
        if (Next) GameObject::Destroy(Next);
        if (Moved) Moved->SetParent(MoveUnder);
    }
};

TEST_F(ObjectTeardownTest, DestroysStartedByTheTeardownGoInTheSameFrame) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    GameObject* stays = GameObject::Create("stays");
    GameObject* moved = GameObject::Create("moved", stays);
    moved->AddComponent<Chain>();
    a->AddComponent<Chain>()->Next = b;
    auto* bc = b->AddComponent<Chain>();
    bc->Next = c;
    bc->Moved = moved;
    bc->MoveUnder = c;  // put under one going: it goes with it
    c->AddComponent<Chain>();
    _harness.Step();
    GameObject::Destroy(a);
    _harness.Step();
    EXPECT_EQ(g_destroyed, (std::vector<int>{'a', 'b', 'c', 'm'}));
    EXPECT_EQ(stays->ChildCount(), 0);
    EXPECT_EQ(FindObjectsOfType<Chain>().size(), 0u);
    EXPECT_EQ(stays->SiblingIndex(), 0);
}

}  // namespace
}  // namespace mc
