#pragma once
// A small key-value store of float, int and string values kept in its own JSON
// file ("settings.json" in the data directory). Every Set writes the file at once,
// so a crash never loses a changed volume. Values keep their type: asking for a
// float under a key that holds an int or a string gives the default. Main thread only.
#include <string>

namespace mc {

class Settings {
  public:
    // Reads the file when present; a broken file is logged and ignored.
    static void Load(const std::string& path);
    static float GetFloat(const std::string& key, float def = 0.f);
    static int GetInt(const std::string& key, int def = 0);
    static std::string GetString(const std::string& key, std::string def = "");
    static void SetFloat(const std::string& key, float value);
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();  // writes the file (Set and DeleteKey already do)
    // Forgets every value and the file path (tests).
    static void Clear();
};

}  // namespace mc
