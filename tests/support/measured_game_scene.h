#pragma once
// The game scene built in the test process at a window's size, on the null backends, so an
// end-to-end test reads where the widgets stand that its script will click in the real game
// (the same layout at the same size). The build may take several frames: the constructor
// steps until the world and its bar are up, as a player waits for them.
//
//   test::MeasuredGameScene scene;            // 1280 x 720, a fresh data directory
//   const std::string book = scene.Press("Collection");  // "X Y" of the button, then clicked
//   const std::string cell = test::CentreOf("Cell_0");
#include <string>

#include "platform/runtime/math.h"
#include "tests/support/engine_harness.h"

namespace mc::test {

class MeasuredGameScene {
  public:
    static constexpr Vector2 WINDOW{1280.f, 720.f};

    explicit MeasuredGameScene(Vector2 window = WINDOW);
    ~MeasuredGameScene();
    MeasuredGameScene(const MeasuredGameScene&) = delete;
    MeasuredGameScene& operator=(const MeasuredGameScene&) = delete;

    EngineHarness& Harness() { return _harness; }
    // False when the world did not come up (a test failure is recorded too).
    bool Ready() const { return _ready; }
    // The centre of the shown button `name` ("X Y" in window pixels, as CentreOf), then a click
    // on it and `frames` frames for what it opens; a test failure when it cannot be clicked.
    std::string Press(const std::string& name, int frames = 30);

  private:
    EngineHarness _harness;
    bool _ready = false;
};

}  // namespace mc::test
