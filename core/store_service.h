#pragma once
// The store's user-statistics service (achievements) and its connection. The
// desktop build has no store client linked in, so its backend reports "not
// initialised" and the achievement code does nothing. A store client would be one
// more backend of this interface.
#include <memory>
#include <string_view>

namespace mc {

class StoreService {
  public:
    virtual ~StoreService() = default;
    // Whether the store client's interface was initialised for this run.
    virtual bool IsInitialized() const = 0;
    // The achieved flag of achievement `name` (false when the store does not know it).
    virtual bool GetAchievement(std::string_view name) = 0;
    virtual bool SetAchievement(std::string_view name) = 0;
    // Sends the changed statistics and achievements to the store.
    virtual bool StoreStats() = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;

    // The service in use: the desktop backend unless another was installed.
    static StoreService& Current();
    // Installs a backend (nullptr goes back to the desktop one).
    static void Install(std::unique_ptr<StoreService> service);
};

// No store client: never initialised, every call refused.
class DesktopStoreService final : public StoreService {
  public:
    bool IsInitialized() const override { return false; }
    bool GetAchievement(std::string_view) override { return false; }
    bool SetAchievement(std::string_view) override { return false; }
    bool StoreStats() override { return false; }
    bool ResetAllStats(bool) override { return false; }
};

}  // namespace mc
