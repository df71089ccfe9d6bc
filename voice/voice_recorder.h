#pragma once
// VoiceRecorder: turns three seconds of microphone input into an animal's voice.
//
// One take always lasts MAX_RECORD_SECOND of game time. While it runs the recorder
// reports a smoothed input level in [0, 1] once per frame (OnLevelChanged) for the
// adoption screen's level bar. Then it stops by itself, cuts the silence off both
// ends of what was captured, doubles the level, softens both cut edges with 8 ms
// fades and hands the finished clip ("Voice_Trimmed_faded") to OnRecordingEnd,
// followed at once by OnLevelChanged(0). A take with no loud stretch comes out as
// the first 0.2 s of the capture ("Voice_Trimmed_Silent"), neither boosted nor
// faded; a take whose capture wrote nothing hands on the raw capture clip.
//
// The recorder is the only code of the game that touches the microphone.
//
// Caller's view:
//   Subscription a = recorder->OnRecordingEnd.Subscribe(...);
//   Subscription b = recorder->OnLevelChanged.Subscribe(...);
//   if (!recorder->StartRecording()) { /* no microphone: no take, no events */ }
//
// Log lines (exact texts): warning "마이크 장치가 없습니다." (no capture device),
// information "녹음을 시작할 수 없습니다." (the capture did not start),
// "녹음이 시작되었습니다." and "녹음이 종료되었습니다.".
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class VoiceRecorder : public Component {
  public:
    static constexpr int SAMPLE_RATE_HZ = 44100;
    static constexpr float SILENCE_THRESHOLD = 0.02f;  // |sample| below this is silence
    static constexpr float PAD_SECONDS = 0.1f;   // kept before the first/after the last loud sample
    static constexpr float VOLUME_BOOST = 2.0f;  // gain of the trimmed take, not clamped
    static constexpr float MAX_RECORD_SECOND = 3.0f;  // capture length and automatic stop
    // Names of what a take hands on: a trimmed take, and the fallback when nothing was loud.
    static constexpr const char* TRIMMED_CLIP_NAME = "Voice_Trimmed_faded";
    static constexpr const char* SILENT_CLIP_NAME = "Voice_Trimmed_Silent";

    // Raised once per take with the finished clip (owned by whoever keeps it).
    Event<AudioClipPtr> OnRecordingEnd;
    // Raised with the smoothed level in [0, 1]: on most frames of a take, and with
    // 0 right after OnRecordingEnd.
    Event<float> OnLevelChanged;

    // Starts a take, from the player's microphone (voice/microphone_choice.h: the
    // device chosen in the settings, or the first one when none is chosen or it is
    // gone). Asks for the microphone permission first (every call). True
    // when a take is running after the call, so that OnRecordingEnd will follow in
    // at most three seconds: this call started one, or one was already running (a
    // start during a take changes nothing). False when no take could start (no
    // capture device, or the capture did not start): nothing runs and no event will
    // come, so the caller can leave its recording state.
    bool StartRecording();

    // True when a finished take holds something that was heard: the trim found a loud
    // stretch. False for none, for the silent fallback, and for the raw capture handed on
    // when the microphone wrote nothing.
    static bool HeardSomething(const AudioClipPtr& take);

    bool IsRecording() const { return _isRecording; }
    float MeterLevel() const { return _meterLevel; }
    // The raw capture of the current or last take (the microphone's clip).
    const AudioClipPtr& RecordedClip() const { return _recordedClip; }

    // Cuts the silence off both ends of the first `recordedFrames` frames of `src`
    // (fewer if the clip is shorter), keeping `padSec` around the first and the
    // last sample whose magnitude reaches `threshold`; boosts by VOLUME_BOOST and
    // fades 8 ms at each end. Returns `src` itself when recordedFrames <= 0 or src
    // is null; "Voice_Trimmed_Silent" (the first 0.2 s, untouched) when fewer than
    // two samples are loud.
    static AudioClipPtr TrimSilence(const AudioClipPtr& src, int recordedFrames, float threshold,
                                    float padSec);
    // A copy of `src` named "<name>_faded" with linear fades over the first and
    // last fadeInMs / fadeOutMs (rounded to whole frames, ties to even, applied per
    // interleaved sample). Where both spans overlap a sample gets both factors.
    // nullptr for a null src.
    static AudioClipPtr ApplyFadeInOut(const AudioClipPtr& src, float fadeInMs, float fadeOutMs);

    // A take ends with its routines when the recorder's object goes inactive or is
    // destroyed: the capture is ended and the recorder is idle again (no events).
    void OnDisable() override;

  private:
    // Stops the take, trims it and raises the events; run by the automatic stop.
    void EndRecording();
    void AbandonTake();
    Routine AutoStopRecording();
    Routine MeterRoutine();

    bool _isRecording = false;
    std::string _deviceName;
    AudioClipPtr _recordedClip;
    int _meterWindowFrames = 256;  // frames per level measurement
    float _meterGain = 12.f;       // applied to the window's RMS before clamping
    float _meterSmooth = 20.f;     // smoothing rate per second
    float _meterLevel = 0.f;       // always in [0, 1]
    std::vector<float> _meterBuffer;
};

}  // namespace mc
