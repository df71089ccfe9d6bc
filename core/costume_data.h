#pragma once
// Catalogue rows: one CostumeData per player costume, authored in the data asset
// "Data/Costume/CostumeData" (a JSON object with the list "CostumeDataList"; the
// costume is given by its member name, "Duck").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/costume_id.h"

namespace mc {

struct CostumeData {
    mc::CostumeID CostumeID = mc::CostumeID::Default;
    std::int64_t BuyCost = 0;
    std::string NameLocalKey;
    std::string DescLocalKey;
    std::string IconPath;           // resource path of the costume's icon sprite
    std::string SpriteLibraryPath;  // resource path of the sprite set that dresses the player
    // 0: no condition. Otherwise the animal that must be adopted before the costume can
    // be bought, and whose voice every animal sings with while the costume is worn.
    int conditionAnimalID = 0;

    bool operator==(const CostumeData&) const = default;
};

struct CostumeDataSO {
    std::vector<CostumeData> CostumeDataList;

    // Reads the asset's JSON text; the rules of AnimalDataSO::FromJson apply (a row
    // with an unknown costume name or a repeated costume is left out).
    static std::optional<CostumeDataSO> FromJson(std::string_view text, std::string* error);
};

}  // namespace mc
