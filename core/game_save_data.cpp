#include "core/game_save_data.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "core/json_fields.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

// Written with float as the number type, so each float comes out in the shortest
// text that reads back to the same float (0.1f is "0.1", not 0.10000000149011612).
using WriteJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;
using json_fields::Json;
using json_fields::JsonFieldError;
using json_fields::Read;

// Our files nest four levels deep; anything far deeper is not a save file.
constexpr int MAX_NESTING = 32;

WriteJson ToJson(const AnimalSaveData& d) {
    WriteJson j = WriteJson::object();
    j["ID"] = d.ID;
    j["IsCollected"] = d.IsCollected;
    j["Name"] = d.Name;
    return j;
}

WriteJson ToJson(const SettingSaveData& d) {
    WriteJson j = WriteJson::object();
    j["BGMVolume"] = d.BGMVolume;
    j["SFXVolume"] = d.SFXVolume;
    j["IsFullScreen"] = d.IsFullScreen;
    j["ResolutionScreenWidth"] = d.ResolutionScreenWidth;
    j["ResolutionScreenHeight"] = d.ResolutionScreenHeight;
    j["LanguageCode"] = d.LanguageCode;
    j["FullScreenModeValue"] = d.FullScreenModeValue;
    return j;
}

WriteJson ToJson(const AnimalPosSaveData& d) {
    WriteJson j = WriteJson::object();
    j["ID"] = d.ID;
    j["X"] = d.X;
    j["Y"] = d.Y;
    j["Z"] = d.Z;
    j["SortingOrder"] = d.SortingOrder;
    return j;
}

template <class Record>
WriteJson IntKeyed(const OrderedDict<int, Record>& dict) {
    WriteJson j = WriteJson::object();
    for (const auto& [key, record] : dict) j[std::to_string(key)] = ToJson(record);
    return j;
}

int ParseIntKey(const std::string& key) {
    int value = 0;
    auto res = std::from_chars(key.data(), key.data() + key.size(), value);
    if (res.ec != std::errc() || res.ptr != key.data() + key.size()) {
        throw JsonFieldError("map key \"" + key + "\" is not an integer");
    }
    return value;
}

AnimalSaveData ReadAnimal(const Json& j, int key) {
    AnimalSaveData d;
    d.ID = key;
    Read(j, "ID", d.ID);
    Read(j, "IsCollected", d.IsCollected);
    Read(j, "Name", d.Name);
    return d;
}

// nullopt when the record lacks part of its position.
std::optional<AnimalPosSaveData> ReadPos(const Json& j, int key) {
    AnimalPosSaveData d;
    d.ID = key;
    Read(j, "ID", d.ID);
    bool hasPosition = Read(j, "X", d.X);
    hasPosition = Read(j, "Y", d.Y) && hasPosition;
    hasPosition = Read(j, "Z", d.Z) && hasPosition;
    Read(j, "SortingOrder", d.SortingOrder);
    if (!hasPosition) return std::nullopt;
    return d;
}

void ReadSettings(const Json& j, SettingSaveData& d) {
    Read(j, "BGMVolume", d.BGMVolume);
    Read(j, "SFXVolume", d.SFXVolume);
    Read(j, "IsFullScreen", d.IsFullScreen);
    Read(j, "ResolutionScreenWidth", d.ResolutionScreenWidth);
    Read(j, "ResolutionScreenHeight", d.ResolutionScreenHeight);
    Read(j, "LanguageCode", d.LanguageCode);
    Read(j, "FullScreenModeValue", d.FullScreenModeValue);
}

void ReadCostumes(const Json& j, CostumeSaveData& d) {
    if (const Json* map = json_fields::ObjectField(j, "CostumeBuyStateDict")) {
        for (const auto& [key, value] : map->items()) {
            auto id = ParseCostumeID(key);
            if (!id) throw JsonFieldError("unknown costume \"" + key + "\"");
            if (!value.is_boolean()) throw JsonFieldError("costume state is not true or false");
            d.CostumeBuyStateDict.Set(*id, value.get<bool>());
        }
    }
    if (const Json* equipped = json_fields::Field(j, "EquippedCostumeID")) {
        auto id = CostumeIDFromInt(json_fields::ToInt64(*equipped, "EquippedCostumeID"));
        if (!id) throw JsonFieldError("EquippedCostumeID is not a costume");
        d.EquippedCostumeID = *id;
    }
}

}  // namespace

std::string ToJsonText(const GameSaveData& data) {
    WriteJson root = WriteJson::object();
    root["AnimalSaveDataDict"] = IntKeyed(data.AnimalSaveDataDict);
    root["CurrentGold"] = data.CurrentGold;
    root["SettingSaveData"] = ToJson(data.SettingSaveData);
    root["IsTutorialCompleted"] = data.IsTutorialCompleted;
    root["AnimalPosSaveDataDict"] = IntKeyed(data.AnimalPosSaveDataDict);

    WriteJson area = WriteJson::object();
    area["IsUnlock_WindIsland"] = data.AreaSaveData.IsUnlock_WindIsland;
    area["IsUnlock_DeepCave"] = data.AreaSaveData.IsUnlock_DeepCave;
    root["AreaSaveData"] = std::move(area);

    WriteJson camp = WriteJson::object();
    camp["IsBuy_Forest"] = data.CampSaveData.IsBuy_Forest;
    camp["IsBuy_Snow"] = data.CampSaveData.IsBuy_Snow;
    camp["IsBuy_Jungle"] = data.CampSaveData.IsBuy_Jungle;
    camp["IsBuy_Savannah"] = data.CampSaveData.IsBuy_Savannah;
    root["CampSaveData"] = std::move(camp);

    WriteJson costume = WriteJson::object();
    WriteJson buyState = WriteJson::object();
    for (const auto& [id, bought] : data.CostumeSaveData.CostumeBuyStateDict) {
        buyState[std::string(CostumeIDName(id))] = bought;
    }
    costume["CostumeBuyStateDict"] = std::move(buyState);
    costume["EquippedCostumeID"] = static_cast<int>(data.CostumeSaveData.EquippedCostumeID);
    root["CostumeSaveData"] = std::move(costume);

    // A name typed with broken UTF-8 is written with U+FFFD in its place rather than
    // failing the whole save.
    return root.dump(2, ' ', false, WriteJson::error_handler_t::replace);
}

GameSaveData GameSaveDataFromJson(std::string_view text) {
    if (json_fields::NestingDepth(text) > MAX_NESTING) {
        throw std::runtime_error("the text is nested too deeply");
    }
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) throw std::runtime_error("the text is not JSON");
    if (!root.is_object()) throw std::runtime_error("the text is not a JSON object");

    GameSaveData data;
    if (const Json* map = json_fields::ObjectField(root, "AnimalSaveDataDict")) {
        for (const auto& [key, value] : map->items()) {
            int id = ParseIntKey(key);
            if (!value.is_object()) throw JsonFieldError("animal record is not an object");
            data.AnimalSaveDataDict.Set(id, ReadAnimal(value, id));
        }
    }
    Read(root, "CurrentGold", data.CurrentGold);
    if (const Json* s = json_fields::ObjectField(root, "SettingSaveData")) {
        ReadSettings(*s, data.SettingSaveData);
    }
    Read(root, "IsTutorialCompleted", data.IsTutorialCompleted);
    if (const Json* map = json_fields::ObjectField(root, "AnimalPosSaveDataDict")) {
        for (const auto& [key, value] : map->items()) {
            int id = ParseIntKey(key);
            if (!value.is_object()) throw JsonFieldError("slot record is not an object");
            if (auto pos = ReadPos(value, id)) {
                data.AnimalPosSaveDataDict.Set(id, *pos);
            } else {
                Log::Warning(Fmt("Slot {0} has no saved position; it stays where it is", id));
            }
        }
    }
    if (const Json* a = json_fields::ObjectField(root, "AreaSaveData")) {
        Read(*a, "IsUnlock_WindIsland", data.AreaSaveData.IsUnlock_WindIsland);
        Read(*a, "IsUnlock_DeepCave", data.AreaSaveData.IsUnlock_DeepCave);
    }
    if (const Json* c = json_fields::ObjectField(root, "CampSaveData")) {
        Read(*c, "IsBuy_Forest", data.CampSaveData.IsBuy_Forest);
        Read(*c, "IsBuy_Snow", data.CampSaveData.IsBuy_Snow);
        Read(*c, "IsBuy_Jungle", data.CampSaveData.IsBuy_Jungle);
        Read(*c, "IsBuy_Savannah", data.CampSaveData.IsBuy_Savannah);
    }
    if (const Json* c = json_fields::ObjectField(root, "CostumeSaveData")) {
        ReadCostumes(*c, data.CostumeSaveData);
    }
    return data;
}

}  // namespace mc
