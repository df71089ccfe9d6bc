/*
 * Exercises both directions of the link between the game and its host activity. Outgoing, the
 * AdvertisingSystem operations pass through HostBridge to whichever HostActivity is attached, and
 * the tests compare what a recording host received with what was logged. Incoming,
 * HostCallbacks::Receive takes an operation name and runs the handler registered for it, as long
 * as that handler's Subscription is alive. The attached host is shared by the whole process, so
 * the fixture detaches it after each test.
 */
#include "core/host_activity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/advertising_system.h"
#include "platform/runtime/log.h"

namespace mc {
namespace {

using ::testing::ElementsAre;

// A host activity that writes down every method called on it, and can fail.
class RecordingHost final : public HostActivity {
  public:
    // The list is held by reference because Attach takes over the host and the test can't reach it
    // afterwards. It must outlive the last call made on the host.
    explicit RecordingHost(std::vector<std::string>& calls, bool fail = false)
        : _calls(calls), _fail(fail) {}
    void Call(std::string_view method, const std::vector<std::string>& args) override {
        std::string call(method);
        for (const auto& a : args) call += " " + a;
        // Recorded before the throw below, so a failing host still shows which calls reached it.
        _calls.push_back(call);
        if (_fail) throw std::runtime_error("activity failed");
    }

  private:
    std::vector<std::string>& _calls;
    bool _fail;
};

class HostBridgeTest : public ::testing::Test {
  protected:
    // The recording list is a local of the test body and is already gone here; leaving the host
    // attached would let a later call write into it.
    void TearDown() override { HostBridge::Attach(nullptr); }
    std::vector<std::string> Infos() const {
        std::vector<std::string> out;
        for (const LogLine& l : log.Lines())
            if (l.Level == LogLevel::Info) out.push_back(l.Text);
        return out;
    }
    LogCapture log;
};

void CallEveryOperation() {
    AdvertisingSystem::ShowPrivacy();
    AdvertisingSystem::ADShowMoreExciting();
    AdvertisingSystem::CancelAccount();
    AdvertisingSystem::ADShowSceneNative();
    AdvertisingSystem::ADShowNative();
    AdvertisingSystem::ADCountDown();
    // The one operation here with an argument, which the host records as "ADShowAward
    // Add2000Gold".
    AdvertisingSystem::ADShowAward("Add2000Gold");
}

TEST_F(HostBridgeTest, EveryOperationCallsItsMethodAndSomeLogItFirst) {
    std::vector<std::string> calls;
    HostBridge::Attach(std::make_unique<RecordingHost>(calls));
    CallEveryOperation();
    EXPECT_THAT(calls, ElementsAre("ShowPrivacy", "ADShowMoreExciting", "CancelAccount",
                                   "ADShowSceneNative", "ADShowNative", "ADCountDown",
                                   "ADShowAward Add2000Gold"));
    // Five names for seven calls: ShowPrivacy and ADShowAward reach the host without an Info line
    // of their own.
    EXPECT_THAT(Infos(), ElementsAre("ADShowMoreExciting", "CancelAccount", "ADShowSceneNative",
                                     "ADShowNative", "ADCountDown"));
}

TEST_F(HostBridgeTest, OnDesktopEveryCallIsDroppedSilently) {
    HostBridge::Attach(nullptr);
    CallEveryOperation();
    // Only the name logging of the pattern remains; no error, no warning.
    for (const LogLine& l : log.Lines()) EXPECT_EQ(l.Level, LogLevel::Info) << l.Text;
}

TEST_F(HostBridgeTest, AFailingHostIsIgnored) {
    std::vector<std::string> calls;
    HostBridge::Attach(std::make_unique<RecordingHost>(calls, true));
    EXPECT_NO_THROW(CallEveryOperation());
    // The first call already throws, so seven entries show that one failure does not stop the
    // operations after it.
    EXPECT_EQ(calls.size(), 7u);
    for (const LogLine& l : log.Lines()) EXPECT_EQ(l.Level, LogLevel::Info) << l.Text;
}

TEST(HostCallbacks, RunOnlyTheOperationsOfTheTable) {
    std::vector<std::string> ran;
    // Keeps the handlers registered until the test ends; a Subscription that goes away takes its
    // handler with it.
    std::vector<Subscription> subs;
    for (std::string_view op : {HostCallbacks::BUY_WIND_ISLAND, HostCallbacks::BUY_DEEP_CAVE,
                                HostCallbacks::ADD_2000_GOLD, HostCallbacks::YES_PERMISSION,
                                HostCallbacks::NO_PERMISSION}) {
        // op is captured by value because the loop variable changes with each pass, while ran is
        // shared so that the order of the runs shows.
        subs.push_back(HostCallbacks::Register(op, [&ran, op] { ran.emplace_back(op); }));
    }
    LogCapture log;
    Log::SetQuiet(true);
    // The last four names must run nothing: one that is not an operation, one in the wrong case,
    // the empty name and one with a trailing space. Names are matched exactly.
    for (const char* name : {"BuyWindIsland", "BuyDeepCave", "Add2000Gold", "YesPermission",
                             "NoPermission", "Quit", "add2000gold", "", "Add2000Gold "}) {
        HostCallbacks::Receive(name);
    }
    // Registering a name outside the table hands back an unconnected Subscription, so the Receive
    // after it still finds nothing to run.
    EXPECT_FALSE(HostCallbacks::Register("Quit", [&ran] { ran.emplace_back("Quit"); }).Connected());
    EXPECT_FALSE(HostCallbacks::Receive("Quit"));
    Log::SetQuiet(false);
    EXPECT_THAT(ran, ElementsAre("BuyWindIsland", "BuyDeepCave", "Add2000Gold", "YesPermission",
                                 "NoPermission"));
}

TEST(HostCallbacks, AnOperationWhoseObjectIsGoneDoesNothing) {
    int runs = 0;
    {
        // The subscription ends with this inner block, so the same name is accepted inside it and
        // refused after it.
        Subscription s = HostCallbacks::Register(HostCallbacks::YES_PERMISSION, [&] { ++runs; });
        EXPECT_TRUE(HostCallbacks::Receive("YesPermission"));
    }
    EXPECT_FALSE(HostCallbacks::Receive("YesPermission"));
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace mc
