#pragma once
// Builds scenes on the null backends and steps frames with a chosen frame time.
// Each harness starts from an empty engine with a fresh data directory, released input
// (no key, axis, touch or press left from an earlier test) and the game's look on the
// widgets, and ends by shutting the engine down and releasing the input again, so tests do
// not see each other's objects or keys.
#include <functional>
#include <string>

#include "platform/runtime/engine.h"

namespace mc::test {

class EngineHarness {
  public:
    EngineHarness();
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Runs `frames` frames of `frameTime` seconds each (both clocks).
    void Step(int frames = 1, float frameTime = 1.f / 60.f);
    // Steps until `condition` holds or `maxFrames` ran; true when it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000,
                   float frameTime = 1.f / 60.f);
    // Registers `build` as scene `index` and loads it now (the builder runs in a BuildScope).
    void LoadScene(int index, std::function<void()> build, std::string name = "test");
    const std::string& DataDir() const { return _dataDir; }

  private:
    std::string _dataDir;
};

}  // namespace mc::test
