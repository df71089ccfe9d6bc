/*
 * Keeps a scaled clock, a real-time clock and a frame counter in static members that BeginFrame
 * advances; during a fixed step the delta getters answer with the fixed length while both clocks
 * stand still.
 */
#include "platform/runtime/time.h"

namespace mc {

float Time::DeltaTime() {
    return _inFixed ? FIXED_DELTA_TIME * _timeScale : _unscaledDelta * _timeScale;
}
float Time::UnscaledDeltaTime() {
    return _inFixed ? FIXED_DELTA_TIME : _unscaledDelta;
}
double Time::TimeSinceStart() {
    return _time;
}
double Time::RealtimeSinceStartup() {
    return _realtime;
}
float Time::TimeScale() {
    return _timeScale;
}
void Time::SetTimeScale(float scale) {
    _timeScale = scale < 0.f ? 0.f : scale;
}
std::int64_t Time::FrameCount() {
    return _frameCount;
}

void Time::BeginFrame(float unscaledDelta) {
    _unscaledDelta = unscaledDelta < 0.f ? 0.f : unscaledDelta;
    // At scale 0.5 a 0.1 s frame adds 0.05 here and 0.1 to real time.
    _time += double(_unscaledDelta) * double(_timeScale);
    _realtime += double(_unscaledDelta);
    ++_frameCount;
}

void Time::SetInFixedStep(bool inFixed) {
    _inFixed = inFixed;
}

void Time::Reset() {
    _unscaledDelta = 0.f;
    _time = 0.0;
    _realtime = 0.0;
    _timeScale = 1.f;
    _frameCount = 0;
    _inFixed = false;
}

}  // namespace mc
