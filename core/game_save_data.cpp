#include "core/game_save_data.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <tuple>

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

// One field of a save record: its key in the file and where it lives in the record.
template <class Record, class T>
struct Field {
    const char* Key;
    T Record::*Member;
};
template <class Record, class T>
Field(const char*, T Record::*) -> Field<Record, T>;

// Each plain record's fields, in the order the file holds them. The writer and the
// reader both go through these lists, so a field is named in one place only.
constexpr auto FieldsOf(const AnimalSaveData*) {
    return std::tuple{Field{"ID", &AnimalSaveData::ID},
                      Field{"IsCollected", &AnimalSaveData::IsCollected},
                      Field{"Name", &AnimalSaveData::Name}};
}
constexpr auto FieldsOf(const SettingSaveData*) {
    return std::tuple{Field{"BGMVolume", &SettingSaveData::BGMVolume},
                      Field{"SFXVolume", &SettingSaveData::SFXVolume},
                      Field{"IsFullScreen", &SettingSaveData::IsFullScreen},
                      Field{"ResolutionScreenWidth", &SettingSaveData::ResolutionScreenWidth},
                      Field{"ResolutionScreenHeight", &SettingSaveData::ResolutionScreenHeight},
                      Field{"LanguageCode", &SettingSaveData::LanguageCode},
                      Field{"FullScreenModeValue", &SettingSaveData::FullScreenModeValue}};
}
constexpr auto FieldsOf(const AnimalPosSaveData*) {
    return std::tuple{Field{"ID", &AnimalPosSaveData::ID}, Field{"X", &AnimalPosSaveData::X},
                      Field{"Y", &AnimalPosSaveData::Y}, Field{"Z", &AnimalPosSaveData::Z},
                      Field{"SortingOrder", &AnimalPosSaveData::SortingOrder}};
}
constexpr auto FieldsOf(const AreaSaveData*) {
    return std::tuple{Field{"IsUnlock_WindIsland", &AreaSaveData::IsUnlock_WindIsland},
                      Field{"IsUnlock_DeepCave", &AreaSaveData::IsUnlock_DeepCave}};
}
constexpr auto FieldsOf(const CampSaveData*) {
    return std::tuple{Field{"IsBuy_Forest", &CampSaveData::IsBuy_Forest},
                      Field{"IsBuy_Snow", &CampSaveData::IsBuy_Snow},
                      Field{"IsBuy_Jungle", &CampSaveData::IsBuy_Jungle},
                      Field{"IsBuy_Savannah", &CampSaveData::IsBuy_Savannah}};
}

// The costume record and the root, for the writer (the reader takes these apart
// with checks of their own).
constexpr auto FieldsOf(const CostumeSaveData*) {
    return std::tuple{Field{"CostumeBuyStateDict", &CostumeSaveData::CostumeBuyStateDict},
                      Field{"EquippedCostumeID", &CostumeSaveData::EquippedCostumeID}};
}
constexpr auto FieldsOf(const GameSaveData*) {
    return std::tuple{Field{"AnimalSaveDataDict", &GameSaveData::AnimalSaveDataDict},
                      Field{"CurrentGold", &GameSaveData::CurrentGold},
                      Field{"SettingSaveData", &GameSaveData::SettingSaveData},
                      Field{"IsTutorialCompleted", &GameSaveData::IsTutorialCompleted},
                      Field{"AnimalPosSaveDataDict", &GameSaveData::AnimalPosSaveDataDict},
                      Field{"AreaSaveData", &GameSaveData::AreaSaveData},
                      Field{"CampSaveData", &GameSaveData::CampSaveData},
                      Field{"CostumeSaveData", &GameSaveData::CostumeSaveData}};
}

template <class Record>
concept HasFields = requires {
    FieldsOf(static_cast<const Record*>(nullptr));
};

// Writes the save text straight from the records, in the layout nlohmann's dump
// gives a tree of these values with an indent of 2 (the layout the file has always
// had): "{", one "key": value per line, ",\n" between them, the closing brace on a
// line of its own at the object's indent, "{}" for an empty object. Floats go
// through the library's own shortest-form routine and strings through its escaper,
// so every value reads exactly as the tree would have written it; building no tree
// keeps the auto-save that runs every few seconds cheap.
class SaveTextWriter {
  public:
    SaveTextWriter() { _out.reserve(8192); }

    void Open() {
        _out += '{';
        ++_depth;
        _empty = true;
    }
    void Close() {
        --_depth;
        if (!_empty) NewLine();
        _out += '}';
        _empty = false;
    }
    void Key(std::string_view key) {
        if (!_empty) _out += ',';
        NewLine();
        _out += '"';
        _out += key;  // the game's own keys: plain ASCII names and numbers
        _out += "\": ";
        _empty = false;
    }

    void Value(bool v) { _out += v ? "true" : "false"; }
    void Value(std::int64_t v) {
        char buf[24];
        _out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void Value(int v) { Value(std::int64_t(v)); }
    void Value(float v) {
        if (!std::isfinite(v)) {
            _out += "null";  // what the library writes for a value JSON cannot hold
            return;
        }
        char buf[64];
        _out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, v));
    }
    // A name typed with broken UTF-8 is written with U+FFFD in its place rather than
    // failing the whole save.
    void Value(const std::string& v) {
        _out += WriteJson(v).dump(-1, ' ', false, WriteJson::error_handler_t::replace);
    }

    // The costume worn, by its number.
    void Value(CostumeID id) { Value(static_cast<int>(id)); }
    // The costumes bought, keyed by their member names.
    void Value(const OrderedDict<CostumeID, bool>& dict) {
        Open();
        for (const auto& [id, bought] : dict) {
            Key(CostumeIDName(id));
            Value(bought);
        }
        Close();
    }
    // Records keyed by number (animals by ID, slots by key), the key as decimal text.
    template <class Record>
    void Value(const OrderedDict<int, Record>& dict) {
        Open();
        for (const auto& [key, record] : dict) {
            char buf[16];
            Key(std::string_view(buf,
                                 std::size_t(std::to_chars(buf, buf + sizeof buf, key).ptr - buf)));
            Value(record);
        }
        Close();
    }
    // A record: each of its fields in its list's order.
    template <HasFields Record>
    void Value(const Record& d) {
        Open();
        std::apply([&](const auto&... f) { ((Key(f.Key), Value(d.*f.Member)), ...); },
                   FieldsOf(static_cast<const Record*>(nullptr)));
        Close();
    }

    std::string Take() { return std::move(_out); }

  private:
    void NewLine() {
        _out += '\n';
        _out.append(std::size_t(2 * _depth), ' ');
    }
    std::string _out;
    int _depth = 0;
    bool _empty = true;  // nothing written yet in the innermost open object
};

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

// Bit i stands for field i of a record's list.
template <class Record, class Each>
constexpr unsigned ForEachField(Each&& each) {
    unsigned bits = 0;
    unsigned bit = 1;
    std::apply([&](const auto&... f) { ((bits |= (each(f) ? bit : 0u), bit <<= 1), ...); },
               FieldsOf(static_cast<const Record*>(nullptr)));
    return bits;
}

// The bit of the field stored under `key`.
template <class Record>
constexpr unsigned FieldBit(std::string_view key) {
    return ForEachField<Record>([key](const auto& f) { return key == f.Key; });
}

// Reads each field of the record that `j` holds, noting under `where` each one that it
// lacks; the bits of the fields that were there.
template <class Record>
unsigned ReadFields(const Json& j, Record& d, std::string_view where, FieldReader& r) {
    return ForEachField<Record>([&](const auto& f) { return r.Get(j, f.Key, d.*f.Member, where); });
}

AnimalSaveData ReadAnimal(const Json& j, int key, FieldReader& r) {
    AnimalSaveData d;
    d.ID = key;
    ReadFields(j, d, "AnimalSaveDataDict." + std::to_string(key), r);
    return d;
}

// nullopt when the record lacks part of its position.
std::optional<AnimalPosSaveData> ReadPos(const Json& j, int key, FieldReader& r) {
    constexpr unsigned POSITION = FieldBit<AnimalPosSaveData>("X") |
                                  FieldBit<AnimalPosSaveData>("Y") |
                                  FieldBit<AnimalPosSaveData>("Z");
    static_assert(std::popcount(POSITION) == 3, "the position is X, Y and Z");
    AnimalPosSaveData d;
    d.ID = key;
    const unsigned found = ReadFields(j, d, "AnimalPosSaveDataDict." + std::to_string(key), r);
    if ((found & POSITION) != POSITION) return std::nullopt;
    return d;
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
    SaveTextWriter w;
    w.Value(data);
    return w.Take();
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
        ReadFields(*s, data.SettingSaveData, "SettingSaveData", r);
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
        ReadFields(*a, data.AreaSaveData, "AreaSaveData", r);
    }
    if (const Json* c = r.Object(root, "CampSaveData", "")) {
        ReadFields(*c, data.CampSaveData, "CampSaveData", r);
    }
    if (const Json* c = r.Object(root, "CostumeSaveData", "")) {
        ReadCostumes(*c, data.CostumeSaveData, r);
    }
    return data;
}

}  // namespace mc
