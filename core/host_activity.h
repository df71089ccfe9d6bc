#pragma once
// The host application that runs the game on a phone (its activity supplies the
// advertising, the privacy page, account cancellation, a page of more games and the
// microphone permission), and the one table through which it calls back.
//
// Going out: the game's calls (AdvertisingSystem) go to the attached HostActivity.
// On desktop none is attached, so every call is dropped silently.
// Coming in: the host names an operation; HostCallbacks runs it only when it is one
// of the five the game offers, and ignores every other name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/event.h"

namespace mc {

class HostActivity {
  public:
    virtual ~HostActivity() = default;
    // Calls the activity's method `method` with `args`. May throw; the caller drops
    // any failure (a missing method, an error raised by the activity).
    virtual void Call(std::string_view method, const std::vector<std::string>& args) = 0;
};

namespace HostBridge {
// Attaches the host (nullptr detaches it). Desktop builds attach none.
void Attach(std::unique_ptr<HostActivity> activity);
HostActivity* CurrentActivity();
// The call pattern every game operation follows: when `logFirst`, log the method
// name (information); then call the activity's method; every failure, including
// there being no activity, is caught and dropped without a message.
void CallActivity(std::string_view method, const std::vector<std::string>& args, bool logFirst);
}  // namespace HostBridge

// The operations a host may call back, by name.
namespace HostCallbacks {
inline constexpr std::string_view BUY_WIND_ISLAND = "BuyWindIsland";  // AreaShopUI
inline constexpr std::string_view BUY_DEEP_CAVE = "BuyDeepCave";      // AreaShopUI
inline constexpr std::string_view ADD_2000_GOLD = "Add2000Gold";      // UIManager
inline constexpr std::string_view YES_PERMISSION = "YesPermission";   // AdoptView
inline constexpr std::string_view NO_PERMISSION = "NoPermission";     // AdoptView

bool IsAccepted(std::string_view operation);
// The scene object that carries an operation registers it while it lives; the
// handle unregisters it. Registering a name outside the table is refused (an empty
// handle and an error in the log).
[[nodiscard]] Subscription Register(std::string_view operation, std::function<void()> handler);
// Runs the operation the host named; false (and a warning) for a name outside the
// table, false (silently) when no live object carries it now.
bool Receive(std::string_view operation);
}  // namespace HostCallbacks

}  // namespace mc
