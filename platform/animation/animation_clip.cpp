/*
 * Keeps a clip's keys as one time-sorted list per channel and object path, and reads back the
 * value in force at a given moment. The building methods return the clip, so calls chain, and keys
 * may be added in any time order. Position, scale and colour keys are split into single channels
 * that all go through Key, which does the sorted insertion. Both Evaluate methods search by halves
 * and so depend on that order.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

namespace mc {

// The early returns leave only times strictly between the first and last key, so the search finds
// a key with another before it, and neither iterator steps outside the list.
float FloatCurve::Evaluate(float time) const {
    if (Keys.empty()) return 0.f;
    if (time <= Keys.front().Time) return Keys.front().Value;
    if (time >= Keys.back().Time) return Keys.back().Value;
    // The first key later than `time`; the one before it starts the segment.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.Time - a.Time;
    // The earlier key's mode shapes the whole segment. With keys of 10 at 1 s and 20 at 3 s, time
    // 1.5 s gives u = 0.25: Linear yields 12.5, Smooth turns u into 0.15625 and yields about
    // 11.56, Step yields 10.
    float u = span > 0.f ? (time - a.Time) / span : 1.f;
    switch (a.Interp) {
        case KeyInterp::Linear:
            break;
        case KeyInterp::Smooth:
            u = u * u * (3.f - 2.f * u);
            break;
        case KeyInterp::Step:
            u = 0.f;
            break;
    }
    return Lerp(a.Value, b.Value, u);
}

// The result points into Keys, so it holds only while the list is unchanged. The animator compares
// these pointers to notice a new key.
const SpriteKey* SpriteCurve::Evaluate(float time) const {
    if (Keys.empty()) return nullptr;
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                 [](float t, const SpriteKey& k) { return t < k.Time; });
    return next == Keys.begin() ? &Keys.front() : &*(next - 1);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(0.f, length)), _loop(loop) {}

AnimationClip& AnimationClip::Key(AnimChannel channel, float time, float value,
                                  std::string_view path, KeyInterp interp) {
    auto it = std::find_if(_curves.begin(), _curves.end(), [&](const FloatCurve& c) {
        return c.Channel == channel && c.Path == path;
    });
    if (it == _curves.end()) {
        _curves.push_back(FloatCurve{std::string(path), channel, {}});
        // Appending can move the vector's storage, so the iterator is taken afresh.
        it = _curves.end() - 1;
    }
    auto& keys = it->Keys;
    // Keys stay sorted; a key added at the same time as another comes after it.
    auto pos = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.Time; });
    keys.insert(pos, Keyframe{time, value, interp});
    return *this;
}

AnimationClip& AnimationClip::KeyPosition(float time, Vector2 p, std::string_view path,
                                          KeyInterp interp) {
    Key(AnimChannel::PositionX, time, p.x, path, interp);
    return Key(AnimChannel::PositionY, time, p.y, path, interp);
}

AnimationClip& AnimationClip::KeyScale(float time, Vector2 s, std::string_view path,
                                       KeyInterp interp) {
    Key(AnimChannel::ScaleX, time, s.x, path, interp);
    return Key(AnimChannel::ScaleY, time, s.y, path, interp);
}

AnimationClip& AnimationClip::KeyScale(float time, float uniform, std::string_view path,
                                       KeyInterp interp) {
    return KeyScale(time, Vector2{uniform, uniform}, path, interp);
}

// The alpha part lands in the same curve that KeyAlpha fills for this path, so mixing both calls
// interleaves their keys.
AnimationClip& AnimationClip::KeyColor(float time, Color c, std::string_view path,
                                       KeyInterp interp) {
    Key(AnimChannel::ColorR, time, c.r, path, interp);
    Key(AnimChannel::ColorG, time, c.g, path, interp);
    Key(AnimChannel::ColorB, time, c.b, path, interp);
    return Key(AnimChannel::Alpha, time, c.a, path, interp);
}

AnimationClip& AnimationClip::KeyAlpha(float time, float alpha, std::string_view path,
                                       KeyInterp interp) {
    return Key(AnimChannel::Alpha, time, alpha, path, interp);
}

AnimationClip& AnimationClip::KeySprite(float time, std::string spritePath, std::string_view path) {
    auto it = std::find_if(_spriteCurves.begin(), _spriteCurves.end(),
                           [&](const SpriteCurve& c) { return c.Path == path; });
    if (it == _spriteCurves.end()) {
        _spriteCurves.push_back(SpriteCurve{std::string(path), {}});
        it = _spriteCurves.end() - 1;
    }
    auto& keys = it->Keys;
    auto pos = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const SpriteKey& k) { return t < k.Time; });
    keys.insert(pos, SpriteKey{time, std::move(spritePath)});
    return *this;
}

// Events with equal times keep the order in which they were added.
AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
    auto pos = std::upper_bound(_events.begin(), _events.end(), time,
                                [](float t, const AnimationEvent& e) { return t < e.Time; });
    _events.insert(pos, AnimationEvent{time, std::move(function)});
    return *this;
}

}  // namespace mc
