/*
 * Turns the animal catalogue's JSON text into checked rows. FromJson finds the list, ReadRow reads
 * and validates one row, and FromJson then compares it with the rows already accepted. A bad row
 * throws inside the loop, is logged with its index and skipped, so one authoring mistake costs one
 * animal and not the whole catalogue.
 */
#include "core/animal_data.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "core/json_fields.h"
#include "platform/runtime/log.h"

namespace mc {

using json_fields::Json;
using json_fields::Require;

bool IsValidFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // Windows drops a trailing dot or space, so "cat." and "cat" would be one file there, yet pass
    // the duplicate check as two.
    if (name.back() == '.' || name.back() == ' ') return false;
    for (char c : name) {
        // A plain char may be signed: the UTF-8 byte 0xE3 would then be negative and be refused as
        // below 0x20. As unsigned it passes, so names outside ASCII are accepted.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

namespace {

AnimalData ReadRow(const Json& row) {
    AnimalData d;
    Require(row, "ID", d.ID);
    Require(row, "AdoptCost", d.AdoptCost);
    Require(row, "EditCost", d.EditCost);
    Require(row, "Income", d.Income);
    Require(row, "IncomeInterval", d.IncomeInterval);
    Require(row, "NameLocalKey", d.NameLocalKey);
    Require(row, "DescLocalKey", d.DescLocalKey);
    Require(row, "IconPath", d.IconPath);
    Require(row, "IconShadowPath", d.IconShadowPath);
    Require(row, "PrefabPath", d.PrefabPath);
    Require(row, "VoiceFileName", d.VoiceFileName);
    if (d.IncomeInterval <= 0) throw json_fields::JsonFieldError("IncomeInterval is not positive");
    // Zero is accepted here, unlike for the interval: an animal may be free or pay nothing.
    if (d.AdoptCost < 0 || d.EditCost < 0 || d.Income < 0) {
        throw json_fields::JsonFieldError("a price or the income is negative");
    }
    if (!IsValidFileName(d.VoiceFileName)) {
        throw json_fields::JsonFieldError("VoiceFileName is not a plain file name");
    }
    return d;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::optional<AnimalDataSO> AnimalDataSO::FromJson(std::string_view text, std::string* error) {
    // With exceptions off, broken text parses to a discarded value that is not an object, so a
    // syntax error ends in the same message as a missing list.
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    const Json* list = nullptr;
    if (root.is_object()) {
        auto it = root.find("AnimalDataList");
        if (it != root.end() && it->is_array()) list = &*it;
    }
    if (list == nullptr) {
        if (error != nullptr) *error = "not a JSON object with the list \"AnimalDataList\"";
        return std::nullopt;
    }
    AnimalDataSO so;
    std::unordered_set<int> ids;
    // Voice files are compared without case: two names that differ only in case
    // are one file on the file systems of Windows and macOS.
    std::unordered_set<std::string> voiceFiles;
    for (std::size_t i = 0; i < list->size(); ++i) {
        try {
            AnimalData d = ReadRow((*list)[i]);
            if (ids.count(d.ID) != 0)
                throw json_fields::JsonFieldError("the ID repeats an earlier row");
            if (voiceFiles.count(Lower(d.VoiceFileName)) != 0) {
                throw json_fields::JsonFieldError("the voice file repeats an earlier row");
            }
            // Both keys are recorded only after both checks pass, so a refused row reserves
            // nothing: if a row with the new ID 10004 is dropped for its voice file, a later row
            // may still use 10004.
            ids.insert(d.ID);
            voiceFiles.insert(Lower(d.VoiceFileName));
            so.AnimalDataList.push_back(std::move(d));
        } catch (const std::exception& e) {
            Log::Error(Fmt("AnimalData row {0} left out: {1}", i, e.what()));
        }
    }
    return so;
}

}  // namespace mc
