#pragma once
// Animation clips: keyed properties and events over time, defined in code.
//
//   auto toast = std::make_shared<AnimationClip>("ToastShow", 2.f);
//   toast->KeyAlpha(0.f, 0.f).KeyAlpha(0.25f, 1.f).KeyAlpha(1.75f, 1.f).KeyAlpha(2.f, 0.f);
//   toast->KeyPosition(0.f, {0.f, -40.f}).KeyPosition(0.25f, {0.f, 0.f}, "", KeyInterp::Smooth);
//   toast->AddEvent(2.f, "DestroyToast");
//
// A key's path names the object it moves, relative to the animator's object ("" is that
// object, "Label" a child, "Panel/Icon" a grandchild), like paths in GameObject::Find.
// Position keys move a layout rectangle's anchored position when the object has one
// (see AnimatedPosition), otherwise its local position. Scale keys set the local scale.
// Colour and alpha keys tint the object's first graphic (AnimatedGraphic), or else its world
// sprite renderer; an alpha key fades a whole group instead when the object has one
// (AnimatedGroupAlpha). Sprite keys name a sprite by resource path and hold until the next
// key; a world sprite keeps its pivot.
//
// Clips are shared, immutable once built, and may be used by many animators.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"

namespace mc {

// ---- What an animator can drive on an object ----

// A tinted picture or text: colour (with alpha) and, for pictures, the sprite.
class AnimatedGraphic {
  public:
    virtual ~AnimatedGraphic() = default;
    virtual Color AnimatedColor() const = 0;
    virtual void SetAnimatedColor(Color c) = 0;
    // Shows the sprite at `resourcePath`; false when this graphic shows no sprites.
    virtual bool SetAnimatedSprite(const std::string& /*resourcePath*/) { return false; }
};

// A position other than the transform's, such as a layout rectangle's anchored position.
class AnimatedPosition {
  public:
    virtual ~AnimatedPosition() = default;
    virtual Vector2 AnimatedPositionValue() const = 0;
    virtual void SetAnimatedPositionValue(Vector2 p) = 0;
};

// An alpha that fades an object together with its children.
class AnimatedGroupAlpha {
  public:
    virtual ~AnimatedGroupAlpha() = default;
    virtual float AnimatedAlpha() const = 0;
    virtual void SetAnimatedAlpha(float a) = 0;
};

// ---- Clip data ----

enum class AnimChannel { PositionX, PositionY, ScaleX, ScaleY, ColorR, ColorG, ColorB, Alpha };

// How a key blends toward the next one.
enum class KeyInterp {
    Linear,
    Smooth,  // eases in and out (smoothstep)
    Step,    // holds the value until the next key
};

struct Keyframe {
    float Time = 0.f;
    float Value = 0.f;
    KeyInterp Interp = KeyInterp::Linear;
};

struct FloatCurve {
    std::string Path;
    AnimChannel Channel = AnimChannel::PositionX;
    std::vector<Keyframe> Keys;  // by time
    // Before the first key the first value, after the last the last value.
    float Evaluate(float time) const;
};

struct SpriteKey {
    float Time = 0.f;
    std::string SpritePath;
};

struct SpriteCurve {
    std::string Path;
    std::vector<SpriteKey> Keys;  // by time
    // The key in force at `time` (the first key before it begins).
    const SpriteKey* Evaluate(float time) const;
};

// A call of a named operation at a time of the clip. The animator that plays the clip
// maps the name to the game's operation (Animator::BindEvent).
struct AnimationEvent {
    float Time = 0.f;
    std::string Function;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }

    AnimationClip& Key(AnimChannel channel, float time, float value, std::string_view path = {},
                       KeyInterp interp = KeyInterp::Linear);
    AnimationClip& KeyPosition(float time, Vector2 p, std::string_view path = {},
                               KeyInterp interp = KeyInterp::Linear);
    AnimationClip& KeyScale(float time, Vector2 s, std::string_view path = {},
                            KeyInterp interp = KeyInterp::Linear);
    AnimationClip& KeyScale(float time, float uniform, std::string_view path = {},
                            KeyInterp interp = KeyInterp::Linear);
    AnimationClip& KeyColor(float time, Color c, std::string_view path = {},
                            KeyInterp interp = KeyInterp::Linear);
    AnimationClip& KeyAlpha(float time, float alpha, std::string_view path = {},
                            KeyInterp interp = KeyInterp::Linear);
    AnimationClip& KeySprite(float time, std::string spritePath, std::string_view path = {});
    AnimationClip& AddEvent(float time, std::string function);

    const std::vector<FloatCurve>& Curves() const { return _curves; }
    const std::vector<SpriteCurve>& SpriteCurves() const { return _spriteCurves; }
    const std::vector<AnimationEvent>& Events() const { return _events; }  // by time

  private:
    std::string _name;
    float _length = 0.f;
    bool _loop = false;
    std::vector<FloatCurve> _curves;
    std::vector<SpriteCurve> _spriteCurves;
    std::vector<AnimationEvent> _events;
};

}  // namespace mc
