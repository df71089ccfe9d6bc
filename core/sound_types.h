#pragma once
// The interface sounds and music tracks. The sound manager plays them; they sit in
// the core layer because the wallet plays the buy sound on every payment. A clip
// is matched to its member by name ("SFX_Buy"), so the names are part of the data.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace mc {

enum class SFXType : int {
    SFX_PlayerStep = 0,
    SFX_BTNCommon_Up = 1,
    SFX_BTNCommon_Down = 2,
    SFX_Buy = 3,
    SFX_PaperShow = 4,
    SFX_UnlockAnimal = 5,
    SFX_RecordStart = 6,
    SFX_RecordEnd = 7,
    SFX_AdoptComplete = 8,
};

enum class BGMType : int { BGM_Main = 0 };

inline constexpr std::array<std::string_view, 9> SFX_TYPE_NAMES = {
    "SFX_PlayerStep",  "SFX_BTNCommon_Up", "SFX_BTNCommon_Down",
    "SFX_Buy",         "SFX_PaperShow",    "SFX_UnlockAnimal",
    "SFX_RecordStart", "SFX_RecordEnd",    "SFX_AdoptComplete"};
inline constexpr std::array<std::string_view, 1> BGM_TYPE_NAMES = {"BGM_Main"};

constexpr std::string_view SFXTypeName(SFXType type) {
    auto i = static_cast<std::size_t>(type);
    return i < SFX_TYPE_NAMES.size() ? SFX_TYPE_NAMES[i] : std::string_view();
}
constexpr std::string_view BGMTypeName(BGMType type) {
    auto i = static_cast<std::size_t>(type);
    return i < BGM_TYPE_NAMES.size() ? BGM_TYPE_NAMES[i] : std::string_view();
}

// The member spelled exactly `name` (case-sensitive), or nullopt.
constexpr std::optional<SFXType> ParseSFXType(std::string_view name) {
    for (std::size_t i = 0; i < SFX_TYPE_NAMES.size(); ++i) {
        if (SFX_TYPE_NAMES[i] == name) return static_cast<SFXType>(i);
    }
    return std::nullopt;
}
constexpr std::optional<BGMType> ParseBGMType(std::string_view name) {
    for (std::size_t i = 0; i < BGM_TYPE_NAMES.size(); ++i) {
        if (BGM_TYPE_NAMES[i] == name) return static_cast<BGMType>(i);
    }
    return std::nullopt;
}

}  // namespace mc
