#pragma once
// Picks one sprite by category and label from the nearest SpriteLibrary (sprite_library.h) on
// its object or above it, and puts it on the SpriteRenderer beside it.
#include <string>

#include "platform/runtime/object.h"

namespace mc {

class SpriteResolver : public Component {
  public:
    const std::string& GetCategory() const { return _category; }
    const std::string& GetLabel() const { return _label; }
    // Remembers the pair and shows its sprite at once. False when the library (the nearest
    // SpriteLibrary on this object or above it) has no such entry; the pair is kept, so a
    // later asset that has it shows it on refresh.
    bool SetCategoryAndLabel(std::string category, std::string label);
    // Puts the current pair's sprite on the SpriteRenderer of this object. False (the
    // renderer keeps its sprite) when there is no library, entry or renderer.
    bool ResolveSpriteToSpriteRenderer();

    void OnEnable() override;

  private:
    std::string _category;
    std::string _label;
};

}  // namespace mc
