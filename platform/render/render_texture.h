#pragma once
// A texture a preview camera draws the world into; its Sprite() shows the picture in the UI.
#include <memory>

#include "platform/render/sprite.h"

namespace mc {

class RenderTexture {
  public:
    // A texture of width x height pixels (at least 1 x 1).
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // The picture as a sprite (centre pivot, 100 pixels per unit): blank until drawn into.
    const SpriteRef& Sprite() const { return _sprite; }
    // True once a camera has drawn into it (with a window open).
    bool HasContent() const;

    // Drawing internals: makes sure the texture exists; null without a renderer.
    void* PrepareTarget();

  private:
    RenderTexture(int width, int height);
    int _width = 1;
    int _height = 1;
    SpriteRef _sprite;
    bool _drawn = false;
};

}  // namespace mc
