#pragma once
// The two locked areas of the world, the Wind Island and the Deep Cave. Each is
// closed by a blocking object that is active exactly while the area is closed. The
// shop and the area looks come with the areas' own code.
#include <cstdint>

#include "core/mono_singleton.h"

namespace mc {

class AreaManager : public MonoSingleton<AreaManager> {
  public:
    static constexpr std::int64_t COST_WIND_ISLAND = 8000;
    static constexpr std::int64_t COST_DEEP_CAVE = 10000;

    // Scene settings: the objects that close the two areas.
    void SetBlocks(GameObject* blockWindIsland, GameObject* blockDeepCave) {
        _block_WindIsland = blockWindIsland;
        _block_deepCave = blockDeepCave;
    }

    bool IsUnlock_WindIsland() const { return _isUnlock_WindIsland; }
    bool IsUnlock_DeepCave() const { return _isUnlock_DeepCave; }

    void ChangeStateWindIsland(bool isUnlock);
    void ChangeStateDeepCave(bool isUnlock);
    void Init(bool isUnlock_WindIsland, bool isUnlock_DeepCave) {
        ChangeStateWindIsland(isUnlock_WindIsland);
        ChangeStateDeepCave(isUnlock_DeepCave);
    }

  private:
    Weak<GameObject> _block_WindIsland;
    Weak<GameObject> _block_deepCave;
    bool _isUnlock_WindIsland = false;
    bool _isUnlock_DeepCave = false;
};

}  // namespace mc
