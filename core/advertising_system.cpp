/*
 * Forwards each advertising, privacy and account request to the host activity as a method name
 * with an argument list. ADShowAward alone fills that list, with the reward name; the closing flag
 * is false for it and for ShowPrivacy, true for the others.
 */
#include "core/advertising_system.h"

#include "core/host_activity.h"

namespace mc {

void AdvertisingSystem::ShowPrivacy() {
    HostBridge::CallActivity("ShowPrivacy", {}, false);
}
void AdvertisingSystem::ADShowMoreExciting() {
    HostBridge::CallActivity("ADShowMoreExciting", {}, true);
}
void AdvertisingSystem::CancelAccount() {
    HostBridge::CallActivity("CancelAccount", {}, true);
}
void AdvertisingSystem::ADShowSceneNative() {
    HostBridge::CallActivity("ADShowSceneNative", {}, true);
}
void AdvertisingSystem::ADShowNative() {
    HostBridge::CallActivity("ADShowNative", {}, true);
}
void AdvertisingSystem::ADCountDown() {
    HostBridge::CallActivity("ADCountDown", {}, true);
}
void AdvertisingSystem::ADShowAward(const std::string& award) {
    HostBridge::CallActivity("ADShowAward", {award}, false);
}

}  // namespace mc
