/*
 * Keeps the chosen device's name in the settings and decides for each take which listed device
 * records. DeviceForTake reads the stored name without changing it, so a fallback does not
 * overwrite the choice.
 */
#include "voice/microphone_choice.h"

#include <algorithm>

#include "core/game_hooks.h"
#include "core/locale_helper.h"
#include "platform/files/settings.h"
#include "platform/runtime/log.h"

namespace mc {

std::string MicrophoneChoice::Stored() {
    return Settings::GetString(SETTING_KEY, "");
}

void MicrophoneChoice::Store(const std::string& deviceName) {
    if (deviceName.empty()) {
        if (Settings::HasKey(SETTING_KEY)) Settings::DeleteKey(SETTING_KEY);
        return;
    }
    Settings::SetString(SETTING_KEY, deviceName);
}

std::string MicrophoneChoice::DeviceForTake(const std::vector<std::string>& devices) {
    // Tested first, so an empty list brings neither warning nor toast, and front() below has an
    // element to return.
    if (devices.empty()) return "";
    const std::string stored = Stored();
    if (stored.empty()) return devices.front();
    if (std::find(devices.begin(), devices.end(), stored) != devices.end()) return stored;
    Log::Warning(Fmt("Microphone \"{0}\" is not connected; recording from \"{1}\"", stored,
                     devices.front()));
    GameHooks::CallShowToast(LocaleHelper::Get("SETTING_MIC_GONE"));
    return devices.front();
}

}  // namespace mc
