/*
 * Pairs a sprite with an SDL target texture that is made at the first PrepareTarget, not at
 * construction, so it can exist before any window. The backend's generation is stored beside the
 * texture; once it has moved on, the old pointer is neither used nor released, and the next
 * PrepareTarget makes a new texture.
 */
#include "platform/render/render_texture.h"

#include "platform/render/detail/render_backend.h"

namespace mc {

RenderTexture::RenderTexture(int width, int height)
    : _width(width < 1 ? 1 : width), _height(height < 1 ? 1 : height) {
    auto src = std::make_shared<detail::SpriteSource>();
    src->Id = RenderBackend::NextSourceId();
    src->Type = detail::SpriteSource::Kind::Target;
    src->Width = _width;
    src->Height = _height;
    _sprite = std::make_shared<const mc::Sprite>(std::move(src), Pivots::CENTER, "RenderTexture");
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    // std::make_shared cannot reach the private constructor.
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height));
}

RenderTexture::~RenderTexture() {
    auto& src = *_sprite->Source();
    if (src.TargetTexture && src.TargetGeneration == RenderBackend::Generation())
        RenderBackend::ReleaseTexture(src.TargetTexture);
    // Others may still hold the sprite and its source, so they must not keep a released pointer.
    src.TargetTexture = nullptr;
}

bool RenderTexture::HasContent() const {
    const auto& src = *_sprite->Source();
    return _drawn && src.TargetTexture && src.TargetGeneration == RenderBackend::Generation();
}

void* RenderTexture::PrepareTarget() {
    auto& src = *_sprite->Source();
    if (!RenderBackend::Renderer()) return nullptr;
    if (!src.TargetTexture || src.TargetGeneration != RenderBackend::Generation()) {
        src.TargetTexture = RenderBackend::CreateTrackedTarget(_width, _height);
        src.TargetGeneration = RenderBackend::Generation();
    }
    // If creation failed this stays false, and the next call tries again.
    _drawn = src.TargetTexture != nullptr;
    return src.TargetTexture;
}

}  // namespace mc
