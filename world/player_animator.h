#pragma once
// The player's animator controller, one for the game, the widget gallery and the tests:
// bool "isRun" switches between the looping "Idle" clip (three frames, events IdleNext) and
// the looping "Run" clip (six frames, events RunNext, and PlayStepSound twice a cycle);
// float "runSpeed" (1 by default) scales the walking pace. The clips key no pictures: their
// events advance the frames (Player::IdleNext and RunNext in the game).
#include <memory>

#include "platform/animation/animator_controller.h"

namespace mc {

std::shared_ptr<const AnimatorController> MakePlayerAnimatorController();

}  // namespace mc
