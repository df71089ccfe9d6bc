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

// Reads one field, noting in `repairs` (when given) a field that is absent or null,
// that is, one that keeps its default.
class FieldReader {
  public:
    explicit FieldReader(std::vector<std::string>* repairs) : _repairs(repairs) {}

    template <class T>
    bool Get(const Json& j, std::string_view key, T& out, std::string_view where) {
        if (Read(j, key, out)) return true;
        Note(where, key);
        return false;
    }
    const Json* Object(const Json& j, std::string_view key, std::string_view where) {
        const Json* o = json_fields::ObjectField(j, key);
        if (o == nullptr) Note(where, key);
        return o;
    }
    void Add(std::string text) {
        if (_repairs != nullptr) _repairs->push_back(std::move(text));
    }

  private:
    void Note(std::string_view where, std::string_view key) {
        if (_repairs == nullptr) return;
        std::string what =
            where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
        _repairs->push_back("no " + what);
    }
    std::vector<std::string>* _repairs;
};

AnimalSaveData ReadAnimal(const Json& j, int key, FieldReader& r) {
    AnimalSaveData d;
    d.ID = key;
    const std::string where = "AnimalSaveDataDict." + std::to_string(key);
    r.Get(j, "ID", d.ID, where);
    r.Get(j, "IsCollected", d.IsCollected, where);
    r.Get(j, "Name", d.Name, where);
    return d;
}

// nullopt when the record lacks part of its position.
std::optional<AnimalPosSaveData> ReadPos(const Json& j, int key, FieldReader& r) {
    AnimalPosSaveData d;
    d.ID = key;
    const std::string where = "AnimalPosSaveDataDict." + std::to_string(key);
    r.Get(j, "ID", d.ID, where);
    bool hasPosition = r.Get(j, "X", d.X, where);
    hasPosition = r.Get(j, "Y", d.Y, where) && hasPosition;
    hasPosition = r.Get(j, "Z", d.Z, where) && hasPosition;
    r.Get(j, "SortingOrder", d.SortingOrder, where);
    if (!hasPosition) return std::nullopt;
    return d;
}

void ReadSettings(const Json& j, SettingSaveData& d, FieldReader& r) {
    const char* where = "SettingSaveData";
    r.Get(j, "BGMVolume", d.BGMVolume, where);
    r.Get(j, "SFXVolume", d.SFXVolume, where);
    r.Get(j, "IsFullScreen", d.IsFullScreen, where);
    r.Get(j, "ResolutionScreenWidth", d.ResolutionScreenWidth, where);
    r.Get(j, "ResolutionScreenHeight", d.ResolutionScreenHeight, where);
    r.Get(j, "LanguageCode", d.LanguageCode, where);
    r.Get(j, "FullScreenModeValue", d.FullScreenModeValue, where);
}

void ReadCostumes(const Json& j, CostumeSaveData& d, FieldReader& r) {
    if (const Json* map = r.Object(j, "CostumeBuyStateDict", "CostumeSaveData")) {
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
    } else {
        r.Add("no CostumeSaveData.EquippedCostumeID");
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

GameSaveData GameSaveDataFromJson(std::string_view text, std::vector<std::string>* repairs) {
    if (json_fields::NestingDepth(text) > MAX_NESTING) {
        throw std::runtime_error("the text is nested too deeply");
    }
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) throw std::runtime_error("the text is not JSON");
    if (!root.is_object()) throw std::runtime_error("the text is not a JSON object");

    FieldReader r(repairs);
    GameSaveData data;
    if (const Json* map = r.Object(root, "AnimalSaveDataDict", "")) {
        for (const auto& [key, value] : map->items()) {
            int id = ParseIntKey(key);
            if (!value.is_object()) throw JsonFieldError("animal record is not an object");
            data.AnimalSaveDataDict.Set(id, ReadAnimal(value, id, r));
        }
    }
    r.Get(root, "CurrentGold", data.CurrentGold, "");
    if (const Json* s = r.Object(root, "SettingSaveData", "")) {
        ReadSettings(*s, data.SettingSaveData, r);
    }
    r.Get(root, "IsTutorialCompleted", data.IsTutorialCompleted, "");
    if (const Json* map = r.Object(root, "AnimalPosSaveDataDict", "")) {
        for (const auto& [key, value] : map->items()) {
            int id = ParseIntKey(key);
            if (!value.is_object()) throw JsonFieldError("slot record is not an object");
            if (auto pos = ReadPos(value, id, r)) {
                data.AnimalPosSaveDataDict.Set(id, *pos);
            } else {
                Log::Warning(Fmt("Slot {0} has no saved position; it stays where it is", id));
            }
        }
    }
    if (const Json* a = r.Object(root, "AreaSaveData", "")) {
        r.Get(*a, "IsUnlock_WindIsland", data.AreaSaveData.IsUnlock_WindIsland, "AreaSaveData");
        r.Get(*a, "IsUnlock_DeepCave", data.AreaSaveData.IsUnlock_DeepCave, "AreaSaveData");
    }
    if (const Json* c = r.Object(root, "CampSaveData", "")) {
        r.Get(*c, "IsBuy_Forest", data.CampSaveData.IsBuy_Forest, "CampSaveData");
        r.Get(*c, "IsBuy_Snow", data.CampSaveData.IsBuy_Snow, "CampSaveData");
        r.Get(*c, "IsBuy_Jungle", data.CampSaveData.IsBuy_Jungle, "CampSaveData");
        r.Get(*c, "IsBuy_Savannah", data.CampSaveData.IsBuy_Savannah, "CampSaveData");
    }
    if (const Json* c = r.Object(root, "CostumeSaveData", "")) {
        ReadCostumes(*c, data.CostumeSaveData, r);
    }
    return data;
}

}  // namespace mc
