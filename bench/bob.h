#pragma once
// The off-screen figures' stand-in for a figure's idle animation: it moves its object a little
// every frame, so each one is both updated and moved (and its bounds kept for culling).
#include "platform/runtime/object.h"

namespace bench {

class Bob : public mc::Component {
  public:
    static constexpr float STEP = 1.f / 60.f;
    static inline long Updates = 0;  // the Updates that ran, all Bobs together
    void Update() override {
        ++Updates;
        _t += STEP;
        mc::Vector3 p = Owner()->LocalPosition();
        p.y = _baseY + 0.03f * float((int(_t * 4.f) % 2));
        Owner()->SetLocalPosition(p);
    }
    void Start() override { _baseY = Owner()->LocalPosition().y; }

  private:
    float _t = 0.f;
    float _baseY = 0.f;
};

}  // namespace bench
