#pragma once
// Sprite sets: sprites by category and label, and the components that pick from them.
//
// A sprite library asset is a folder of pictures under assets/: the folder
// "SpriteLibraries/Player_Default" with files "<Category>_<Label>.svg" (or .png), for
// example Idle_0.svg and Run_5.svg give category "Idle" with label "0" and category "Run"
// with label "5". The category is the part before the first underscore.
//
// A SpriteLibrary component holds the asset in force on an object; a SpriteResolver
// (sprite_resolver.h) on the same object or below it picks one sprite by category and label and
// puts it on the SpriteRenderer beside it. Swapping the library's asset and calling
// RefreshResolvers() shows the same category and label from the new set at once (a costume change).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/runtime/object.h"

namespace mc {

class SpriteLibraryAsset {
  public:
    explicit SpriteLibraryAsset(std::string name) : _name(std::move(name)) {}

    // Loads assets/<resourcePath>/ (cached per path and pivot). nullptr and an error in the log
    // when the folder is missing or holds no picture.
    static std::shared_ptr<const SpriteLibraryAsset> Load(std::string_view resourcePath,
                                                          Vector2 pivot = Pivots::BOTTOM_CENTER);

    const std::string& Name() const { return _name; }
    // nullptr when the set has no such entry.
    SpriteRef GetSprite(std::string_view category, std::string_view label) const;
    std::vector<std::string> Categories() const;
    std::vector<std::string> Labels(std::string_view category) const;

    // Building a set in code (tests, generated sets).
    void Add(std::string category, std::string label, SpriteRef sprite);

  private:
    std::string _name;
    std::map<std::pair<std::string, std::string>, SpriteRef, std::less<>> _entries;
};

using SpriteLibraryAssetRef = std::shared_ptr<const SpriteLibraryAsset>;

class SpriteLibrary : public Component {
  public:
    const SpriteLibraryAssetRef& Asset() const { return _asset; }
    void SetSpriteLibraryAsset(SpriteLibraryAssetRef asset) { _asset = std::move(asset); }
    SpriteRef GetSprite(std::string_view category, std::string_view label) const;
    // Every resolver on this object and below it resolves again from the current asset.
    void RefreshResolvers();

  private:
    SpriteLibraryAssetRef _asset;
};

}  // namespace mc
