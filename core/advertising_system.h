#pragma once
// The game's calls to the host activity (advertising, privacy page, account
// cancellation, more games). Each follows the call pattern of HostBridge: some log
// their method name first; every failure is dropped; nothing is returned. (The
// adoption screen's "GetMicPermission" goes through HostBridge::CallActivity too.)
#include <string>

namespace mc {

namespace AdvertisingSystem {
void ShowPrivacy();                          // "ShowPrivacy", not logged
void ADShowMoreExciting();                   // "ADShowMoreExciting"
void CancelAccount();                        // "CancelAccount"
void ADShowSceneNative();                    // "ADShowSceneNative"
void ADShowNative();                         // "ADShowNative"
void ADCountDown();                          // "ADCountDown", every 15 s of game time
void ADShowAward(const std::string& award);  // "ADShowAward" with the reward name, not logged
}  // namespace AdvertisingSystem

}  // namespace mc
