/*
 * Checks which calls SteamAchievementManager makes to the store, and in what order. A recording
 * store is installed as the current StoreService, Build loads a scene holding the manager, and the
 * tests compare the recorded list with the expected one. One test installs no store, to cover a
 * backend that is not initialised. The store and the animal registry are reached through static
 * access and outlive a test, so they are put back at its end.
 */
#include "core/steam_achievement_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/animal_manager.h"
#include "core/data_manager.h"
#include "core/store_service.h"
#include "core/wallet.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

using ::testing::ElementsAre;

// A store client that is connected, keeps achievements and writes down every call.
class ConnectedStore final : public StoreService {
  public:
    // Keeps a reference to the fixture's list, so the list must outlive the store.
    explicit ConnectedStore(std::vector<std::string>& calls) : _calls(calls) {}
    bool IsInitialized() const override { return true; }
    bool GetAchievement(std::string_view name) override {
        _calls.push_back("get " + std::string(name));
        // Asking does not earn: a name answers false until SetAchievement has inserted it, then
        // true.
        return _achieved.count(std::string(name)) != 0;
    }
    bool SetAchievement(std::string_view name) override {
        _calls.push_back("set " + std::string(name));
        _achieved.insert(std::string(name));
        return true;
    }
    bool StoreStats() override {
        _calls.push_back("store");
        return true;
    }
    bool ResetAllStats(bool achievementsToo) override {
        _calls.push_back(achievementsToo ? "reset all" : "reset stats");
        return true;
    }

  private:
    std::vector<std::string>& _calls;
    std::set<std::string> _achieved;
};

class SteamAchievementTest : public ::testing::Test {
  protected:
    // Fixture members are destroyed after TearDown, so the store is replaced while the list it
    // refers to still exists.
    void TearDown() override { StoreService::Install(nullptr); }
    // The flags are set while the scene is being built, before Step runs a frame, so a requested
    // reset is already in the list when this returns.
    SteamAchievementManager* Build(bool reset, bool alsoAchievements) {
        SteamAchievementManager* manager = nullptr;
        harness.LoadScene(0, [&] {
            manager = GameObject::Create("Steam")->AddComponent<SteamAchievementManager>();
            manager->global = false;
            manager->SetResetOnGameStart(reset, alsoAchievements);
        });
        harness.Step();
        return manager;
    }
    test::EngineHarness harness;
    std::vector<std::string> calls;
};

TEST_F(SteamAchievementTest, TheFinalAchievementIsSetAndSentOnce) {
    StoreService::Install(std::make_unique<ConnectedStore>(calls));
    SteamAchievementManager* steam = Build(false, false);
    steam->Achieve_FinalAchievement();
    steam->Achieve_FinalAchievement();
    // The second call ends at its query, which now answers true, so nothing is set or sent again.
    EXPECT_THAT(calls, ElementsAre("get FINAL", "set FINAL", "store", "get FINAL"));
}

TEST_F(SteamAchievementTest, TheSceneStartResetsWhenAsked) {
    StoreService::Install(std::make_unique<ConnectedStore>(calls));
    Build(true, true);
    EXPECT_THAT(calls, ElementsAre("reset all"));
}

TEST_F(SteamAchievementTest, TheDesktopBackendIsNotInitialisedSoNothingHappens) {
    EXPECT_FALSE(StoreService::Current().IsInitialized());
    SteamAchievementManager* steam = Build(true, true);
    steam->Achieve_FinalAchievement();
    EXPECT_FALSE(StoreService::Current().GetAchievement("FINAL"));
    EXPECT_FALSE(StoreService::Current().SetAchievement("FINAL"));
}

// A catalogue row of kind `id` costing 10 gold.
std::string Row(int id) {
    // The id appears twice: Row(2) has ID 2 and the voice file name v2.wav.
    return R"({"ID":)" + std::to_string(id) +
           R"(,"AdoptCost":10,"EditCost":5,"Income":5,"IncomeInterval":3,"NameLocalKey":"n",)"
           R"("DescLocalKey":"d","IconPath":"i","IconShadowPath":"s","PrefabPath":"p",)"
           R"("VoiceFileName":"v)" +
           std::to_string(id) + R"(.wav"})";
}

TEST_F(SteamAchievementTest, AdoptingTheLastAnimalKindReportsTheFinalAchievement) {
    const std::string animals =
        R"({"AnimalDataList":[)" + Row(1) + "," + Row(2) + "," + Row(3) + "]}";
    ASSERT_TRUE(DataManager::Instance().InitFromText(animals, R"({"CostumeDataList":[]})"));
    AnimalManager& registry = AnimalManager::Instance();
    registry.Init();
    // Enough for three kinds at 10 gold each.
    Wallet::Instance().Init(100);
    StoreService::Install(std::make_unique<ConnectedStore>(calls));
    // The returned manager is dropped: the store calls expected below must come from adopting, not
    // from a direct call.
    Build(false, false);

    // Kind 2 goes before kind 1, so the order of adoption differs from the catalogue's.
    registry.AdoptAnimal(*registry.Find(2));
    registry.AdoptAnimal(*registry.Find(1));
    EXPECT_TRUE(calls.empty()) << "kind 3 is still to adopt";
    EXPECT_FALSE(SteamAchievementManager::AllAnimalsCollected());
    registry.AdoptAnimal(*registry.Find(3));
    EXPECT_TRUE(SteamAchievementManager::AllAnimalsCollected());
    EXPECT_THAT(calls, ElementsAre("get FINAL", "set FINAL", "store"));
    registry.Init();  // leave a registry of nothing adopted to the next test
}

}  // namespace
}  // namespace mc
