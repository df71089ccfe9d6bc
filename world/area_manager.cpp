#include "world/area_manager.h"

namespace mc {

void AreaManager::ChangeStateWindIsland(bool isUnlock) {
    _isUnlock_WindIsland = isUnlock;
    if (GameObject* block = _block_WindIsland.Get()) block->SetActive(!isUnlock);
}

void AreaManager::ChangeStateDeepCave(bool isUnlock) {
    _isUnlock_DeepCave = isUnlock;
    if (GameObject* block = _block_deepCave.Get()) block->SetActive(!isUnlock);
}

}  // namespace mc
