#include "world/camera_controller.h"

#include "world/player.h"

namespace mc {

void CameraController::FocusOnPlayer() {
    _followTarget = _player != nullptr ? _player->Owner() : nullptr;
    _orthographicSize = PLAYER_ORTHOGRAPHIC_SIZE;
}

}  // namespace mc
