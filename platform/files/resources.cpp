/*
 * Turns resource paths into file paths under one asset root for loading and listing, and keeps a
 * separate table of prefab factories that Instantiate looks up by path. Root and table are
 * process-wide and have no lock, so callers must not change them while another thread uses them.
 */
#include "platform/files/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/files/files.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"

namespace mc::Resources {

namespace {
std::string& Root() {
    static std::string root = MC_ASSET_DIR;
    return root;
}
// std::less<> lets a string_view be looked up without building a std::string.
std::map<std::string, PrefabFactory, std::less<>>& Prefabs() {
    static std::map<std::string, PrefabFactory, std::less<>> prefabs;
    return prefabs;
}
}  // namespace

void SetAssetRoot(std::string dir) {
    Root() = std::move(dir);
}
const std::string& AssetRoot() {
    return Root();
}

std::string FilePath(std::string_view resourcePath, std::string_view ext) {
    return Files::Combine(Root(), std::string(resourcePath) + std::string(ext));
}

std::optional<std::string> LoadText(std::string_view resourcePath) {
    // The order matters: when both files exist, the .json one wins.
    for (std::string_view ext : {".json", ".txt"}) {
        if (auto text = Files::ReadAllText(FilePath(resourcePath, ext))) return text;
    }
    return std::nullopt;
}

std::optional<std::string> LoadFileText(std::string_view filePath) {
    return Files::ReadAllText(FilePath(filePath, ""));
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view ext) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(FilePath(folder, ""), ec);
    // A missing folder or a failed step sets ec and ends the loop, keeping the names found so far.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        // The strict size test leaves out a file named just ".tsv" when ext is ".tsv".
        if (name.size() > ext.size() && name.ends_with(ext)) names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void RegisterPrefab(std::string resourcePath, PrefabFactory factory) {
    // Registering a path again replaces its earlier factory.
    Prefabs()[std::move(resourcePath)] = std::move(factory);
}

bool HasPrefab(std::string_view resourcePath) {
    return Prefabs().count(resourcePath) > 0;
}

GameObject* Instantiate(std::string_view resourcePath, GameObject* parent) {
    auto it = Prefabs().find(resourcePath);
    if (it == Prefabs().end()) {
        Log::Error(Fmt("Prefab not found: {0}", resourcePath));
        return nullptr;
    }
    // Copied so that a factory which registers or clears prefabs cannot destroy the function being
    // run.
    PrefabFactory factory = it->second;
    // Must stay alive until the factory has returned, since the new objects wake only then.
    BuildScope scope;
    return factory(parent);
}

void ClearPrefabs() {
    Prefabs().clear();
}

}  // namespace mc::Resources
