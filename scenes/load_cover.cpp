#include "scenes/load_cover.h"

#include "platform/render/render.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/time.h"

namespace mc {

void LoadCover::CoverLoadOf(int buildIndex) {
    _scene = buildIndex;
    _loadsBefore = SceneManager::LoadsDone();
    _framesInScene = 0;
    _seconds = 0.f;
    GameObject::DontDestroyOnLoad(Owner());
    // The frames behind the cover may leave pictures for later: none of them is seen.
    Draw::SetFramesCovered(true);
}

void LoadCover::Update() {
    if (_scene < 0) return;
    _seconds += Time::UnscaledDeltaTime();
    if (SceneManager::LoadsDone() == _loadsBefore || SceneManager::LoadPending()) {
        if (_seconds > MAX_COVER_SECONDS) Finish("the load did not come");
        return;
    }
    if (SceneManager::ActiveSceneIndex() != _scene) {
        Finish("another scene was loaded");
        return;
    }
    // This frame's Update follows the drawing of the last frame: count it.
    if (++_framesInScene < FRAMES_BEFORE_READY) return;
    if (Draw::PicturesPostponed() == 0) {
        Finish("the scene is ready");
    } else if (_seconds > MAX_COVER_SECONDS) {
        Finish("pictures are still coming in");
    }
}

void LoadCover::Finish(const char* why) {
    Log::Info(Fmt("Loading cover: {0}", why));
    _scene = -1;
    Draw::SetFramesCovered(false);
    GameObject::Destroy(Owner());
}

void LoadCover::OnDestroy() {
    if (_scene >= 0) Draw::SetFramesCovered(false);
}

}  // namespace mc
