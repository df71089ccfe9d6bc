/*
 * Steers the follow camera, either staying on the player or an animal, or looking at an animal,
 * area or camp for a set time before going back to the player. The timed looks are coroutines with
 * a common order: start event, new target, wait, player again, end event. Init supplies the player
 * they return to.
 */
#include "world/camera_controller.h"

#include "core/animal.h"
#include "core/game_hooks.h"
#include "core/locale_helper.h"
#include "platform/render/follow_camera.h"
#include "platform/runtime/log.h"
#include "voice/animal_prefab.h"
#include "world/animal_prefab_controller.h"
#include "world/player.h"

namespace mc {

// Target and size are stored in the controller and applied here, so they may be set before the
// camera is known.
void CameraController::SetVirtualCamera(FollowCamera* virtualCamera) {
    _virtualCamera = virtualCamera;
    if (virtualCamera) {
        virtualCamera->SetFollow(_followTarget.Get());
        virtualCamera->SetOrthographicSize(_orthographicSize);
    }
}

void CameraController::Init(Player* player) {
    _player = player;
    // An answer that was set before Init is kept; only an empty one gets this default.
    if (!OnGetAnimalPrefab) {
        // Without an answer the guide would hold the camera still for three seconds
        // instead of showing the animal that was just adopted.
        OnGetAnimalPrefab = [](int animalId) -> AnimalPrefab* {
            // Searched at each call, so the controller need not exist yet when Init runs.
            auto* controller = FindObjectOfType<AnimalPrefabController>();
            return controller ? controller->GetAnimalPrefab(animalId) : nullptr;
        };
    }
}

GameObject* CameraController::PlayerObject() const {
    Player* p = _player.Get();
    return p ? p->Owner() : nullptr;
}

void CameraController::SetFollowTarget(GameObject* target) {
    _followTarget = target;
    if (FollowCamera* cam = _virtualCamera.Get()) cam->SetFollow(target);
}

void CameraController::SetOrthographicSize(float size) {
    _orthographicSize = size;
    if (FollowCamera* cam = _virtualCamera.Get()) cam->SetOrthographicSize(size);
}

void CameraController::FocusOnPlayer() {
    SetFollowTarget(PlayerObject());
    SetOrthographicSize(PLAYER_ORTHOGRAPHIC_SIZE);
}

// A figure without a pivot is followed by its own object; no figure gives null.
GameObject* CameraController::FocusPointOf(AnimalPrefab* animalPrefab) {
    if (animalPrefab == nullptr) return nullptr;
    GameObject* pivot = animalPrefab->FocusPivot();
    return pivot ? pivot : animalPrefab->Owner();
}

// Changes the size too and stays until the next call, while the timed looks change only the
// target.
void CameraController::FocusOnAnimal(AnimalPrefab* animalPrefab) {
    SetFollowTarget(FocusPointOf(animalPrefab));
    SetOrthographicSize(ANIMAL_ORTHOGRAPHIC_SIZE);
}

void CameraController::GuideToAnimalPos(const Animal& animal) {
    StartCoroutine(Co_GuideToAnimalPos(animal));
}

void CameraController::StartFocusOnArea(GameObject* area) {
    StartCoroutine(Co_FocusOnArea(area));
}

void CameraController::StartFocusOnCamp(GameObject* camp) {
    StartCoroutine(Co_FocusOnCamp(camp));
}

Routine CameraController::Co_GuideToAnimalPos(const Animal& animal) {
    // The animal's ID is read before the first wait: the routine keeps no reference to it.
    const int animalId = animal.AnimalData().ID;
    OnStartFocusOnAnimal.Raise();
    // Without a figure the target is null during the wait, but the return to the player and the
    // end event still follow.
    SetFollowTarget(OnGetAnimalPrefab ? FocusPointOf(OnGetAnimalPrefab(animalId)) : nullptr);
    co_await WaitForSeconds(FOCUS_SECONDS);
    // Set before the end event, so its listeners find the camera already following the player.
    SetFollowTarget(PlayerObject());
    OnEndFocusOnAnimal.Raise();
    // Once the toast has been shown, later guides end here, so the player is not told again at
    // each adoption.
    if (_isShowMovingGuide) co_return;
    co_await WaitForSeconds(GUIDE_TOAST_DELAY_SECONDS);
    ShowGuideToast();
    _isShowMovingGuide = true;
}

void CameraController::ShowGuideToast() {
    GameHooks::CallShowToast(LocaleHelper::Get("TOAST_GUIDEPLACE"));
}

Routine CameraController::Co_FocusOnArea(GameObject* area) {
    OnStartFocusOnArea.Raise();
    SetFollowTarget(area);
    co_await WaitForSeconds(FOCUS_SECONDS);
    SetFollowTarget(PlayerObject());
    OnEndFocusOnArea.Raise();
}

// Takes the same steps as the area look but raises its own pair of events, so listeners can tell
// the two apart.
Routine CameraController::Co_FocusOnCamp(GameObject* camp) {
    OnStartFocusOnCamp.Raise();
    SetFollowTarget(camp);
    co_await WaitForSeconds(FOCUS_SECONDS);
    SetFollowTarget(PlayerObject());
    OnEndFocusOnCamp.Raise();
}

}  // namespace mc
