#pragma once
// The screen that explains the microphone before the first recording. The game
// manager only holds it; its behaviour comes with the adoption screen.
#include "platform/runtime/object.h"

namespace mc {

class MicGuideScreen : public Component {};

}  // namespace mc
