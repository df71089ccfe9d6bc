#pragma once
// The loading cover that stays over a scene change until the new scene is ready to be seen.
//
// The main menu's cover (paper, the emblem, "Loading…") sits on its own canvas in front of
// every other. When Play opens the game, the cover is kept across the scene change: the
// menu goes, the game scene is made under the cover, and its first frames are drawn behind
// it while the big pictures of the first view are rasterised a little each frame (the frame
// loop stays alive and the cover keeps being drawn). Once a frame of the new scene, after its
// objects' first Start, was drawn with every picture in, the cover goes and the player sees
// the whole view at once.
#include "platform/runtime/object.h"

namespace mc {

class LoadCover : public Component {
  public:
    // Frames of the new scene drawn before the cover may go: the first (its objects wake) and
    // the one after their Start (the camera and the player take their saved places).
    static constexpr int FRAMES_BEFORE_READY = 2;
    // Real seconds after which the cover goes even if pictures are still coming in.
    static constexpr float MAX_COVER_SECONDS = 10.f;

    // Keeps the cover's object (a root canvas) across the loads until scene `buildIndex` is
    // loaded and ready. If another scene is loaded first, the cover goes with that load's
    // end (that scene brings its own). Call before the load is asked for.
    void CoverLoadOf(int buildIndex);
    // Whether it is waiting for a scene.
    bool Covering() const { return _scene >= 0; }

    void Update() override;
    void OnDestroy() override;

  private:
    void Finish(const char* why);
    int _scene = -1;
    int _loadsBefore = 0;
    int _framesInScene = 0;
    float _seconds = 0.f;
};

}  // namespace mc
