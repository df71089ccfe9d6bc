// The shipped text table against everything that asks it for texts.
//
// The rule for keys in code, kept simple so it needs no parser: a string literal whose whole
// text matches ^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$ (UPPER_SNAKE_CASE with at least one underscore),
// anywhere in a .h/.cpp file of the game's layers (core, voice, world, screens, game, scenes;
// tests are not scanned), is a key, whether it goes to LocaleHelper::Get, to a
// LocalizationManagerHelp's key or SetKey, or to a screen field that is later looked up.
// Literals of that shape that are not keys go in NOT_KEYS below, with the reason. Keys are
// written whole: a key built from pieces ("CAMP_" + name) escapes this check.
//
// Besides the code, every catalogue row's NameLocalKey and DescLocalKey (animals and
// costumes) is a key. Each key must be in the table with both texts filled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/costume_id.h"
#include "core/data_manager.h"
#include "core/localization_manager.h"
#include "core/localization_table.h"
#include "platform/runtime/log.h"

namespace mc {
namespace {

// Literals of the key shape that are not keys.
const std::set<std::string> NOT_KEYS = {
    "SDL_AUDIODRIVER",  // scenes/main.cpp: SDL's environment variable for the sound driver
};

// The layers whose sources may name keys.
const std::vector<std::string> SCANNED_FOLDERS = {"core",    "voice", "world",
                                                  "screens", "game",  "scenes"};

// The prefixes of the table files (assets/Data/Localization/README.md); a table key outside
// them is a typo or a file that the README does not list.
const std::vector<std::string> TABLE_PREFIXES = {
    "HUB_",         "TOAST_",       "BOOK_",         "UNLOCK_",      "ADOPT_",      "MIC_",
    "WALLET_",      "FOCUS_",       "CAMP_",         "AREA_",        "COSTUME_",    "DIALOGUE_",
    "SETTING_",     "MENU_",        "LANG_",         "AREASHOP_",    "CAMPSHOPUI_", "INCOME_SEC",
    "Animal_Name_", "Animal_Desc_", "Costume_Name_", "Costume_Desc_"};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every key-shaped literal of the game's sources, with the first file that names it.
std::map<std::string, std::string> KeysInCode() {
    static const std::regex literal(R"re("([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)")re");
    std::map<std::string, std::string> keys;
    const std::filesystem::path root = MC_SOURCE_DIR;
    for (const std::string& folder : SCANNED_FOLDERS) {
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                const std::string key = (*it)[1];
                if (NOT_KEYS.count(key) == 0) {
                    keys.emplace(key, std::filesystem::relative(entry.path(), root).string());
                }
            }
        }
    }
    return keys;
}

// Every key of the catalogue rows, with the row that names it.
std::map<std::string, std::string> KeysInCatalogue() {
    std::map<std::string, std::string> keys;
    DataManager& data = DataManager::Instance();
    EXPECT_TRUE(data.Init()) << "the shipped catalogue must load";
    for (const auto& [id, row] : data.GetAnimalDataDict()) {
        keys.emplace(row.NameLocalKey, "animal " + std::to_string(id));
        keys.emplace(row.DescLocalKey, "animal " + std::to_string(id));
    }
    for (CostumeID id : ALL_COSTUME_IDS) {
        const CostumeData* row = data.GetCostumeData(id);
        EXPECT_NE(row, nullptr) << CostumeIDName(id);
        if (row == nullptr) continue;
        keys.emplace(row->NameLocalKey, "costume " + std::string(CostumeIDName(id)));
        keys.emplace(row->DescLocalKey, "costume " + std::string(CostumeIDName(id)));
    }
    return keys;
}

// "{0}", "{1}", … in a text.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        found.insert(it->str());
    }
    return found;
}

class ShippedTextTable : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_TRUE(LocalizationTable::Load(table));
        loadProblems = log.Lines();
        Log::SetQuiet(false);
        for (std::size_t i = 0; i < table.KeyLocal.size(); ++i) row.emplace(table.KeyLocal[i], i);
    }

    LogCapture log;
    std::vector<LogLine> loadProblems;
    LocalizationManager table;
    std::map<std::string, std::size_t> row;
};

TEST_F(ShippedTextTable, LoadsWithoutAMalformedLineOrARepeatedKey) {
    for (const LogLine& line : loadProblems) {
        EXPECT_EQ(line.Level, LogLevel::Info) << line.Text;
    }
    EXPECT_GT(table.KeyLocal.size(), 100u);
}

TEST_F(ShippedTextTable, HoldsEveryKeyTheCodeAndTheCatalogueNameWithBothTexts) {
    std::map<std::string, std::string> named = KeysInCode();
    const std::map<std::string, std::string> catalogue = KeysInCatalogue();
    ASSERT_EQ(catalogue.size(), 2u * (20 + 5)) << "20 animals and 5 costumes, two keys each";
    named.insert(catalogue.begin(), catalogue.end());
    // The keys the game's own flow asks for, whether or not their screens exist yet.
    for (const char* key : {"TOAST_NOANIMAL_NEARBY", "TOAST_NOTPLACE", "TOAST_GUIDEPLACE",
                            "CAMPSHOPUI_TOAST_CAMPGUIDE", "INCOME_SEC", "DIALOGUE_TALK_01",
                            "DIALOGUE_TALK_02", "DIALOGUE_TALK_03", "TOAST_SAVE_FAILED"}) {
        named.emplace(key, "the game's flow");
    }
    for (const auto& [key, where] : named) {
        auto it = row.find(key);
        if (it == row.end()) {
            ADD_FAILURE() << key << " (named in " << where << ") is not in the table";
            continue;
        }
        EXPECT_FALSE(table.ENLocal[it->second].empty()) << key << " has no English text";
        EXPECT_FALSE(table.CNLocal[it->second].empty()) << key << " has no Chinese text";
    }
}

TEST_F(ShippedTextTable, EveryRowHasAKnownPrefixBothTextsAndTheSamePlaceholders) {
    const std::map<std::string, std::string> code = KeysInCode();
    const std::map<std::string, std::string> catalogue = KeysInCatalogue();
    std::vector<std::string> unused;
    for (std::size_t i = 0; i < table.KeyLocal.size(); ++i) {
        const std::string& key = table.KeyLocal[i];
        bool known = false;
        for (const std::string& prefix : TABLE_PREFIXES) known = known || key.starts_with(prefix);
        EXPECT_TRUE(known) << key << ": no prefix of the table's files";
        // Catalogue-style keys belong to catalogue rows; one without its row is stale.
        if (key.starts_with("Animal_") || key.starts_with("Costume_")) {
            EXPECT_EQ(catalogue.count(key), 1u) << key << " names no catalogue row";
        }
        EXPECT_FALSE(table.ENLocal[i].empty()) << key;
        EXPECT_FALSE(table.CNLocal[i].empty()) << key;
        EXPECT_EQ(Placeholders(table.ENLocal[i]), Placeholders(table.CNLocal[i]))
            << key << ": the two texts must take the same values";
        if (code.count(key) == 0 && catalogue.count(key) == 0) unused.push_back(key);
    }
    // Keys no code names yet are fine (the screens that show them come later); list them so
    // a screen's author can find the key to reuse and a removed screen's keys are noticed.
    std::string list;
    for (const std::string& key : unused) list += (list.empty() ? "" : " ") + key;
    RecordProperty("UnusedKeys", list);
    std::cout << "Table keys no code names yet (" << unused.size() << "): " << list << "\n";
}

}  // namespace
}  // namespace mc
