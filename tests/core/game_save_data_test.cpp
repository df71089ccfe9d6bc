// The save text is written straight from the records. Whatever the records hold, it
// must be the very text nlohmann's dump gives the tree of the same values (the
// layout every earlier save file has), and read back to the same records.
#include "core/game_save_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace mc {
namespace {

using TreeJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                      std::int64_t, std::uint64_t, float>;

// The text as the tree of the records dumps it.
std::string TreeText(const GameSaveData& d) {
    // The map type keeps insertion order, so the order of the assignments below is the order of
    // the keys in the text; moving one changes the expected layout. With float as the number type,
    // 0.1f is dumped as 0.1 and not with the digits of its double value.
    TreeJson root = TreeJson::object();
    // Made an object explicitly, because a default value is null and an empty map would then be
    // dumped as null instead of {}.
    TreeJson animals = TreeJson::object();
    for (const auto& [key, a] : d.AnimalSaveDataDict) {
        // A list of pairs that each begin with a string becomes a JSON object, not an array; the
        // int key turns into a string such as "10001".
        animals[std::to_string(key)] = {
            {"ID", a.ID}, {"IsCollected", a.IsCollected}, {"Name", a.Name}};
    }
    root["AnimalSaveDataDict"] = std::move(animals);
    root["CurrentGold"] = d.CurrentGold;
    const SettingSaveData& s = d.SettingSaveData;
    root["SettingSaveData"] = {{"BGMVolume", s.BGMVolume},
                               {"SFXVolume", s.SFXVolume},
                               {"IsFullScreen", s.IsFullScreen},
                               {"ResolutionScreenWidth", s.ResolutionScreenWidth},
                               {"ResolutionScreenHeight", s.ResolutionScreenHeight},
                               {"LanguageCode", s.LanguageCode},
                               {"FullScreenModeValue", s.FullScreenModeValue}};
    root["IsTutorialCompleted"] = d.IsTutorialCompleted;
    TreeJson slots = TreeJson::object();
    for (const auto& [key, p] : d.AnimalPosSaveDataDict) {
        slots[std::to_string(key)] = {
            {"ID", p.ID}, {"X", p.X}, {"Y", p.Y}, {"Z", p.Z}, {"SortingOrder", p.SortingOrder}};
    }
    root["AnimalPosSaveDataDict"] = std::move(slots);
    root["AreaSaveData"] = {{"IsUnlock_WindIsland", d.AreaSaveData.IsUnlock_WindIsland},
                            {"IsUnlock_DeepCave", d.AreaSaveData.IsUnlock_DeepCave}};
    root["CampSaveData"] = {{"IsBuy_Forest", d.CampSaveData.IsBuy_Forest},
                            {"IsBuy_Snow", d.CampSaveData.IsBuy_Snow},
                            {"IsBuy_Jungle", d.CampSaveData.IsBuy_Jungle},
                            {"IsBuy_Savannah", d.CampSaveData.IsBuy_Savannah}};
    TreeJson bought = TreeJson::object();
    for (const auto& [id, state] : d.CostumeSaveData.CostumeBuyStateDict) {
        bought[std::string(CostumeIDName(id))] = state;
    }
    TreeJson costume = TreeJson::object();
    costume["CostumeBuyStateDict"] = std::move(bought);
    costume["EquippedCostumeID"] = static_cast<int>(d.CostumeSaveData.EquippedCostumeID);
    root["CostumeSaveData"] = std::move(costume);
    // Indents by two spaces and leaves non-ASCII characters as they are. The replace handler turns
    // invalid UTF-8 into the replacement character, where the default handler would throw;
    // infinities and NaN are dumped as null.
    return root.dump(2, ' ', false, TreeJson::error_handler_t::replace);
}

// Values that a writer of its own most easily gets wrong.
const float SPECIAL_FLOATS[] = {0.f,
                                -0.f,
                                1.f,
                                -1.f,
                                0.1f,
                                0.5f,
                                1e-4f,
                                1e-5f,
                                123456.f,
                                1234567.f,
                                1e7f,
                                1e15f,
                                1e16f,
                                3.4028235e38f,
                                1.17549435e-38f,
                                1e-45f,
                                -7.25f,
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};

// Covers the escapes, control characters, characters of several bytes and four kinds of invalid
// UTF-8. As C strings these cannot hold a zero byte; RandomName can make one.
const char* const SPECIAL_NAMES[] = {"",
                                     "Pip",
                                     "Pip 小黄",
                                     "say \"hi\"",
                                     "back\\slash",
                                     "tab\tnew\nline\r",
                                     "\x01\x1f\x7f",
                                     "🐣 chick",
                                     "broken \xff\xfe end",
                                     "cut \xe5\xb0",
                                     "\xc0\xaf overlong",
                                     "\xed\xa0\x80 surrogate"};

std::string RandomName(std::mt19937& rng) {
    std::string name;
    const int length = int(rng() % 12);
    for (int i = 0; i < length; ++i) name.push_back(char(rng() % 256));
    return name;
}

float RandomFloat(std::mt19937& rng) {
    switch (rng() % 3) {
        case 0:
            return SPECIAL_FLOATS[rng() % std::size(SPECIAL_FLOATS)];
        case 1:
            return std::bit_cast<float>(std::uint32_t(rng()));  // any bit pattern at all
        default:
            // The remainder is cast to int before 2000 is taken off, as an unsigned subtraction
            // would wrap. The result runs from -20.00 to 20.00 in steps of 0.01.
            return float(int(rng() % 4001) - 2000) / 100.f;  // positions as the world has them
    }
}

// Takes its draws straight from rng, whose sequence for a seed the standard fixes, and draws
// inside braces run left to right, so a seed gives the same games on each run. Adding or moving a
// draw changes the ones after it. Values are picked without regard to sense: a width may be
// negative and an equipped costume unbought.
GameSaveData RandomGame(std::mt19937& rng) {
    GameSaveData d;
    const int animals = int(rng() % 22);
    for (int i = 0; i < animals; ++i) {
        const int id = 10001 + i;
        const std::string name =
            rng() % 2 ? RandomName(rng) : SPECIAL_NAMES[rng() % std::size(SPECIAL_NAMES)];
        d.AnimalSaveDataDict.Add(id, {id, rng() % 2 == 0, name});
    }
    const std::int64_t golds[] = {0,
                                  1,
                                  -1,
                                  2500,
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    // About half the games take a value from the list; the others get 0 to 4294967295, so beyond a
    // 32-bit int as well.
    d.CurrentGold = rng() % 2 ? golds[rng() % std::size(golds)] : std::int64_t(rng());
    d.SettingSaveData = {RandomFloat(rng),  RandomFloat(rng),
                         rng() % 2 == 0,    int(rng() % 4000) - 100,
                         int(rng()),        rng() % 4 ? "" : RandomName(rng),
                         int(rng() % 5) - 1};
    d.IsTutorialCompleted = rng() % 2 == 0;
    const int slots = int(rng() % 22);
    for (int i = 0; i < slots; ++i) {
        // About one key in three is any int, negative ones included. Such a key can repeat, so the
        // slot goes in with Set, while the animal ids above are distinct and use Add.
        const int key = rng() % 3 ? 10001 + i : int(rng());
        d.AnimalPosSaveDataDict.Set(
            key, {key, RandomFloat(rng), RandomFloat(rng), RandomFloat(rng), int(rng() % 3) - 1});
    }
    d.AreaSaveData = {rng() % 2 == 0, rng() % 2 == 0};
    d.CampSaveData = {rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0};
    for (CostumeID id : ALL_COSTUME_IDS) {
        if (rng() % 2) d.CostumeSaveData.CostumeBuyStateDict.Add(id, rng() % 4 != 0);
    }
    d.CostumeSaveData.EquippedCostumeID = ALL_COSTUME_IDS[rng() % ALL_COSTUME_IDS.size()];
    return d;
}

TEST(SaveText, IsTheTreesTextForEveryKindOfRecord) {
    // Each special value on its own, in every float field and every string field.
    std::vector<GameSaveData> cases(1);
    for (float f : SPECIAL_FLOATS) {
        GameSaveData d;
        d.SettingSaveData.BGMVolume = f;
        d.SettingSaveData.SFXVolume = -f;
        // The division by 3 adds values with a full run of digits, as 1 / 3 gives 0.33333334.
        d.AnimalPosSaveDataDict.Add(7, {7, f, -f, f / 3.f, 1});
        cases.push_back(d);
    }
    for (const char* name : SPECIAL_NAMES) {
        GameSaveData d;
        d.AnimalSaveDataDict.Add(10001, {10001, true, name});
        d.SettingSaveData.LanguageCode = name;
        cases.push_back(d);
    }
    std::mt19937 rng(20261223);
    for (int i = 0; i < 3000; ++i) cases.push_back(RandomGame(rng));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string text = ToJsonText(cases[i]);
        // The number tells where a case comes from: 0 is the default record, 1 to 20 the special
        // floats, 21 to 32 the special names, and from 33 on the random games.
        ASSERT_EQ(text, TreeText(cases[i])) << "case " << i;
    }
}

// A text with nothing in its maps: the empty objects as the tree writes them.
TEST(SaveText, EmptyMapsAreWrittenAsEmptyObjects) {
    const std::string text = ToJsonText(GameSaveData{});
    EXPECT_EQ(text.substr(0, 30), "{\n  \"AnimalSaveDataDict\": {},\n");
    EXPECT_NE(text.find("\n  \"AnimalPosSaveDataDict\": {},\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"CostumeBuyStateDict\": {},\n"), std::string::npos) << text;
    // The 0 is the EquippedCostumeID of a default record, the last value written; the text ends at
    // the closing brace with no line break after it.
    EXPECT_EQ(text.substr(text.size() - 7), "0\n  }\n}") << text;
}

// Whatever the writer writes, the reader takes back as the same records (floats that
// JSON cannot hold come back as their defaults, and such slots are left out).
TEST(SaveText, ReadsBackAsTheSameRecords) {
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        GameSaveData d = RandomGame(rng);
        // Random names are replaced because invalid bytes are written as the replacement character
        // and could not come back equal. The language code is cleared for the same reason, and the
        // volumes are fixed because infinities and NaN are written as null.
        for (auto& [key, a] : d.AnimalSaveDataDict) a.Name = "ok " + std::to_string(key);
        d.SettingSaveData.LanguageCode.clear();
        d.SettingSaveData.BGMVolume = 0.25f;
        d.SettingSaveData.SFXVolume = 1.f;
        OrderedDict<int, AnimalPosSaveData> finite;
        for (const auto& [key, p] : d.AnimalPosSaveDataDict) {
            // Leaves the slots with an infinite or NaN coordinate out of the expected records too;
            // the rest keep their order.
            if (std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) finite.Add(key, p);
        }
        d.AnimalPosSaveDataDict = finite;
        const GameSaveData back = GameSaveDataFromJson(ToJsonText(d));
        ASSERT_EQ(back, d) << ToJsonText(d);
    }
}

// The largest floats are written in their shortest form, which as a double lies a
// little above the largest float: it reads back as that float. Only a value that
// would round to infinity is refused.
TEST(SaveText, TheLargestFloatsReadBackAndOnlyInfiniteOnesAreRefused) {
    const float largest = std::numeric_limits<float>::max();
    struct Case {
        const char* Text;
        bool Readable;
        float Value;
    };
    // The largest float is about 3.40282347e38 and the next step up would be 2^128, about
    // 3.40282367e38, so the limit lies halfway, at about 3.40282357e38. 3.40282356e38 is below it
    // and rounds down to the largest float; 3.4028236e38 is above it and is refused.
    for (Case c : {Case{"3.4028235e+38", true, largest}, Case{"-3.4028235e+38", true, -largest},
                   Case{"3.40282356e38", true, largest}, Case{"3.4028234e38", true, largest},
                   Case{"3.4028236e38", false, 0.f}, Case{"-3.5e38", false, 0.f},
                   Case{"1e39", false, 0.f}, Case{"1.17549435e-38", true, 1.17549435e-38f}}) {
        // Gives a single field: the reader accepts a text without the other sections.
        const std::string text =
            std::string(R"({"SettingSaveData": {"BGMVolume": )") + c.Text + "}}";
        if (c.Readable) {
            EXPECT_EQ(GameSaveDataFromJson(text).SettingSaveData.BGMVolume, c.Value) << c.Text;
        } else {
            // One such number fails the whole read instead of falling back to a default.
            EXPECT_THROW(GameSaveDataFromJson(text), std::runtime_error) << c.Text;
        }
    }
}

}  // namespace
}  // namespace mc
