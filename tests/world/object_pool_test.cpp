/*
 * Pins down how the object pool fills, hands out and takes back its copies. A copy is free while
 * it is inactive and in use while it is active, so the tests read the pool's state from its
 * children. GetObj activates a free copy, making a further batch when there is none, and BackTrans
 * on the copy's pooled part sends it home. The last test covers filling at wake-up and a pool that
 * was given no template.
 */
#include "world/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* obj = GameObject::Create("Pool");
        pool = obj->AddComponent<ObjectPool>();
        pool->SetPrefab([this](GameObject* parent) {
            // The counter gives each copy its own name, Fx0, Fx1 and so on.
            GameObject* o = GameObject::Create("Fx" + std::to_string(made++), parent);
            o->AddComponent<ObjectPoolObj>();
            return o;
        });
    }
    // Looks only at direct children, so an active copy that was moved to another parent is not
    // counted.
    int InUse() const {
        int n = 0;
        for (GameObject* c : pool->Owner()->Children()) n += c->ActiveSelf() ? 1 : 0;
        return n;
    }
    test::EngineHarness harness;
    ObjectPool* pool = nullptr;
    int made = 0;
};

TEST_F(ObjectPoolTest, GrowsByItsCountWhenAllAreInUseAndNeverShrinks) {
    LogCapture log;
    std::vector<GameObject*> taken;
    // No count is set here, so the ten copies come from the pool's default batch size.
    for (int i = 0; i < 10; ++i) taken.push_back(pool->GetObj());
    EXPECT_EQ(pool->Owner()->ChildCount(), 10) << "the first filling on the first use";
    EXPECT_EQ(InUse(), 10);
    GameObject* eleventh = pool->GetObj();
    EXPECT_EQ(pool->Owner()->ChildCount(), 20);
    // Children 0 to 9 are the busy first batch, which makes index 10 the first free one.
    EXPECT_EQ(eleventh, pool->Owner()->Child(10)) << "the first of the new copies";
    EXPECT_EQ(eleventh->GetComponent<ObjectPoolObj>()->PoolParent(), pool->Owner());
    int fills = 0;
    std::vector<std::string> sizes;
    for (const LogLine& l : log.Lines()) {
        fills += l.Text == "对象池初始化" ? 1 : 0;
        if (l.Text.rfind("ObjectPool: ", 0) == 0) sizes.push_back(l.Text);
    }
    // One filling for the first request and one for the eleventh; each also logs the total
    // reached, 10 and then 20.
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(sizes,
              (std::vector<std::string>{"ObjectPool: Pool holds 10", "ObjectPool: Pool holds 20"}));
    EXPECT_EQ(pool->Created(), 20);
    for (GameObject* o : taken) o->GetComponent<ObjectPoolObj>()->BackTrans();
    EXPECT_EQ(pool->Owner()->ChildCount(), 20) << "never shrinks";
    // The eleventh copy is not in the taken list, so it is the one still out.
    EXPECT_EQ(InUse(), 1);
    // Handing out what was returned makes nothing new.
    for (int i = 0; i < 19; ++i) pool->GetObj();
    EXPECT_EQ(pool->Created(), 20);
    EXPECT_EQ(pool->Owner()->ChildCount(), 20);
}

TEST_F(ObjectPoolTest, AReturnedObjectIsTheFirstHandedOutAgain) {
    pool->SetCount(3);
    GameObject* a = pool->GetObj();
    GameObject* b = pool->GetObj();
    b->SetLocalPosition({5.f, 6.f, 0.f});
    b->SetParent(nullptr);  // wandered off meanwhile
    b->GetComponent<ObjectPoolObj>()->BackTrans();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->Parent(), pool->Owner());
    // Standing first puts it ahead of the third copy, which was never handed out.
    EXPECT_EQ(b->SiblingIndex(), 0);
    EXPECT_EQ(b->LocalPosition(), Vector3(0.f, 0.f, 0.f));
    EXPECT_EQ(pool->GetObj(), b);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_TRUE(a->ActiveSelf());
}

TEST(ObjectPoolWakeTest, TheFirstFillingComesWithTheWakeAndWithoutATemplateNothingIsHanded) {
    test::EngineHarness harness;
    ObjectPool* filled = nullptr;
    ObjectPool* empty = nullptr;
    // The pools wake after this builder has run, so the count and the template are in place for
    // the first filling.
    harness.LoadScene(5, [&] {
        filled = GameObject::Create("Pool")->AddComponent<ObjectPool>();
        filled->SetCount(4);
        filled->SetPrefab([](GameObject* parent) { return GameObject::Create("Fx", parent); });
        empty = GameObject::Create("Empty")->AddComponent<ObjectPool>();
    });
    EXPECT_EQ(filled->Owner()->ChildCount(), 4);
    for (GameObject* c : filled->Owner()->Children()) EXPECT_FALSE(c->ActiveSelf());
    GameObject* plain = filled->GetObj();
    EXPECT_TRUE(plain->ActiveSelf()) << "an object without the pooled part is still activated";
    // Capturing starts only now, so the error must come from the GetObj call and not from the
    // wake.
    LogCapture log;
    EXPECT_EQ(empty->GetObj(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no template"));
}

}  // namespace
}  // namespace mc
