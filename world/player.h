#pragma once
// The player character. Its movement, animation and costume look come with the
// player's own code; the start-up only hands it to the camera.
#include "platform/object.h"

namespace mc {

class Player : public Component {};

}  // namespace mc
