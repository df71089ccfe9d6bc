// The player's microphone: the stored choice while it is plugged in, the first device
// otherwise, and a toast when a chosen device has gone.
#include "voice/microphone_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization_manager.h"
#include "platform/files/files.h"
#include "platform/files/settings.h"
#include "platform/microphone/microphone.h"
#include "scenes/localization_builder.h"
#include "tests/core/core_test_support.h"
#include "tests/support/engine_harness.h"
#include "voice/voice_recorder.h"

namespace mc {
namespace {

class MicrophoneChoiceTest : public ::testing::Test {
  protected:
    // The settings are pointed at a file in the harness's data folder, so a stored choice does not
    // leave the test. The language is fixed to English because the toast is compared word for
    // word.
    void SetUp() override {
        Settings::Clear();
        Settings::Load(Files::Combine(_harness.DataDir(), "settings.json"));
        _harness.LoadScene(0, [] { EnsureLocalizationManager(); });
        LocalizationManager::Instance()->SetLanguage(LocalizationManager::MyLanguage::English);
    }
    // The microphone and the settings are static and would otherwise carry over into the next
    // test.
    void TearDown() override {
        Microphone::Shutdown();
        Settings::Clear();
    }
    test::EngineHarness _harness;
    test::RecordingHooks _hooks;
};

TEST_F(MicrophoneChoiceTest, TakesTheStoredDeviceWhileListedElseTheFirstWithAToast) {
    const std::vector<std::string> devices = {"Built-in", "USB Headset"};
    struct Case {
        const char* Name;
        std::string Stored;
        std::vector<std::string> Devices;
        std::string Expected;
        bool Toast;
    };
    // The last row is the exception: a stored device is missing, but with no device to fall back
    // on the result is an empty name and no toast.
    const std::vector<Case> cases = {
        {"nothing stored", "", devices, "Built-in", false},
        {"stored and listed", "USB Headset", devices, "USB Headset", false},
        {"stored and gone", "Old Webcam", devices, "Built-in", true},
        {"no devices at all", "USB Headset", {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one list of calls, so it is emptied before each of them.
        _hooks.Calls.clear();
        MicrophoneChoice::Store(c.Stored);
        EXPECT_EQ(MicrophoneChoice::Stored(), c.Stored);
        EXPECT_EQ(MicrophoneChoice::DeviceForTake(c.Devices), c.Expected);
        EXPECT_EQ(_hooks.Calls.size(), c.Toast ? 1u : 0u);
        if (c.Toast && !_hooks.Calls.empty()) {
            EXPECT_EQ(_hooks.Calls[0],
                      "toast Your chosen microphone is not connected; using the system default.");
        }
        // The choice stays stored for when the device is back.
        EXPECT_EQ(MicrophoneChoice::Stored(), c.Stored);
    }
}

TEST_F(MicrophoneChoiceTest, TheRecorderRecordsFromTheChosenDevice) {
    // One second of a constant 0.1 at 44100 samples a second.
    Microphone::UseFakeDevice("Desk Microphone", std::vector<float>(44100, 0.1f), 44100);
    MicrophoneChoice::Store("Gone Microphone");
    VoiceRecorder* recorder = nullptr;
    // The recorder is made inside the scene builder, and the pointer is used only after LoadScene
    // has returned.
    _harness.LoadScene(1, [&] {
        EnsureLocalizationManager();
        recorder = GameObject::Create("Recorder")->AddComponent<VoiceRecorder>();
    });
    ASSERT_TRUE(recorder->StartRecording());
    // The fake device is the only one: the take falls back to it, with the toast.
    EXPECT_TRUE(Microphone::IsRecording("Desk Microphone"));
    ASSERT_EQ(_hooks.Calls.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // wording to the test above.
    EXPECT_EQ(_hooks.Calls[0].rfind("toast", 0), 0u);
}

}  // namespace
}  // namespace mc
