/*
 * Drives the animal registry and the wallet with a three-row catalogue parsed from text and checks
 * what an adoption, a re-recording, income and a voice or name change do, and in what order. SetUp
 * loads the catalogue, builds the registry from it, sets the wallet and then subscribes, so events
 * and hook calls land in one list, hooks.Calls. Catalogue, registry and wallet are singletons
 * shared by the tests, so SetUp resets them each time. Tests that set another gold amount clear
 * the list before the call they check.
 */
#include "core/animal_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/wallet.h"
#include "platform/runtime/log.h"
#include "tests/core/core_test_support.h"

namespace mc {
namespace {

using ::testing::ElementsAre;

// The id also goes into the voice file name (1 gives v1.wav), because the loader leaves out a row
// whose voice file another row already has.
std::string Row(int id, int adoptCost, int editCost) {
    return R"({"ID":)" + std::to_string(id) + R"(,"AdoptCost":)" + std::to_string(adoptCost) +
           R"(,"EditCost":)" + std::to_string(editCost) +
           R"(,"Income":5,"IncomeInterval":3,"NameLocalKey":"n","DescLocalKey":"d","IconPath":"i",)"
           R"("IconShadowPath":"s","PrefabPath":"p","VoiceFileName":"v)" +
           std::to_string(id) + R"(.wav"})";
}

// A catalogue of three kinds, and every event of the registry and the wallet
// written into the hooks' call list, so the order of saves, sounds and events shows.
class AnimalManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The rows stand in the order 3, 1, 2, so a registry that sorted by ID would be caught.
        const std::string animals = R"({"AnimalDataList":[)" + Row(3, 10, 4) + "," +
                                    Row(1, 40, 20) + "," + Row(2, 100, 50) + "]}";
        ASSERT_TRUE(DataManager::Instance().InitFromText(animals, R"({"CostumeDataList":[]})"));
        registry.Init();
        // Set before the subscriptions below, so a gold event from this call cannot enter the
        // list; some tests expect the list to start empty.
        Wallet::Instance().Init(0);
        Record(registry.OnCollectAnimal, "collected");
        Record(registry.OnProcessStartAdoptEdit, "process start");
        Record(registry.OnAdoptAnimal, "adopted");
        Record(registry.OnEditAnimal, "edit");
        _subs.push_back(Wallet::Instance().OnGoldChanged.Subscribe(
            [this](std::int64_t g) { hooks.Calls.push_back("gold " + std::to_string(g)); }));
        // The gold is read while the event runs, so the entry shows whether the wallet was already
        // paid at that moment.
        _subs.push_back(registry.OnAddIncomePerSecond.Subscribe([this](std::int64_t g) {
            hooks.Calls.push_back("income " + std::to_string(g) + " at " +
                                  std::to_string(Wallet::Instance().CurrentGold()));
        }));
    }
    void Record(Event<Animal&>& event, std::string what) {
        _subs.push_back(event.Subscribe([this, what](Animal& a) {
            hooks.Calls.push_back(what + " " + std::to_string(a.AnimalData().ID));
        }));
    }
    // The result of Find is dereferenced unchecked, so use this only with ids 1 to 3.
    Animal& Get(int id) { return *registry.Find(id); }

    AnimalManager& registry = AnimalManager::Instance();
    test::RecordingHooks hooks;

  private:
    // Declared after hooks and so destroyed before it, because the callbacks write into
    // hooks.Calls.
    std::vector<Subscription> _subs;
};

TEST_F(AnimalManagerTest, BuildsOneFreshRecordPerRowInCatalogueOrder) {
    Get(3).SetIsCollected(true);
    registry.Init();
    std::vector<int> ids;
    for (const AnimalPtr& a : registry.GetAnimalList()) {
        ids.push_back(a->AnimalData().ID);
        EXPECT_FALSE(a->IsCollected());
        EXPECT_EQ(a->Name(), "");
        EXPECT_EQ(a->Voice(), nullptr);
    }
    EXPECT_THAT(ids, ElementsAre(3, 1, 2));
}

TEST_F(AnimalManagerTest, AdoptionPaysSavesAndAnnouncesInItsOrder) {
    // Exactly the price of animal 1, so the boundary counts as enough and leaves 0.
    Wallet::Instance().Init(40);
    hooks.Calls.clear();
    LogCapture log;
    registry.AdoptAnimal(Get(1));
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 0);
    EXPECT_TRUE(Get(1).IsCollected());
    // One save and the sound come before the gold event; the second save comes only after the gold
    // event, the collected event and the tutorial call.
    EXPECT_THAT(hooks.Calls,
                ElementsAre("save full", "sfx 3", "gold 0", "collected 1", "tutorial", "save full",
                            "process start 1", "adopted 1", "costume voice"));
    std::vector<std::string> info;
    for (const LogLine& l : log.Lines()) info.push_back(l.Text);
    EXPECT_THAT(info, ElementsAre("开始解锁动物", "开始解锁动物1", "开始解锁动物2", "开始解锁动物3",
                                  "开始解锁动物4", "完成解锁动物"));
}

TEST_F(AnimalManagerTest, AdoptingTwiceOrWithoutGoldDoesNothing) {
    Wallet::Instance().Init(39);
    hooks.Calls.clear();
    registry.AdoptAnimal(Get(1));
    EXPECT_FALSE(Get(1).IsCollected());
    // Animal 3 costs 10 and 39 gold would pay for it, so only its collected state can stop this
    // second attempt.
    Get(3).SetIsCollected(true);
    LogCapture log;
    registry.AdoptAnimal(Get(3));
    EXPECT_TRUE(hooks.Calls.empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 39);
}

TEST_F(AnimalManagerTest, ReRecordingIsChargedEvenForAnAnimalNotAdopted) {
    Wallet::Instance().Init(25);
    hooks.Calls.clear();
    registry.EditAnimal(Get(1));
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 5);
    EXPECT_FALSE(Get(1).IsCollected());
    EXPECT_THAT(hooks.Calls,
                ElementsAre("save full", "sfx 3", "gold 5", "process start 1", "edit 1"));
    hooks.Calls.clear();
    registry.EditAnimal(Get(1));  // 5 gold left, 20 asked
    EXPECT_TRUE(hooks.Calls.empty());
}

TEST_F(AnimalManagerTest, IncomeReachesTheWalletBeforeTheRegistryAnnouncesIt) {
    Wallet::Instance().Init(7);
    hooks.Calls.clear();
    Get(2).AddIncomePerSecond(5);
    EXPECT_THAT(hooks.Calls, ElementsAre("gold 12", "income 5 at 12"));
}

TEST_F(AnimalManagerTest, VoiceChangesMarkDirtyOnlyWhenAsked) {
    auto clip = AudioClip::Create("take", 10, 1, 44100);
    std::vector<std::string> seen;
    Subscription s = Get(2).OnVoiceChanged.Subscribe(
        [&](const AudioClipPtr& c) { seen.push_back(c ? c->Name() : "none"); });
    Get(2).SetVoice(clip, false);
    EXPECT_FALSE(Get(2).IsVoiceDirty());
    registry.SetAnimalVoice(2, clip);
    EXPECT_TRUE(Get(2).IsVoiceDirty());
    Get(2).SetVoice(clip, false);
    EXPECT_TRUE(Get(2).IsVoiceDirty()) << "a false markDirty keeps the flag";
    Get(2).ClearVoiceDirty();
    EXPECT_FALSE(Get(2).IsVoiceDirty());
    // Setting the same clip again still announces it: three sets give three entries, and
    // ClearVoiceDirty adds none.
    EXPECT_THAT(seen, ElementsAre("take", "take", "take"));
    EXPECT_THAT(hooks.Calls, ElementsAre("costume voice", "costume voice", "costume voice"));
}

TEST_F(AnimalManagerTest, UnknownIdsAreLoggedAndChangeNothing) {
    LogCapture log;
    Log::SetQuiet(true);
    registry.AnimalCollectStateChange(99, true);
    registry.SetAnimalVoice(99, AudioClip::Create("x", 1, 1, 8000));
    EXPECT_FALSE(registry.IsAnimalCollected(99));
    Log::SetQuiet(false);
    int errors = 0;
    for (const LogLine& l : log.Lines()) {
        if (l.Level == LogLevel::Error && l.Text == "동물을 찾을 수 없습니다 : 99") ++errors;
    }
    // One error from each of the three calls; lines are captured even while the log is quiet.
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(hooks.Calls.empty());
}

TEST_F(AnimalManagerTest, RenamingAnnouncesTheNewName) {
    std::string heard;
    Subscription s = Get(3).OnNameChanged.Subscribe([&](const std::string& n) { heard = n; });
    Get(3).SetName("모모");
    EXPECT_EQ(Get(3).Name(), "모모");
    EXPECT_EQ(heard, "모모");
}

}  // namespace
}  // namespace mc
