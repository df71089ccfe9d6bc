#pragma once
// The save records: a tree of plain records that exists only while a save is
// written or read. The save file is the JSON text of the root (GameSaveData), keys
// named and ordered as the fields below, then scrambled (SaveLoadSystem).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/costume_id.h"
#include "core/ordered_dict.h"

namespace mc {

struct AnimalSaveData {
    int ID = 0;
    bool IsCollected = false;
    std::string Name;  // "" when the player gave no name
    bool operator==(const AnimalSaveData&) const = default;
};

struct SettingSaveData {
    float BGMVolume = 1.f;  // 0 to 1
    float SFXVolume = 1.f;  // 0 to 1
    bool IsFullScreen = false;
    int ResolutionScreenWidth = 0;
    int ResolutionScreenHeight = 0;
    std::string LanguageCode;  // always ""
    // 0 exclusive full screen, 1 full-screen window, 2 maximized window, 3 windowed.
    int FullScreenModeValue = 3;
    bool operator==(const SettingSaveData&) const = default;
};

// One placement slot: its world position and resting drawing order (0 lower
// ground, 1 upper ground).
struct AnimalPosSaveData {
    int ID = 0;
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    int SortingOrder = 0;
    bool operator==(const AnimalPosSaveData&) const = default;
};

struct AreaSaveData {
    bool IsUnlock_WindIsland = false;
    bool IsUnlock_DeepCave = false;
    bool operator==(const AreaSaveData&) const = default;
};

struct CampSaveData {
    bool IsBuy_Forest = false;
    bool IsBuy_Snow = false;
    bool IsBuy_Jungle = false;
    bool IsBuy_Savannah = false;
    bool operator==(const CampSaveData&) const = default;
};

struct CostumeSaveData {
    // One entry, true, for each costume ever bought, in purchase order.
    OrderedDict<CostumeID, bool> CostumeBuyStateDict;
    CostumeID EquippedCostumeID = CostumeID::Default;
    bool operator==(const CostumeSaveData&) const = default;
};

struct GameSaveData {
    OrderedDict<int, AnimalSaveData> AnimalSaveDataDict;  // catalogue order, by animal ID
    std::int64_t CurrentGold = 0;
    mc::SettingSaveData SettingSaveData;
    bool IsTutorialCompleted = false;
    OrderedDict<int, AnimalPosSaveData> AnimalPosSaveDataDict;  // slot order, by slot key
    mc::AreaSaveData AreaSaveData;
    mc::CampSaveData CampSaveData;
    mc::CostumeSaveData CostumeSaveData;
    bool operator==(const GameSaveData&) const = default;
};

// The save file's text before scrambling: indented two spaces per level, "key":
// value, LF line breaks, floats in their shortest round-trip form with ".0" on
// whole numbers, non-ASCII characters as they are, int map keys as decimal text and
// costume keys as member names.
std::string ToJsonText(const GameSaveData& data);

// Parses that text. Unknown keys are ignored; missing records and fields keep the
// defaults above (a slot record without its full position is left out, so the slot
// stays where the scene put it), and each one is noted in `repairs` when given
// ("no CurrentGold", "no AnimalSaveDataDict.10001.Name", ...). Throws
// std::runtime_error when the text is not JSON, is nested absurdly deep, or holds a
// value of the wrong type or range.
GameSaveData GameSaveDataFromJson(std::string_view text,
                                  std::vector<std::string>* repairs = nullptr);

}  // namespace mc
