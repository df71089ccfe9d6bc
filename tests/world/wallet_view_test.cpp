/*
 * Follows gold from the wallet to the screen: the balance text, and one pooled income label for
 * each amount added. The view listens to the shared Wallet instance, so the tests never call it to
 * update; they change the wallet and read the text and the active labels. A label is in use while
 * it is active, and BackTrans returns it.
 */
#include "world/wallet_view.h"

#include <gtest/gtest.h>

#include <string>

#include "core/wallet.h"
#include "platform/runtime/random.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/support/engine_harness.h"
#include "world/object_pool.h"
#include "world/wallet_view_income_fx.h"

namespace mc {
namespace {

// A gold display with a text and a pool of bare income labels (no animation: they stay in
// use until returned by hand).
class WalletViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The wallet is one instance shared by the whole process. It is zeroed before the display
        // exists and again in TearDown, so no balance leaks between tests.
        Wallet::Instance().Init(0);
        GameObject* obj = GameObject::Create("WalletView");
        obj->AddComponent<UIRect>();
        gold = obj->AddComponent<UIText>();
        GameObject* poolObj = GameObject::Create("GoldFXPool", obj);
        poolObj->AddComponent<UIRect>();
        pool = poolObj->AddComponent<ObjectPool>();
        pool->SetPrefab([](GameObject* parent) {
            GameObject* o = GameObject::Create("IncomeFX", parent);
            auto* rect = o->AddComponent<UIRect>();
            auto* text = o->AddComponent<UIText>();
            o->AddComponent<WalletViewIncomeFX>()->SetReferences(text, rect);
            return o;
        });
        view = obj->AddComponent<WalletView>();
        view->SetReferences(gold, pool);
    }
    void TearDown() override { Wallet::Instance().Init(0); }
    std::vector<WalletViewIncomeFX*> InUse() const {
        std::vector<WalletViewIncomeFX*> out;
        // Returns a copy of the list, so a caller may send labels back while looping over it even
        // though that changes the pool's children.
        for (GameObject* c : pool->Owner()->Children())
            if (c->ActiveSelf()) out.push_back(c->GetComponent<WalletViewIncomeFX>());
        return out;
    }
    test::EngineHarness harness;
    UIText* gold = nullptr;
    ObjectPool* pool = nullptr;
    WalletView* view = nullptr;
};

TEST_F(WalletViewTest, GoldIsGroupedAndEachIncomePopsUpItsOwnLabel) {
    Wallet::Instance().Init(1234567);
    EXPECT_EQ(gold->Text, "1,234,567");
    Wallet::Instance().AddGold(1234);
    EXPECT_EQ(gold->Text, "1,235,801");
    auto labels = InUse();
    // Setting the balance with Init changed the text but raised no label; only the added gold did.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->IncomeText()->Text, "+1234") << "no separator on the label";
    const Vector2 at = labels[0]->GetRectTransform()->AnchoredPosition;
    // The sideways offset is random within the default range of 10 to either side, so only its
    // bounds can be checked, while the height is fixed.
    EXPECT_GE(at.x, -10.f);
    EXPECT_LE(at.x, 10.f);
    EXPECT_EQ(at.y, 0.f);
    labels[0]->BackTrans();
    EXPECT_EQ(labels[0]->GetRectTransform()->AnchoredPosition, Vector2(0.f, 0.f));
    EXPECT_TRUE(InUse().empty());
}

TEST_F(WalletViewTest, TheOffsetCoversBothEnds) {
    view->horizontalOffset = 40.f;
    float low = 0.f, high = 0.f;
    for (int i = 0; i < 200; ++i) {
        // Each label goes back before the next income, so one at a time is in use and the pool
        // does not grow.
        Wallet::Instance().AddGold(1);
        for (WalletViewIncomeFX* fx : InUse()) {
            const float x = fx->GetRectTransform()->AnchoredPosition.x;
            EXPECT_GE(x, -40.f);
            EXPECT_LE(x, 40.f);
            low = std::min(low, x);
            high = std::max(high, x);
            fx->BackTrans();
        }
    }
    // With 200 even draws from -40 to 40, a quarter of them fall below -20 on average, so missing
    // either end by chance is next to impossible.
    EXPECT_LT(low, -20.f);
    EXPECT_GT(high, 20.f);
}

TEST_F(WalletViewTest, ElevenIncomesWhileTenAreShowingGrowThePoolToTwenty) {
    // The labels have no animation to send them back, so all eleven stay out and exceed the first
    // batch of ten.
    for (int i = 0; i < 11; ++i) Wallet::Instance().AddGold(5);
    EXPECT_EQ(pool->Owner()->ChildCount(), 20);
    EXPECT_EQ(InUse().size(), 11u);
}

TEST_F(WalletViewTest, AnInactiveDisplayNeitherUpdatesNorShowsLabels) {
    Wallet::Instance().Init(10);
    view->Owner()->SetActive(false);
    Wallet::Instance().AddGold(5);
    Wallet::Instance().ReduceGold(3);
    EXPECT_EQ(gold->Text, "10");
    EXPECT_TRUE(InUse().empty());
    view->Owner()->SetActive(true);
    EXPECT_EQ(gold->Text, "12") << "shown again, it starts from the balance as it is";
    Wallet::Instance().AddGold(1);
    EXPECT_EQ(gold->Text, "13");
    // Exactly one label shows that the display listens once after being switched on again, and
    // that catching up to 12 raised none.
    EXPECT_EQ(InUse().size(), 1u);
}

}  // namespace
}  // namespace mc
