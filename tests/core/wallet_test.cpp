/*
 * Checks the wallet's arithmetic at its limits and the order of its side effects. The fixture
 * writes both gold events into the same list as the recording hooks, so one comparison covers
 * saves, sounds and events together. The wallet is a single shared instance, so each test sets its
 * own balance with Init and clears the list when that announcement is not under test.
 */
#include "core/wallet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "tests/core/core_test_support.h"

namespace mc {
namespace {

using ::testing::ElementsAre;

// Records the wallet's events, in order, next to the hooks' calls.
class WalletTest : public ::testing::Test {
  protected:
    // Init comes before the subscriptions, so the reset to 0 is not recorded.
    void SetUp() override {
        Wallet::Instance().Init(0);
        _changed = Wallet::Instance().OnGoldChanged.Subscribe(
            [this](std::int64_t g) { hooks.Calls.push_back("changed " + std::to_string(g)); });
        _added = Wallet::Instance().OnGoldAdd.Subscribe(
            [this](std::int64_t g) { hooks.Calls.push_back("added " + std::to_string(g)); });
    }
    Wallet& wallet = Wallet::Instance();
    test::RecordingHooks hooks;

  private:
    // Declared after hooks and so destroyed before it, since the handlers write into hooks.
    Subscription _changed;
    Subscription _added;
};

TEST_F(WalletTest, AddingStopsAtTheCapAndReportsTheAmountAsked) {
    wallet.Init(Wallet::MAX_GOLD - 10);
    hooks.Calls.clear();
    wallet.AddGold(20);
    EXPECT_EQ(wallet.CurrentGold(), 999'999'999'999'999);
    // The balance rises by just 10, yet the second event carries the 20 asked for.
    EXPECT_THAT(hooks.Calls, ElementsAre("changed 999999999999999", "added 20"));
}

TEST_F(WalletTest, AddingNeverOverflowsTheBalance) {
    wallet.Init(Wallet::MAX_GOLD);
    // A plain sum would pass the 64-bit maximum, so the cap has to be applied without forming it.
    wallet.AddGold(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(wallet.CurrentGold(), Wallet::MAX_GOLD);
}

TEST_F(WalletTest, AddingDoesNotSave) {
    wallet.Init(5);
    hooks.Calls.clear();
    wallet.AddGold(5);
    EXPECT_EQ(wallet.CurrentGold(), 10);
    EXPECT_THAT(hooks.Calls, ElementsAre("changed 10", "added 5"));
}

// The file must hold the new balance before any display shows it.
TEST_F(WalletTest, PayingTheWholeBalanceSavesInFullThenSoundsThenAnnounces) {
    wallet.Init(10);
    hooks.Calls.clear();
    // A balance equal to the price is enough.
    EXPECT_TRUE(wallet.HasEnoughGold(10));
    wallet.ReduceGold(10);
    EXPECT_EQ(wallet.CurrentGold(), 0);
    EXPECT_THAT(hooks.Calls, ElementsAre("save full", "sfx 3", "changed 0"));
}

TEST_F(WalletTest, PayingMoreThanTheBalanceChangesNothing) {
    wallet.Init(10);
    hooks.Calls.clear();
    LogCapture log;
    EXPECT_FALSE(wallet.HasEnoughGold(11));
    wallet.ReduceGold(11);
    EXPECT_EQ(wallet.CurrentGold(), 10);
    // An empty list means no save, no sound and no event.
    EXPECT_TRUE(hooks.Calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "골드가 부족합니다."));
}

TEST_F(WalletTest, InitAnnouncesTheBalanceWithoutAnAddition) {
    hooks.Calls.clear();
    wallet.Init(5);
    EXPECT_THAT(hooks.Calls, ElementsAre("changed 5"));
}

}  // namespace
}  // namespace mc
