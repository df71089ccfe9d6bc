#pragma once
// The game's clocks. Game time is scaled by the time scale; real time is not.
// The main loop (or a test) advances both once per frame through Engine.
#include <cstdint>

namespace mc {

class Time {
  public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;

    // Scaled seconds of this frame (inside a physics step: the fixed step, scaled).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double TimeSinceStart();        // scaled game time since the engine started
    static double RealtimeSinceStartup();  // unscaled
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static std::int64_t FrameCount();
    static float FixedDeltaTime() { return FIXED_DELTA_TIME; }

    // Called by the engine only.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inFixed);
    static void Reset();

  private:
    static inline float _unscaledDelta = 0.f;
    static inline double _time = 0.0;
    static inline double _realtime = 0.0;
    static inline float _timeScale = 1.f;
    static inline std::int64_t _frameCount = 0;
    static inline bool _inFixed = false;
};

}  // namespace mc
