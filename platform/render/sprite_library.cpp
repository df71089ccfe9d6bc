/*
 * Builds sprite sets from folders of pictures and passes a changed set on to the resolvers that
 * show it. Load lists a folder, splits each file name into category and label, loads the picture
 * through Sprites::LoadFile and caches the finished set. Lookups then run on the sorted entry map.
 * SetSpriteLibraryAsset only stores the new set, so RefreshResolvers has to follow it for the
 * change to show.
 */
#include "platform/render/sprite_library.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/files/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_resolver.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {
using CacheKey = std::tuple<std::string, float, float>;
// Nothing here empties this cache, and each set holds its sprites, so they outlive
// Sprites::ClearCache.
std::map<CacheKey, SpriteLibraryAssetRef>& Cache() {
    static std::map<CacheKey, SpriteLibraryAssetRef> cache;
    return cache;
}
}  // namespace

SpriteLibraryAssetRef SpriteLibraryAsset::Load(std::string_view resourcePath, Vector2 pivot) {
    const CacheKey key{std::string(resourcePath), pivot.x, pivot.y};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;

    namespace fs = std::filesystem;
    const fs::path dir = Resources::FilePath(resourcePath, "");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::Error(Fmt("Sprite library not found: {0}", resourcePath));
        return nullptr;
    }
    std::string name(resourcePath);
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    auto asset = std::make_shared<SpriteLibraryAsset>(name);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".svg" || ext == ".png")) files.push_back(entry);
    }
    std::sort(files.begin(), files.end());  // .svg before .png of the same name
    for (const fs::path& f : files) {
        const std::string stem = f.stem().string();
        const auto cut = stem.find('_');
        // Both parts must be non-empty: "Run", "_5" and "Run_" are skipped without a log entry.
        // "Run_Fast_5" gives category "Run" and label "Fast_5".
        if (cut == std::string::npos || cut == 0 || cut + 1 == stem.size()) continue;
        std::string category = stem.substr(0, cut);
        std::string label = stem.substr(cut + 1);
        // The first file to fill an entry keeps it, and a later one is not even read. A file that
        // failed to load adds nothing, so a later one can still fill its place.
        if (asset->GetSprite(category, label)) continue;
        if (SpriteRef s = Sprites::LoadFile(f.string(), pivot))
            asset->Add(std::move(category), std::move(label), std::move(s));
    }
    // Also reached when the folder could not be opened, as the listing is then empty. The set is
    // not cached, so a later call looks again.
    if (asset->_entries.empty()) {
        Log::Error(Fmt("Sprite library {0} holds no picture", resourcePath));
        return nullptr;
    }
    Cache()[key] = asset;
    return asset;
}

SpriteRef SpriteLibraryAsset::GetSprite(std::string_view category, std::string_view label) const {
    auto it = _entries.find(std::make_pair(std::string(category), std::string(label)));
    return it == _entries.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteLibraryAsset::Categories() const {
    std::vector<std::string> out;
    // The map sorts by category first, so equal categories are neighbours and comparing with the
    // last one is enough.
    for (const auto& [k, s] : _entries)
        if (out.empty() || out.back() != k.first) out.push_back(k.first);
    return out;
}

// Labels come in text order, so "10" stands before "2".
std::vector<std::string> SpriteLibraryAsset::Labels(std::string_view category) const {
    std::vector<std::string> out;
    for (const auto& [k, s] : _entries)
        if (k.first == category) out.push_back(k.second);
    return out;
}

// Replaces an entry that is already there. Sets from Load are shared as const, so this is for sets
// still being built.
void SpriteLibraryAsset::Add(std::string category, std::string label, SpriteRef sprite) {
    _entries[std::make_pair(std::move(category), std::move(label))] = std::move(sprite);
}

// ---- SpriteLibrary ----

SpriteRef SpriteLibrary::GetSprite(std::string_view category, std::string_view label) const {
    // No asset looks the same to the caller as a missing entry: nullptr.
    return _asset ? _asset->GetSprite(category, label) : nullptr;
}

void SpriteLibrary::RefreshResolvers() {
    for (SpriteResolver* r : Owner()->GetComponentsInChildren<SpriteResolver>(true)) {
        // A resolver under a nearer library of its own answers to that one.
        if (r->Owner()->GetComponentInParent<SpriteLibrary>() == this)
            r->ResolveSpriteToSpriteRenderer();
    }
}

}  // namespace mc
