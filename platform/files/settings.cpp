#include "platform/files/settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {
using Json = nlohmann::ordered_json;

struct SettingsState {
    std::string Path;
    Json Values = Json::object();
};
SettingsState& St() {
    static SettingsState s;
    return s;
}

const Json* Find(const std::string& key) {
    auto it = St().Values.find(key);
    return it == St().Values.end() ? nullptr : &*it;
}

// The JSON number for a float: the shortest decimal that reads back to the same float
// ("0.25", "0.1"), so the file reads as a person would write it. Should that decimal,
// taken as a double, not come back to the float, the float's exact value is kept.
double StoredFloat(float value) {
    char text[32] = {0};
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    const auto read = std::from_chars(text, written.ptr, shortest);
    if (written.ec == std::errc{} && read.ec == std::errc{} && float(shortest) == value)
        return shortest;
    return double(value);
}

// Whether `old` holds exactly `value`: the same number of the same kind (a whole number
// read back from the file is an unsigned one when it is not negative, and stays the same
// setting when it is set again as an int; a float 2.0 is not the int 2).
bool SameValue(const Json& old, const Json& value) {
    if (old != value) return false;
    return old.type() == value.type() || (old.is_number_integer() && value.is_number_integer());
}

// Stores the value and writes the file, unless the key already holds exactly that
// value: a dragged slider sets the same volume many times, and the start sets the saved
// screen size again; each write is flushed.
void Store(const std::string& key, Json value) {
    if (const Json* old = Find(key); old && SameValue(*old, value)) return;
    St().Values[key] = std::move(value);
    Settings::Save();
}
}  // namespace

void Settings::Load(const std::string& path) {
    St().Path = path;
    St().Values = Json::object();
    if (!Files::Exists(path)) return;
    auto text = Files::ReadAllText(path);
    if (!text) {
        Log::Warning(Fmt("Settings file {0} could not be read; using defaults", path));
        return;
    }
    auto parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning(Fmt("Settings file {0} could not be read; using defaults", path));
        return;
    }
    St().Values = std::move(parsed);
}

float Settings::GetFloat(const std::string& key, float def) {
    const Json* v = Find(key);
    if (!v || !v->is_number_float()) return def;
    const double d = v->get<double>();
    // A hand-edited 1e300 does not fit a float; converting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return def;
    return float(d);
}

int Settings::GetInt(const std::string& key, int def) {
    const Json* v = Find(key);
    if (!v || !v->is_number_integer()) return def;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u <= std::uint64_t(std::numeric_limits<int>::max()) ? int(u) : def;
    }
    const auto i = v->get<std::int64_t>();
    return (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) ? int(i)
                                                                                          : def;
}

std::string Settings::GetString(const std::string& key, std::string def) {
    const Json* v = Find(key);
    return (v && v->is_string()) ? v->get<std::string>() : def;
}

void Settings::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; such a value would come back as null next run.
    if (!std::isfinite(value)) {
        Log::Warning(Fmt("Setting {0} not changed: {1} is not a finite number", key, value));
        return;
    }
    Store(key, Json(StoredFloat(value)));
}

void Settings::SetInt(const std::string& key, int value) {
    Store(key, Json(value));
}

void Settings::SetString(const std::string& key, const std::string& value) {
    Store(key, Json(value));
}

bool Settings::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}

void Settings::DeleteKey(const std::string& key) {
    if (St().Values.erase(key) > 0) Save();
}

void Settings::Save() {
    if (St().Path.empty()) return;
    // Invalid UTF-8 (a name cut in the middle of a character) is written as U+FFFD
    // rather than thrown out of the writer.
    const std::string text = St().Values.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string error;
    if (!Files::WriteAtomic(St().Path, text, &error))
        Log::Warning(Fmt("Settings could not be saved: {0}", error));
}

void Settings::Clear() {
    St().Path.clear();
    St().Values = Json::object();
}

}  // namespace mc
