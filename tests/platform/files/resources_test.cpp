/*
 * Checks how assets are found and read below a root folder. Each fixture test points the shared
 * asset root at a temporary directory, writes small files there and looks them up by paths
 * relative to that root. The last test uses no fixture, so it reads from the root in force outside
 * these tests, which must hold the real catalogue.
 */
#include "platform/files/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The root is shared state, so the old value is kept for TearDown to put back.
        before = Resources::AssetRoot();
        Resources::SetAssetRoot(dir.Path());
        std::filesystem::create_directories(dir.File("Data/Animal"));
    }
    void TearDown() override { Resources::SetAssetRoot(before); }
    test::TempDir dir;
    std::string before;
};

TEST_F(ResourcesTest, DataAssetsLoadByPathWithoutExtension) {
    ASSERT_TRUE(
        Files::WriteAtomic(dir.File("Data/Animal/AnimalData.json"), std::string_view("[1]")));
    ASSERT_TRUE(Files::WriteAtomic(dir.File("Data/Notes.txt"), std::string_view("plain")));
    EXPECT_EQ(Resources::LoadText("Data/Animal/AnimalData"), "[1]");
    EXPECT_EQ(Resources::LoadText("Data/Notes"), "plain");
    EXPECT_EQ(Resources::LoadText("Data/Missing"), std::nullopt);
    // FilePath just joins root, name and extension: no such sound exists here.
    EXPECT_EQ(Resources::FilePath("Sounds/SFX_Buy", ".wav"), dir.File("Sounds/SFX_Buy.wav"));
}

TEST_F(ResourcesTest, ListsAFoldersFilesOfOneExtensionInNameOrder) {
    std::filesystem::create_directories(dir.File("Data/Table/nested.tsv"));  // a folder
    for (const char* name : {"b.tsv", "a.tsv", "B.tsv", "notes.txt", "c.tsv.bak", ".tsv"}) {
        ASSERT_TRUE(Files::WriteAtomic(dir.File(std::string("Data/Table/") + name),
                                       std::string_view(name)));
    }
    // Capitals sort before small letters. The folder, the bare ".tsv" and "c.tsv.bak" are left
    // out.
    EXPECT_EQ(Resources::ListFiles("Data/Table", ".tsv"),
              (std::vector<std::string>{"B.tsv", "a.tsv", "b.tsv"}));
    EXPECT_TRUE(Resources::ListFiles("Data/Nothing", ".tsv").empty());
    EXPECT_EQ(Resources::LoadFileText("Data/Table/a.tsv"), "a.tsv");
    EXPECT_EQ(Resources::LoadFileText("Data/Table/none.tsv"), std::nullopt);
}

TEST(ShippedResourcesTest, TheGameFindsItsCatalogueInTheAssetFolder) {
    EXPECT_TRUE(Resources::LoadText("Data/Animal/AnimalData").has_value());
    EXPECT_TRUE(Resources::LoadText("Data/Costume/CostumeData").has_value());
}

}  // namespace
}  // namespace mc
