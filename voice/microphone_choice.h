#pragma once
// The player's microphone: the capture device chosen on the settings screen, kept in the
// settings store under "microphone" (the device's name; nothing stored means the system
// default, the first device the platform lists).
//
// A take records from the chosen device while it is plugged in. When it is gone, the take
// falls back to the default device and the player is told with a toast (the choice stays
// stored, so the device is used again once it is back).
#include <string>
#include <vector>

namespace mc {

class MicrophoneChoice {
  public:
    static constexpr const char* SETTING_KEY = "microphone";

    // The stored device name, "" for the system default.
    static std::string Stored();
    // Stores `deviceName`; "" goes back to the system default (the key is removed).
    static void Store(const std::string& deviceName);
    // The device a take records from, out of the devices listed now: the stored one when it
    // is listed, else the first ("" when the list is empty). A stored device missing from the
    // list logs a warning and shows the toast "SETTING_MIC_GONE".
    static std::string DeviceForTake(const std::vector<std::string>& devices);
};

}  // namespace mc
