/*
 * Holds the settings as one JSON object in memory, tied to the path last given to Load. Reads
 * answer from memory and fall back to the caller's default when the key is missing or holds
 * another type. Setters and DeleteKey rewrite the whole file through Save, so Load must come first
 * for a change to reach the disk.
 */
#include "platform/settings.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace mc {

namespace {
struct SettingsState {
    std::string Path;
    nlohmann::ordered_json Values = nlohmann::ordered_json::object();
};
SettingsState& St() {
    static SettingsState s;
    return s;
}
}  // namespace

void Settings::Load(const std::string& path) {
    St().Path = path;
    // Emptied before reading, so a missing or unreadable file leaves no values from an earlier
    // Load.
    St().Values = nlohmann::ordered_json::object();
    auto text = Files::ReadAllText(path);
    if (!text) return;
    // The false turns exceptions off; bad text comes back as a discarded value.
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning(Fmt("Settings file {0} could not be read; using defaults", path));
        return;
    }
    St().Values = std::move(parsed);
}

float Settings::GetFloat(const std::string& key, float def) {
    auto it = St().Values.find(key);
    // Takes stored integers too, while GetInt refuses a stored 3.0.
    return (it != St().Values.end() && it->is_number()) ? it->get<float>() : def;
}

int Settings::GetInt(const std::string& key, int def) {
    auto it = St().Values.find(key);
    return (it != St().Values.end() && it->is_number_integer()) ? it->get<int>() : def;
}

std::string Settings::GetString(const std::string& key, std::string def) {
    auto it = St().Values.find(key);
    return (it != St().Values.end() && it->is_string()) ? it->get<std::string>() : def;
}

void Settings::SetFloat(const std::string& key, float value) {
    St().Values[key] = value;
    Save();
}

void Settings::SetInt(const std::string& key, int value) {
    St().Values[key] = value;
    Save();
}

void Settings::SetString(const std::string& key, const std::string& value) {
    St().Values[key] = value;
    Save();
}

bool Settings::HasKey(const std::string& key) {
    return St().Values.contains(key);
}

void Settings::DeleteKey(const std::string& key) {
    St().Values.erase(key);
    Save();
}

void Settings::Save() {
    // Before Load or after Clear, changes stay in memory.
    if (St().Path.empty()) return;
    std::string error;
    if (!Files::WriteAtomic(St().Path, St().Values.dump(2), &error))
        Log::Warning(Fmt("Settings could not be saved: {0}", error));
}

void Settings::Clear() {
    St().Path.clear();
    St().Values = nlohmann::ordered_json::object();
}

}  // namespace mc
