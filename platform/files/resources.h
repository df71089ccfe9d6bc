#pragma once
// Resources by path. A resource path has no extension ("Data/Animal/AnimalData");
// data assets are JSON files under the asset folder; prefabs are factories
// registered by path that build a fresh copy of an object under a parent.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mc {

class GameObject;

namespace Resources {
// The asset folder: set at start-up (defaults to the build's assets/ folder).
void SetAssetRoot(std::string dir);
const std::string& AssetRoot();
// assets/<path><ext>, for example FilePath("Sounds/SFX_Buy", ".wav").
std::string FilePath(std::string_view resourcePath, std::string_view ext);

// The text of a data asset (<path>.json, else <path>.txt); nullopt when missing.
std::optional<std::string> LoadText(std::string_view resourcePath);
// The text of the asset file at `filePath` (extension included: "Data/Localization/hub.tsv").
std::optional<std::string> LoadFileText(std::string_view filePath);
// The names of the regular files directly in the asset folder `folder` whose names end in
// `ext` (".tsv"), sorted by name byte for byte; empty when the folder is missing.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view ext);

// Builds the prefab's objects under `parent` (or as a root) and returns the top one.
using PrefabFactory = std::function<GameObject*(GameObject* parent)>;
void RegisterPrefab(std::string resourcePath, PrefabFactory factory);
bool HasPrefab(std::string_view resourcePath);
// Instantiates a registered prefab: the new objects wake once the factory has
// returned. nullptr (and an error in the log) when nothing is registered.
GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);
void ClearPrefabs();
}  // namespace Resources

}  // namespace mc
