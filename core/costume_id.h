#pragma once
// The player character's costumes. The value keys the catalogue's costume rows,
// the purchase map and the save file (where the map's keys are the member names).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mc {

enum class CostumeID : std::int32_t { Default = 0, Duck = 1, Reindeer = 2, Frog = 3, Cat = 4 };

// Every member in ascending value order (the order of the costume screen's cells).
inline constexpr std::array<CostumeID, 5> ALL_COSTUME_IDS = {
    CostumeID::Default, CostumeID::Duck, CostumeID::Reindeer, CostumeID::Frog, CostumeID::Cat};

// The member name ("Default", "Duck", …); "" for a value outside the enumeration.
constexpr std::string_view CostumeIDName(CostumeID id) {
    switch (id) {
        case CostumeID::Default:
            return "Default";
        case CostumeID::Duck:
            return "Duck";
        case CostumeID::Reindeer:
            return "Reindeer";
        case CostumeID::Frog:
            return "Frog";
        case CostumeID::Cat:
            return "Cat";
    }
    return "";
}

// The member spelled exactly `name` (case-sensitive), or nullopt.
constexpr std::optional<CostumeID> ParseCostumeID(std::string_view name) {
    for (CostumeID id : ALL_COSTUME_IDS) {
        if (CostumeIDName(id) == name) return id;
    }
    return std::nullopt;
}

// The member with integer value `value`, or nullopt.
constexpr std::optional<CostumeID> CostumeIDFromInt(std::int64_t value) {
    for (CostumeID id : ALL_COSTUME_IDS) {
        if (static_cast<std::int64_t>(id) == value) return id;
    }
    return std::nullopt;
}

}  // namespace mc
