/*
 * Feeds catalogue texts to the DataManager singleton and checks which rows it keeps, in which
 * order, and what it logs. The first tests build small texts with AnimalRow and Animals and pass
 * them to InitFromText; those on the ShippedCatalogue fixture load the real assets through Init. A
 * load replaces the rows of the one before, so each test loads its own catalogue first. The
 * shipped rows are then checked against the asset folder and against a simulated playthrough of
 * the prices.
 */
#include "core/data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/files/resources.h"

namespace mc {
namespace {

// With no voice given, the file name is made from the kind (A gives Voice_A.wav), so rows of
// different kinds do not clash over a voice file.
std::string AnimalRow(int id, const std::string& kind, int interval = 5,
                      const std::string& voice = "") {
    return R"({"ID":)" + std::to_string(id) +
           R"(,"AdoptCost":10,"EditCost":5,"Income":1,"IncomeInterval":)" +
           std::to_string(interval) + R"(,"NameLocalKey":"N_)" + kind + R"(","DescLocalKey":"D_)" +
           kind + R"(","IconPath":"I/)" + kind + R"(","IconShadowPath":"S/)" + kind +
           R"(","PrefabPath":"P/)" + kind + R"(","VoiceFileName":")" +
           (voice.empty() ? "Voice_" + kind + ".wav" : voice) + R"("})";
}

std::string Animals(const std::vector<std::string>& rows) {
    std::string list;
    for (const auto& r : rows) list += (list.empty() ? "" : ",") + r;
    return R"({"AnimalDataList":[)" + list + "]}";
}

// Has a row for Default only, so a lookup of another costume in these tests finds nothing.
const char* ONE_COSTUME =
    R"({"CostumeDataList":[{"CostumeID":"Default","BuyCost":0,"NameLocalKey":"n","DescLocalKey":"d",)"
    R"("IconPath":"i","SpriteLibraryPath":"s","conditionAnimalID":0}]})";

std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& [id, row] : DataManager::Instance().GetAnimalDataDict()) ids.push_back(id);
    return ids;
}

TEST(DataManager, KeepsTheAssetOrderAndRebuildsOnEveryInit) {
    DataManager& data = DataManager::Instance();
    // 20 stands before 10, so sorting by ID would show.
    const std::string text = Animals({AnimalRow(20, "B"), AnimalRow(10, "A")});
    ASSERT_TRUE(data.InitFromText(text, ONE_COSTUME));
    ASSERT_TRUE(data.InitFromText(text, ONE_COSTUME));
    EXPECT_THAT(Ids(), ::testing::ElementsAre(20, 10));
    EXPECT_EQ(data.GetAnimalDataDict().Find(10)->NameLocalKey, "N_A");
}

TEST(DataManager, LeavesOutRowsThatWouldBreakTheGame) {
    LogCapture log;
    Log::SetQuiet(true);
    // Each bad row is dropped on its own and the load still succeeds; the good row 6 at the end
    // shows that reading goes on past the one with missing fields. Row 4 clashes with row 1, whose
    // file is Voice_A.wav, once case is ignored.
    const std::string text = Animals({
        AnimalRow(1, "A"),
        AnimalRow(1, "Again"),                   // repeated ID
        AnimalRow(2, "Zero", 0),                 // no income interval
        AnimalRow(3, "Path", 5, "../x.wav"),     // not a plain file name
        AnimalRow(4, "Same", 5, "VOICE_A.WAV"),  // the same file on a case-blind disk
        R"({"ID":5})",                           // fields missing
        AnimalRow(6, "F"),
    });
    ASSERT_TRUE(DataManager::Instance().InitFromText(text, ONE_COSTUME));
    Log::SetQuiet(false);
    EXPECT_THAT(Ids(), ::testing::ElementsAre(1, 6));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "AnimalData row 1 left out"));
}

TEST(DataManager, RefusesAnAssetThatIsNoCatalogue) {
    LogCapture log;
    Log::SetQuiet(true);
    EXPECT_FALSE(DataManager::Instance().InitFromText("[1,2", ONE_COSTUME));
    // The animal text is good here and only the costume text fails, yet the dictionary must be
    // empty afterwards: a failed load leaves no half-filled catalogue.
    EXPECT_FALSE(DataManager::Instance().InitFromText(Animals({AnimalRow(1, "A")}), "{}"));
    Log::SetQuiet(false);
    EXPECT_TRUE(DataManager::Instance().GetAnimalDataDict().empty());
}

TEST(DataManager, AMissingCostumeRowIsLoggedByName) {
    ASSERT_TRUE(DataManager::Instance().InitFromText(Animals({AnimalRow(1, "A")}), ONE_COSTUME));
    LogCapture log;
    Log::SetQuiet(true);
    EXPECT_EQ(DataManager::Instance().GetCostumeData(CostumeID::Cat), nullptr);
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "코스튬 데이터를 찾을 수 없습니다. Cat"));
    EXPECT_NE(DataManager::Instance().GetCostumeData(CostumeID::Default), nullptr);
}

// The shipped catalogue, as the game loads it through the resource loader.
class ShippedCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetAssetRoot(std::string(MC_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(DataManager::Instance().Init());
    }
    const OrderedDict<int, AnimalData>& Rows() const {
        return DataManager::Instance().GetAnimalDataDict();
    }
    // Resource paths carry no extension: Sprites/Animals/Duck_Icon is looked for as Duck_Icon.svg
    // in the same folder under assets.
    static bool SvgExists(const std::string& resourcePath) {
        return std::filesystem::exists(std::string(MC_SOURCE_DIR) + "/assets/" + resourcePath +
                                       ".svg");
    }
};

TEST_F(ShippedCatalogue, HasTheTwentyKindsInSlotOrder) {
    const std::vector<std::string> kinds = {"Chick",    "Duck",    "Rabbit", "Frog",    "Cat",
                                            "Dog",      "Pig",     "Sheep",  "Cow",     "Goat",
                                            "Hedgehog", "Fox",     "Owl",    "Raccoon", "Reindeer",
                                            "Bear",     "Penguin", "Panda",  "Horse",   "Elephant"};
    // Stops the test on a wrong count, as kinds[i++] below has no bounds check.
    ASSERT_EQ(Rows().size(), kinds.size());
    int expectedId = 10001;
    std::size_t i = 0;
    for (const auto& [id, row] : Rows()) {
        const std::string& kind = kinds[i++];
        // IDs run without a gap in the order of kinds, from Chick at 10001 to Elephant at 10020.
        EXPECT_EQ(id, expectedId++);
        EXPECT_EQ(row.IconPath, "Sprites/Animals/" + kind + "_Icon");
        EXPECT_EQ(row.IconShadowPath, "Sprites/Animals/" + kind + "_Shadow");
        EXPECT_EQ(row.PrefabPath, "Prefabs/Animals/" + kind);
        EXPECT_EQ(row.VoiceFileName, "Voice_" + std::to_string(id) + "_" + kind + ".wav");
        EXPECT_TRUE(SvgExists(row.IconPath)) << row.IconPath;
        EXPECT_TRUE(SvgExists(row.IconShadowPath)) << row.IconShadowPath;
        EXPECT_FALSE(row.NameLocalKey.empty());
        EXPECT_FALSE(row.DescLocalKey.empty());
    }
}

// A game of a few hours: the first animal is bought with the starting gold, every
// later one costs more and earns more, and waiting for the next one never gets
// shorter. Timed with nothing but the figures' own income.
TEST_F(ShippedCatalogue, PricesAndIncomesRampIntoAGameOfAFewHours) {
    double gold = 10;
    double incomePerSecond = 0;
    double seconds = 0;
    double lastWait = 0;
    const AnimalData* previous = nullptr;
    for (const auto& [id, row] : Rows()) {
        // With an income of 2 a second, 20 gold and a price of 100 the wait is 40 seconds. The
        // income is still 0 at the first row, so a first price above 10 would divide by zero and
        // give an infinite wait.
        double wait = row.AdoptCost > gold ? (double(row.AdoptCost) - gold) / incomePerSecond : 0;
        if (previous == nullptr) {
            EXPECT_LE(row.AdoptCost, 10) << "the first animal must be affordable at once";
        } else {
            EXPECT_GT(row.AdoptCost, previous->AdoptCost) << id;
            EXPECT_GE(row.Income, previous->Income) << id;
            EXPECT_GE(row.IncomeInterval, previous->IncomeInterval) << id;
            // One second of slack: a wait may be up to a second shorter than the one before.
            EXPECT_GE(wait, lastWait - 1.0) << id;
        }
        EXPECT_GT(row.EditCost, 0);
        EXPECT_LT(row.EditCost, row.AdoptCost);
        seconds += wait;
        // After a wait this comes to about 0 (20 + 40 * 2 - 100); without one, the change is
        // carried over to the next animal.
        gold += wait * incomePerSecond - double(row.AdoptCost);
        // Added after the purchase is paid, so an animal earns nothing towards its own price.
        incomePerSecond += double(row.Income) / row.IncomeInterval;
        lastWait = wait;
        previous = &row;
    }
    EXPECT_GT(seconds / 3600, 2.0);
    EXPECT_LT(seconds / 3600, 6.0);
}

TEST_F(ShippedCatalogue, EveryCostumeHasARowTiedToItsAnimal) {
    // The animal ids follow the slot order: Duck is the second kind, so 10002, and Reindeer the
    // fifteenth, so 10015. Default has 0, which stands for no animal and is not looked up below.
    const std::vector<std::pair<CostumeID, int>> expected = {{CostumeID::Default, 0},
                                                             {CostumeID::Duck, 10002},
                                                             {CostumeID::Reindeer, 10015},
                                                             {CostumeID::Frog, 10004},
                                                             {CostumeID::Cat, 10005}};
    for (const auto& [id, animal] : expected) {
        const CostumeData* row = DataManager::Instance().GetCostumeData(id);
        ASSERT_NE(row, nullptr) << CostumeIDName(id);
        EXPECT_EQ(row->conditionAnimalID, animal);
        const std::string name(CostumeIDName(id));
        EXPECT_EQ(row->IconPath, "Sprites/Costumes/" + name + "_Icon");
        EXPECT_EQ(row->SpriteLibraryPath, "SpriteLibraries/Player_" + name);
        EXPECT_TRUE(SvgExists(row->IconPath)) << row->IconPath;
        EXPECT_TRUE(std::filesystem::is_directory(std::string(MC_SOURCE_DIR) + "/assets/" +
                                                  row->SpriteLibraryPath));
        EXPECT_FALSE(row->NameLocalKey.empty());
        if (animal != 0) {
            EXPECT_NE(Rows().Find(animal), nullptr);
        }
    }
    EXPECT_EQ(DataManager::Instance().GetCostumeData(CostumeID::Default)->BuyCost, 0);
}

}  // namespace
}  // namespace mc
