/*
 * Keeps the open state of the two areas and switches each blocking object to match; a purchase
 * changes the state first and then sends the camera to that block.
 */
#include "world/area_manager.h"

#include "world/camera_controller.h"

namespace mc {

void AreaManager::ChangeStateWindIsland(bool isUnlock) {
    _isUnlock_WindIsland = isUnlock;
    if (GameObject* block = _block_WindIsland.Get()) block->SetActive(!isUnlock);
}

void AreaManager::ChangeStateDeepCave(bool isUnlock) {
    _isUnlock_DeepCave = isUnlock;
    if (GameObject* block = _block_deepCave.Get()) block->SetActive(!isUnlock);
}

void AreaManager::SetCameraController(CameraController* cameraController) {
    _cameraController = cameraController;
}

// Without a camera controller only the look is skipped; the area is already open when this runs.
void AreaManager::FocusOn(GameObject* area) {
    if (CameraController* camera = _cameraController.Get()) camera->StartFocusOnArea(area);
}

bool AreaManager::BuyWindIsland() {
    ChangeStateWindIsland(true);
    FocusOn(_block_WindIsland.Get());
    return true;
}

bool AreaManager::BuyDeepCave() {
    ChangeStateDeepCave(true);
    FocusOn(_block_deepCave.Get());
    return true;
}

}  // namespace mc
