/*
 * Links the game and its host in both directions. Outgoing calls go to the single activity owned
 * here, while incoming names are matched against a fixed table whose index selects the event to
 * raise. Handlers must therefore be registered before a callback arrives, as nothing is queued.
 */
#include "core/host_activity.h"

#include <array>
#include <exception>
#include <memory>

#include "platform/runtime/log.h"

namespace mc {

namespace {

std::unique_ptr<HostActivity>& Activity() {
    static std::unique_ptr<HostActivity> activity;
    return activity;
}

// Position ties each name to its event in Handlers(), so both arrays must grow together.
constexpr std::array<std::string_view, 5> ACCEPTED = {
    HostCallbacks::BUY_WIND_ISLAND, HostCallbacks::BUY_DEEP_CAVE, HostCallbacks::ADD_2000_GOLD,
    HostCallbacks::YES_PERMISSION, HostCallbacks::NO_PERMISSION};

// One event per accepted operation, in the order of ACCEPTED.
std::array<Event<>, 5>& Handlers() {
    static std::array<Event<>, 5> handlers;
    return handlers;
}

// "BuyDeepCave" gives 1; an unknown name gives -1, which callers must test before the cast to
// size_t turns it into a huge index.
int IndexOf(std::string_view operation) {
    for (std::size_t i = 0; i < ACCEPTED.size(); ++i) {
        if (ACCEPTED[i] == operation) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Replacing or detaching destroys the previous activity, so no pointer from CurrentActivity() may
// be kept across this call.
void HostBridge::Attach(std::unique_ptr<HostActivity> activity) {
    Activity() = std::move(activity);
}

HostActivity* HostBridge::CurrentActivity() {
    return Activity().get();
}

void HostBridge::CallActivity(std::string_view method, const std::vector<std::string>& args,
                              bool logFirst) {
    // Logged before the null check, so the name shows up even on desktop.
    if (logFirst) Log::Info(method);
    try {
        HostActivity* activity = CurrentActivity();
        if (activity == nullptr) return;  // desktop: no host
        activity->Call(method, args);
    } catch (...) {
        // The game relies on no result of a host call; a failing host is ignored.
    }
}

bool HostCallbacks::IsAccepted(std::string_view operation) {
    return IndexOf(operation) >= 0;
}

Subscription HostCallbacks::Register(std::string_view operation, std::function<void()> handler) {
    int index = IndexOf(operation);
    if (index < 0) {
        Log::Error(Fmt("Not a host callback: {0}", operation));
        return Subscription();
    }
    return Handlers()[static_cast<std::size_t>(index)].Subscribe(std::move(handler));
}

bool HostCallbacks::Receive(std::string_view operation) {
    int index = IndexOf(operation);
    if (index < 0) {
        Log::Warning(Fmt("Ignored host callback: {0}", operation));
        return false;
    }
    Event<>& event = Handlers()[static_cast<std::size_t>(index)];
    if (event.Count() == 0) return false;
    event.Raise();
    return true;
}

}  // namespace mc
