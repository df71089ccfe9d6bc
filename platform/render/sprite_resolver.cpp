/*
 * Fetches the sprite for the stored category and label and hands it to the renderer; a new pair
 * and being enabled both lead to this one lookup.
 */
#include "platform/render/sprite_resolver.h"

#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace mc {

bool SpriteResolver::SetCategoryAndLabel(std::string category, std::string label) {
    _category = std::move(category);
    _label = std::move(label);
    return ResolveSpriteToSpriteRenderer();
}

bool SpriteResolver::ResolveSpriteToSpriteRenderer() {
    auto* library = Owner()->GetComponentInParent<SpriteLibrary>();
    auto* renderer = Owner()->GetComponent<SpriteRenderer>();
    if (!library || !renderer) return false;
    SpriteRef s = library->GetSprite(_category, _label);
    if (!s) return false;
    renderer->SetSprite(std::move(s));
    return true;
}

void SpriteResolver::OnEnable() {
    // With an empty category no lookup is made, so the renderer keeps its sprite.
    if (!_category.empty()) ResolveSpriteToSpriteRenderer();
}

}  // namespace mc
