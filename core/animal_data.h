#pragma once
// Catalogue rows: one AnimalData per animal kind, authored in the data asset
// "Data/Animal/AnimalData" (a JSON object with the list "AnimalDataList"). Rows never
// change at run time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mc {

struct AnimalData {
    int ID = 0;                  // 10001, 10002, … in the order of the placement slots
    std::int64_t AdoptCost = 0;  // gold to adopt the kind
    std::int64_t EditCost = 0;   // gold to re-record its voice
    std::int64_t Income = 0;     // gold paid at each income tick of its figure
    int IncomeInterval = 1;      // seconds between two income ticks; positive
    std::string NameLocalKey;    // localization key of the default name
    std::string DescLocalKey;    // localization key of the description
    std::string IconPath;        // resource path of the icon sprite
    std::string IconShadowPath;  // resource path of the silhouette shown before adoption
    std::string PrefabPath;      // resource path of the figure template
    std::string VoiceFileName;   // the kind's voice file in the persistent data directory

    bool operator==(const AnimalData&) const = default;
};

// The loaded asset: the rows in authored order.
struct AnimalDataSO {
    std::vector<AnimalData> AnimalDataList;

    // Reads the asset's JSON text. A text that is not a JSON object with the list
    // "AnimalDataList" gives nullopt and `error` says why. A row that lacks a field,
    // has a field of the wrong type, a non-positive interval, a negative price, a
    // voice file name that is not a plain file name, or repeats an earlier row's ID
    // or voice file name is left out, and an error is logged for it.
    static std::optional<AnimalDataSO> FromJson(std::string_view text, std::string* error);
};

// True when `name` can be used as a file name on every desktop platform: not
// empty, no path separators, reserved or control characters, not "." or "..", and
// not ending in a dot or a space.
bool IsValidFileName(std::string_view name);

}  // namespace mc
