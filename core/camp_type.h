#pragma once
// The four camp kinds. The value is what the camp purchase keys its maps by.
#include <array>
#include <string_view>

namespace mc {

enum class CampType : int { Forest = 0, Snow = 1, Jungle = 2, Savannah = 3 };

inline constexpr std::array<CampType, 4> ALL_CAMP_TYPES = {CampType::Forest, CampType::Snow,
                                                           CampType::Jungle, CampType::Savannah};

constexpr std::string_view CampTypeName(CampType type) {
    switch (type) {
        case CampType::Forest:
            return "Forest";
        case CampType::Snow:
            return "Snow";
        case CampType::Jungle:
            return "Jungle";
        case CampType::Savannah:
            return "Savannah";
    }
    return "";
}

}  // namespace mc
