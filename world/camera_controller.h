#pragma once
// What the world camera follows and how much of the world it shows (the
// orthographic size: half the visible height in world units). The start-up gives
// it the player and points it at the player; the looks at animals, areas and camps
// come with the camera's own code.
#include "platform/object.h"

namespace mc {

class Player;

class CameraController : public Component {
  public:
    static constexpr float PLAYER_ORTHOGRAPHIC_SIZE = 7.f;

    // Stores the character to come back to.
    void Init(Player* player) { _player = player; }
    // Follow the player's object with orthographic size 7.
    void FocusOnPlayer();

    GameObject* FollowTarget() const { return _followTarget.Get(); }
    float OrthographicSize() const { return _orthographicSize; }

  private:
    Player* _player = nullptr;
    Weak<GameObject> _followTarget;
    float _orthographicSize = PLAYER_ORTHOGRAPHIC_SIZE;
};

}  // namespace mc
