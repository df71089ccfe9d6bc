#pragma once
// The two locked areas of the world, the Wind Island and the Deep Cave. Each is closed by a
// blocking object that is active exactly while the area is closed; nothing closes an open
// area again. The area shop (AreaShopUI) opens them: Buy... opens the area and has the
// camera look at it for three seconds (the blocking object's position marks the area even
// once it is inactive). Opening takes no gold and does not save by itself; the open state
// reaches the save file with the next save (the loader applies the saved flags with the
// ChangeState... operations).
#include <cstdint>

#include "core/mono_singleton.h"

namespace mc {

class CameraController;

class AreaManager : public MonoSingleton<AreaManager> {
  public:
    static constexpr std::int64_t COST_WIND_ISLAND = 8000;
    static constexpr std::int64_t COST_DEEP_CAVE = 10000;

    // Scene settings: the objects that close the two areas, and the camera controller that
    // shows a newly opened area.
    void SetBlocks(GameObject* blockWindIsland, GameObject* blockDeepCave) {
        _block_WindIsland = blockWindIsland;
        _block_deepCave = blockDeepCave;
    }
    void SetCameraController(CameraController* cameraController);

    // Prices shown in the shop.
    std::int64_t Cost_WindIsland = COST_WIND_ISLAND;
    std::int64_t Cost_DeepCave = COST_DEEP_CAVE;

    bool IsUnlock_WindIsland() const { return _isUnlock_WindIsland; }
    bool IsUnlock_DeepCave() const { return _isUnlock_DeepCave; }

    // Sets the flag; the blocking object is active exactly when the area is closed.
    void ChangeStateWindIsland(bool isUnlock);
    void ChangeStateDeepCave(bool isUnlock);
    void Init(bool isUnlock_WindIsland, bool isUnlock_DeepCave) {
        ChangeStateWindIsland(isUnlock_WindIsland);
        ChangeStateDeepCave(isUnlock_DeepCave);
    }

    // Opens the area and starts the camera's area look at it; always true.
    bool BuyWindIsland();
    bool BuyDeepCave();

  private:
    void FocusOn(GameObject* area);

    Weak<GameObject> _block_WindIsland;
    Weak<GameObject> _block_deepCave;
    Weak<CameraController> _cameraController;
    bool _isUnlock_WindIsland = false;
    bool _isUnlock_DeepCave = false;
};

}  // namespace mc
