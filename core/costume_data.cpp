/*
 * Turns the costume catalogue's JSON text into rows in authored order. FromJson locates the list
 * and hands each element to ReadRow, which throws on a bad field; the loop logs that row and goes
 * on. Nullopt is kept for text without the list, so a list with only bad rows still gives a
 * result, just an empty one.
 */
#include "core/costume_data.h"

#include <set>

#include "core/json_fields.h"
#include "platform/runtime/log.h"

namespace mc {

using json_fields::Json;
using json_fields::Require;

namespace {

CostumeData ReadRow(const Json& row) {
    CostumeData d;
    std::string id;
    Require(row, "CostumeID", id);
    // The match is case-sensitive: "Duck" gives CostumeID::Duck, while "duck" is refused and
    // quoted in the error.
    auto parsed = ParseCostumeID(id);
    if (!parsed) throw json_fields::JsonFieldError("unknown costume \"" + id + "\"");
    d.CostumeID = *parsed;
    Require(row, "BuyCost", d.BuyCost);
    Require(row, "NameLocalKey", d.NameLocalKey);
    Require(row, "DescLocalKey", d.DescLocalKey);
    Require(row, "IconPath", d.IconPath);
    Require(row, "SpriteLibraryPath", d.SpriteLibraryPath);
    Require(row, "conditionAnimalID", d.conditionAnimalID);
    if (d.BuyCost < 0) throw json_fields::JsonFieldError("BuyCost is negative");
    return d;
}

}  // namespace

std::optional<CostumeDataSO> CostumeDataSO::FromJson(std::string_view text, std::string* error) {
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    const Json* list = nullptr;
    if (root.is_object()) {
        auto it = root.find("CostumeDataList");
        if (it != root.end() && it->is_array()) list = &*it;
    }
    if (list == nullptr) {
        if (error != nullptr) *error = "not a JSON object with the list \"CostumeDataList\"";
        return std::nullopt;
    }
    CostumeDataSO so;
    std::set<CostumeID> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        try {
            CostumeData d = ReadRow((*list)[i]);
            // The first good row wins. A costume is marked as seen only after ReadRow succeeds, so
            // a Duck row with a negative cost does not block a correct Duck row after it.
            if (!seen.insert(d.CostumeID).second) {
                throw json_fields::JsonFieldError("the costume repeats an earlier row");
            }
            so.CostumeDataList.push_back(std::move(d));
        } catch (const std::exception& e) {
            Log::Error(Fmt("CostumeData row {0} left out: {1}", i, e.what()));
        }
    }
    return so;
}

}  // namespace mc
