#pragma once
// AdoptView: the screen on which the player gives an animal its voice and its name, right
// after adopting it and again when paying to re-record it. It shows the animal's figure
// through the preview camera, records a three-second take (with a level bar and a timer),
// plays the take back while the figure in the world sings it too, takes a name of at most 16
// characters (code points, any script) and confirms.
//
// A take becomes the animal's voice the moment it ends, and the game is saved in full at
// once; confirming only closes the screen and announces the end of the adopt-or-edit
// process. The screen charges and refunds nothing.
//
// States and what each shows (ApplyState; "if take": a finished take exists):
//
//   element                      Idle  Recording  Recorded  PlayingPreview
//   _uiBlockGO active            no    yes        no        yes
//   _recordStartGO active        yes   no         yes       yes
//   _recordStartButton enabled   yes   no         yes       no
//   _recordingGO active          no    yes        no        no
//   _playButton enabled          no    no         if take   no
//   _confirmButton shown         no    no         if take   if take
//   _confirmButton enabled       no    no         if take   no
//   _bottomPlayButton shown      no    no         if take   if take
//   _bottomPlayButton enabled    no    no         if take   no
//   _micGuideText shown          yes   no         no        no
//
// Where the game departs from the plain flow, so the screen never stays stuck or loses what
// the player did:
//   - the recorder refuses to start (no microphone, the capture does not open): the music
//     comes back, the screen stays in the state it was in, and a toast says so;
//   - a take in which nothing was heard (nothing loud enough to trim to) is not kept: the
//     voice and the save stay as they were, the screen goes back to where it was before the
//     take, and a toast asks the player to check the microphone;
//   - closing without confirming still reloads the game scene, but writes a light-weight
//     save first, so the name typed (and seen on the figure's label) is kept.
//
// Keys: Tab moves between the controls, Enter presses the focused one; any other Enter (the
// one that ends typing the name, too) confirms once a take exists and nothing covers the
// Done button. Escape is not a way out of this screen: it would throw the scene away (the
// close button does that on purpose).
//
// Scene set-up: scenes/game_adopt_ui.h builds the screen and binds its controls.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class UIButton;
class UIImage;
class UIInputField;
class UISelectable;
class UIText;
class VoiceRecorder;

class AdoptView : public Component {
  public:
    enum class UIState { Idle = 0, Recording = 1, Recorded = 2, PlayingPreview = 3 };

    static constexpr int NAME_LENGTH_LIMIT = 16;
    static constexpr float PREVIEW_REENABLE_SECONDS = 0.1f;
    static constexpr int PREVIEW_WAVE_SAMPLES = 256;

    // The screen's controls, set by the scene builder. Also registers the host's answers to
    // the permission request for as long as the screen lives.
    struct References {
        mc::VoiceRecorder* VoiceRecorder = nullptr;
        AudioSourcePtr PreviewAudioSource;
        UIInputField* NameInputField = nullptr;
        GameObject* RecordStartGO = nullptr;
        GameObject* RecordingGO = nullptr;
        GameObject* UiBlockGO = nullptr;
        UIButton* RecordStartButton = nullptr;
        UIButton* PlayButton = nullptr;
        UIButton* BottomPlayButton = nullptr;
        UIButton* ConfirmButton = nullptr;
        UIImage* WaveImage = nullptr;
        UIText* TimerText = nullptr;
        UIText* MicGuideText = nullptr;
        UIButton* CloseButton = nullptr;
        UIButton* NoPermissionButton = nullptr;
        GameObject* Record = nullptr;
        // The picture of the animal: shows the texture of the placement slots' preview
        // camera, which draws only while the screen is open.
        UIImage* PreviewImage = nullptr;
    };
    void SetReferences(const References& references);
    const References& Refs() const { return _refs; }

    // --- Opening and closing --------------------------------------------------------
    // Opens the screen for `animal` (asks the host for the microphone permission, marks the
    // animal as in the adopt-or-edit process, fills the name, Idle, the paper sound, shows
    // itself, points the preview camera at the animal's place).
    void Show(Animal& animal);
    // Closes the screen and starts the camera's guide to the animal.
    void Hide();

    // --- Handlers of the controls ---------------------------------------------------
    void OnClickRecordStartButton();
    void OnClickPlayButton();
    void OnClickCompleteButton();
    void OnClickCloseButton();
    void OnNameInputValueChanged(const std::string& value);
    // The recorder's events (subscribed while the screen is open).
    void OnRecordingEnd(const AudioClipPtr& trimmedAudioClip);
    void OnMicLevelChanged(float level01);

    // --- The host's microphone permission -------------------------------------------
    // Asks the host activity ("GetMicPermission"); no host: nothing happens.
    void GetMicPermission();
    // The host's answers (registered as "YesPermission" / "NoPermission" while the screen
    // lives).
    void YesPermission();
    void NoPermission();

    // --- State ----------------------------------------------------------------------
    void SetState(UIState next);
    void ApplyState();
    UIState State() const { return _state; }
    // The animal being edited; null while the screen is closed.
    Animal* CurrentAnimal() const { return _animal; }
    const AudioClipPtr& LastTrimmedClip() const { return _lastTrimmedClip; }
    bool IsOpen() const;

    // --- Timer ----------------------------------------------------------------------
    void StartTimerCoroutine();
    void StopTimerCoroutine();
    Routine UpdateRecordTimerText();
    // "{0:00}:{1:00}": whole seconds and hundredths of `seconds` capped at `maxSeconds`.
    static std::string FormatTimer(float seconds, float maxSeconds);

    // --- Preview --------------------------------------------------------------------
    Routine ReEnablePlayButtonWhenDone();
    Routine UpdateWaveFill_WhilePreviewPlaying();
    // The level bar's fill for 256 recent output samples: min(1, 10 × RMS).
    static float PreviewWaveFill(const float* samples, int count);

    void LimitNameLength();
    static void Set_Active(GameObject* go, bool active);
    static void Set_Interactable(UISelectable* sel, bool interactable);

    void Update() override;
    void OnDestroy() override;

  private:
    void UnsubscribeAll();
    void ShowPreviewPicture(Camera* previewCamera);
    void ShowToast(const char* key);

    References _refs;
    Weak<Camera> _previewCamera;  // the slots' preview camera while the screen shows it
    UIState _state = UIState::Idle;
    Animal* _animal = nullptr;
    AudioClipPtr _lastTrimmedClip;
    float _maxTimerSeconds = 3.f;
    Coroutine _recordTimerRoutine;
    double _recordStartTime = 0.0;
    // Where a take returns to when nothing came of it.
    UIState _stateBeforeRecording = UIState::Idle;

    Subscription _nameChanged;
    Subscription _recordingEnd;
    Subscription _levelChanged;
    Subscription _yesPermission;
    Subscription _noPermission;
};

}  // namespace mc
