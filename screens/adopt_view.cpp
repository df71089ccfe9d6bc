/*
 * Runs the adopt screen as a small state machine: SetState stores the state and ApplyState derives
 * from it, and from whether a take exists, what is shown and enabled. Show binds the screen to one
 * animal and subscribes to the name field and the recorder; Hide undoes both, so the handlers act
 * only between the two. A recording moves from Idle or Recorded to Recording and ends in
 * OnRecordingEnd, and a preview goes through PlayingPreview back to Recorded. Three coroutines
 * follow the clock and the preview sound frame by frame.
 */
#include "screens/adopt_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/animal.h"
#include "core/animal_manager.h"
#include "core/game_hooks.h"
#include "core/host_activity.h"
#include "core/locale_helper.h"
#include "core/sound_types.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "voice/sound_manager.h"
#include "voice/voice_recorder.h"
#include "world/animal_prefab_controller.h"
#include "world/camera_controller.h"

namespace mc {

namespace {

// Has the same form as FormatTimer's result for zero seconds, so the text does not jump when the
// timer starts.
constexpr const char* TIMER_ZERO = "00:00";

// Without a sound manager the screen works on silently.
void PlaySFX(SFXType type) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

void MuteBGM(bool mute) {
    if (SoundManager* sound = SoundManager::Instance()) sound->MuteBGM(mute);
}

}  // namespace

void AdoptView::SetReferences(const References& references) {
    _refs = references;
    // The host answers the permission request by naming one of these operations. They are
    // registered here, not at Awake: the screen is built hidden and wakes only when it first
    // opens, after it has asked.
    _yesPermission =
        HostCallbacks::Register(HostCallbacks::YES_PERMISSION, [this] { YesPermission(); });
    _noPermission =
        HostCallbacks::Register(HostCallbacks::NO_PERMISSION, [this] { NoPermission(); });
}

void AdoptView::OnDestroy() {
    // Covers just the subscriptions made by Show. The two permission subscriptions are members
    // that last as long as the component.
    UnsubscribeAll();
}

bool AdoptView::IsOpen() const {
    return _animal != nullptr && Owner()->ActiveSelf();
}

// ---- opening and closing ----

void AdoptView::Show(Animal& animal) {
    GetMicPermission();

    // Set before the handlers are subscribed, because they pass names and takes on to this animal.
    _animal = &animal;
    animal.ChangeIsAdoptProcessing(true);

    UnsubscribeAll();  // a second Show without a Hide must not double the handlers
    if (_refs.NameInputField) {
        _nameChanged = _refs.NameInputField->OnValueChanged.Subscribe(
            [this](const std::string& value) { OnNameInputValueChanged(value); });
    }
    if (_refs.VoiceRecorder) {
        _recordingEnd = _refs.VoiceRecorder->OnRecordingEnd.Subscribe(
            [this](AudioClipPtr clip) { OnRecordingEnd(clip); });
        _levelChanged = _refs.VoiceRecorder->OnLevelChanged.Subscribe(
            [this](float l) { OnMicLevelChanged(l); });
    }

    if (_refs.NameInputField) {
        // Looked up at each opening, so a language change since the last one is picked up.
        _refs.NameInputField->Placeholder = LocaleHelper::Get("ADOPT_NAME_PLACEHOLDER");
    }
    // Filled before the limit is set, without renaming the animal: the text is its own name.
    if (_refs.NameInputField) _refs.NameInputField->SetTextWithoutNotify(animal.Name());
    if (_refs.WaveImage) _refs.WaveImage->FillAmount = 0.f;
    if (_refs.TimerText) _refs.TimerText->Text = TIMER_ZERO;
    LimitNameLength();

    // Applied while the object is still inactive on a first opening, so the screen appears with
    // its controls already in the Idle arrangement.
    SetState(UIState::Idle);
    PlaySFX(SFXType::SFX_PaperShow);
    Owner()->SetActive(true);

    if (auto* slots = FindObjectOfType<AnimalPrefabController>()) {
        slots->PreviewCameraFocus_ToAnimalSpawnPos(animal);
        ShowPreviewPicture(slots->PreviewCamera());
    }
}

void AdoptView::ShowPreviewPicture(Camera* previewCamera) {
    _previewCamera = previewCamera;
    const bool drawn = previewCamera != nullptr && previewCamera->TargetTexture() != nullptr;
    if (UIImage* image = _refs.PreviewImage) {
        image->Sprite = drawn ? previewCamera->TargetTexture()->Sprite() : nullptr;
        // With no texture to show, the image is made fully transparent instead of staying as a
        // blank white box.
        image->Color = drawn ? Color::White() : Color::Clear();
    }
    // The camera draws only while the screen shows its picture.
    if (drawn) previewCamera->SetEnabled(true);
}

void AdoptView::Hide() {
    if (_animal) _animal->ChangeIsAdoptProcessing(false);
    UnsubscribeAll();
    StopTimerCoroutine();
    if (_refs.TimerText) _refs.TimerText->Text = TIMER_ZERO;
    if (_refs.PreviewAudioSource) _refs.PreviewAudioSource->SetClip(nullptr);

    // The pointer is kept in a local because _animal must be null once the screen is closed, while
    // the camera still needs to know where to go.
    Animal* shown = _animal;
    _animal = nullptr;
    // The camera is held weakly: it belongs to the placement slots and may be gone by now.
    if (Camera* camera = _previewCamera.Get()) camera->SetEnabled(false);
    _previewCamera.Reset();
    Owner()->SetActive(false);

    // Hiding a screen that had no animal moves no camera.
    if (shown == nullptr) return;
    if (auto* camera = FindObjectOfType<CameraController>()) {
        // Started on the camera controller and not on this component, whose object has just been
        // deactivated.
        camera->StartCoroutine(camera->Co_GuideToAnimalPos(*shown));
    }
}

void AdoptView::UnsubscribeAll() {
    _nameChanged.Reset();
    _recordingEnd.Reset();
    _levelChanged.Reset();
}

// ---- the controls ----

void AdoptView::OnClickRecordStartButton() {
    // During a recording or a preview the press is ignored, so takes cannot overlap.
    if (_state != UIState::Idle && _state != UIState::Recorded) return;
    // The music is silenced before the recorder starts, and must be turned back on if it does not
    // start.
    MuteBGM(true);
    const bool started = _refs.VoiceRecorder && _refs.VoiceRecorder->StartRecording();
    if (!started) {
        // No take will end, so entering Recording would leave the screen blocked for good.
        MuteBGM(false);
        ShowToast("TOAST_MIC_FAILED");
        return;
    }
    // Remembered for a silent take: a first one returns to Idle, a later one to Recorded, where
    // the earlier take can still be played and confirmed.
    _stateBeforeRecording = _state;
    SetState(UIState::Recording);
    StartTimerCoroutine();
}

void AdoptView::OnRecordingEnd(const AudioClipPtr& trimmedAudioClip) {
    if (!VoiceRecorder::HeardSomething(trimmedAudioClip)) {
        // A silent take would replace a real voice with a fifth of a second of hiss (or of
        // nothing) and save it over the voice file: keep what the animal had.
        SetState(_stateBeforeRecording);
        StopTimerCoroutine();
        MuteBGM(false);
        ShowToast("TOAST_MIC_SILENT");
        return;
    }
    // Must be stored before SetState below, since ApplyState enables play and confirm from it. The
    // voice is likewise set before the save, so that the save contains it.
    _lastTrimmedClip = trimmedAudioClip;
    if (_animal) _animal->SetVoice(trimmedAudioClip, true);
    GameHooks::CallSaveGame(false);
    SetState(UIState::Recorded);
    StopTimerCoroutine();
    PlaySFX(SFXType::SFX_RecordEnd);
    MuteBGM(false);
}

void AdoptView::OnMicLevelChanged(float level01) {
    if (_refs.WaveImage) _refs.WaveImage->FillAmount = level01;
}

void AdoptView::OnClickPlayButton() {
    const AudioSourcePtr& source = _refs.PreviewAudioSource;
    // Needs a finished take and an idle source, so a second press cannot start a second pair of
    // coroutines while the clip plays.
    if (!_lastTrimmedClip || !source || source->IsPlaying()) return;
    source->SetClip(_lastTrimmedClip);
    source->Play();
    if (_animal) _animal->PlayVoice();
    // Blocks the screen until ReEnablePlayButtonWhenDone sets Recorded again.
    SetState(UIState::PlayingPreview);
    StartCoroutine(ReEnablePlayButtonWhenDone());
    StartCoroutine(UpdateWaveFill_WhilePreviewPlaying());
}

void AdoptView::OnNameInputValueChanged(const std::string& value) {
    if (_animal) _animal->SetName(value);
}

void AdoptView::OnClickCompleteButton() {
    if (_animal) {
        // The flag is cleared before the manager is told, so whoever it informs finds the animal
        // out of the process. Both come before Hide, which drops _animal.
        _animal->ChangeIsAdoptProcessing(false);
        AnimalManager::Instance().Notify_OnAdoptEditProcessEnd(*_animal);
    }
    PlaySFX(SFXType::SFX_AdoptComplete);
    Hide();
}

void AdoptView::OnClickCloseButton() {
    // The reload restarts the scene from the save file: write what the player did here (the
    // name typed) first. A take was already saved in full when it ended.
    GameHooks::CallSaveGame(true);
    Hide();
    SceneManager::ReloadActiveScene();
}

void AdoptView::Update() {
    // Enter with no control focused confirms, once confirming is possible and nothing (the
    // microphone guide, the blocker) lies over the confirm button.
    UIButton* confirm = _refs.ConfirmButton;
    if (_animal == nullptr || confirm == nullptr || !UI::EnterDown()) return;
    if (!confirm->Owner()->ActiveInHierarchy() || !confirm->IsInteractable()) return;
    // Brings positions up to date first, since the test below depends on where the button is now.
    UI::LayoutNow();
    const Rect r = confirm->GetRect()->ScreenRect();
    UIGraphic* top = UI::RaycastTop({r.x + r.w / 2, r.y + r.h / 2});
    // The topmost graphic at the button's centre may be a child such as its label, so the walk
    // goes up through the parents. If something else covers the button, the walk reaches the root
    // without a match and Enter does nothing.
    for (GameObject* o = top ? top->Owner() : nullptr; o != nullptr; o = o->Parent()) {
        if (o == confirm->Owner()) {
            OnClickCompleteButton();
            return;
        }
    }
}

void AdoptView::ShowToast(const char* key) {
    GameHooks::CallShowToast(LocaleHelper::Get(key));
}

// ---- permission ----

void AdoptView::GetMicPermission() {
    HostBridge::CallActivity("GetMicPermission", {}, true);
}

void AdoptView::YesPermission() {
    // Shows the recording controls in place of the no-permission button; NoPermission sets the
    // same three the other way round.
    Set_Active(_refs.Record, true);
    if (_refs.NoPermissionButton) Set_Active(_refs.NoPermissionButton->Owner(), false);
    Set_Active(_refs.RecordStartGO, true);
}

void AdoptView::NoPermission() {
    Set_Active(_refs.Record, false);
    if (_refs.NoPermissionButton) Set_Active(_refs.NoPermissionButton->Owner(), true);
    Set_Active(_refs.RecordStartGO, false);
}

// ---- state ----

void AdoptView::SetState(UIState next) {
    _state = next;
    ApplyState();
}

void AdoptView::ApplyState() {
    // The last take is not cleared by Hide, so it can outlive an opening. The Idle row therefore
    // ignores it, and confirm stays hidden until the state is Recorded.
    const bool hasTake = _lastTrimmedClip != nullptr;
    struct Row {
        bool Block, RecordStart, RecordStartEnabled, Recording, PlayEnabled, ConfirmShown,
            ConfirmEnabled, BottomPlayShown, BottomPlayEnabled, MicGuide;
    };
    Row r{};  // any other state hides and disables everything
    switch (_state) {
        case UIState::Idle:
            // Values follow the field order of Row, so a new field must be added at the same place
            // in each row. Here the start button is shown and enabled, and the microphone guide is
            // visible.
            r = {false, true, true, false, false, false, false, false, false, true};
            break;
        case UIState::Recording:
            r = {true, false, false, true, false, false, false, false, false, false};
            break;
        case UIState::Recorded:
            r = {false, true, true, false, hasTake, hasTake, hasTake, hasTake, hasTake, false};
            break;
        case UIState::PlayingPreview:
            r = {true, true, false, false, false, hasTake, false, hasTake, false, false};
            break;
    }
    Set_Active(_refs.UiBlockGO, r.Block);
    Set_Active(_refs.RecordStartGO, r.RecordStart);
    Set_Interactable(_refs.RecordStartButton, r.RecordStartEnabled);
    Set_Active(_refs.RecordingGO, r.Recording);
    Set_Interactable(_refs.PlayButton, r.PlayEnabled);
    if (_refs.ConfirmButton) Set_Active(_refs.ConfirmButton->Owner(), r.ConfirmShown);
    Set_Interactable(_refs.ConfirmButton, r.ConfirmEnabled);
    if (_refs.BottomPlayButton) Set_Active(_refs.BottomPlayButton->Owner(), r.BottomPlayShown);
    Set_Interactable(_refs.BottomPlayButton, r.BottomPlayEnabled);
    if (_refs.MicGuideText) Set_Active(_refs.MicGuideText->Owner(), r.MicGuide);
}

void AdoptView::Set_Active(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void AdoptView::Set_Interactable(UISelectable* sel, bool interactable) {
    if (sel) sel->Interactable = interactable;
}

void AdoptView::LimitNameLength() {
    if (_refs.NameInputField) _refs.NameInputField->SetCharacterLimit(NAME_LENGTH_LIMIT);
}

// ---- timer ----

std::string AdoptView::FormatTimer(float seconds, float maxSeconds) {
    // The cap keeps the last frame from running past the limit: with a maximum of 3, 1.25 s gives
    // "01:25" and 3.2 s gives "03:00".
    const float t = std::clamp(seconds, 0.f, maxSeconds);
    const float s = std::floor(t);
    const float h = std::floor((t - s) * 100.f);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", int(s), int(h));
    return text;
}

void AdoptView::StartTimerCoroutine() {
    if (_refs.TimerText) _refs.TimerText->Text = TIMER_ZERO;
    _recordStartTime = Time::TimeSinceStart();
    // A timer still running is stopped first, so that just one routine writes the text.
    StopTimerCoroutine();
    _recordTimerRoutine = StartCoroutine(UpdateRecordTimerText());
}

void AdoptView::StopTimerCoroutine() {
    if (_recordTimerRoutine) {
        StopCoroutine(_recordTimerRoutine);
        // An empty handle makes a repeated stop do nothing.
        _recordTimerRoutine = Coroutine();
    }
}

Routine AdoptView::UpdateRecordTimerText() {
    // Leaving the Recording state also ends the loop, and the text keeps the last time shown.
    while (_state == UIState::Recording) {
        // Subtracted as doubles and narrowed afterwards, so the hundredths stay exact however long
        // the program has run.
        const float t = float(Time::TimeSinceStart() - _recordStartTime);
        if (_refs.TimerText) _refs.TimerText->Text = FormatTimer(t, _maxTimerSeconds);
        co_await NextFrame{};
    }
}

// ---- preview ----

Routine AdoptView::ReEnablePlayButtonWhenDone() {
    // The condition captures only `this`: the routine ends with the screen's object.
    co_await WaitWhile([this] { return _refs.PreviewAudioSource->IsPlaying(); });
    // A short pause after the sound ends, before the buttons come back.
    co_await WaitForSeconds(PREVIEW_REENABLE_SECONDS);
    SetState(UIState::Recorded);
}

float AdoptView::PreviewWaveFill(const float* samples, int count) {
    float sum = 0.f;
    for (int i = 0; i < count; ++i) sum += samples[i] * samples[i];
    // The sum is divided by the fixed window of 256, so a smaller `count` treats the rest as
    // silence. 256 samples of 0.05 have an RMS of 0.05 and fill half the bar; from 0.1 upwards it
    // is full.
    return std::min(1.f, 10.f * std::sqrt(sum / float(PREVIEW_WAVE_SAMPLES)));
}

Routine AdoptView::UpdateWaveFill_WhilePreviewPlaying() {
    AudioSource* source = _refs.PreviewAudioSource.get();
    std::array<float, PREVIEW_WAVE_SAMPLES> buffer{};
    while (true) {
        if (!source->IsPlaying()) {
            // The bar is emptied when playback ends, or it would freeze at the last level.
            if (_refs.WaveImage) _refs.WaveImage->FillAmount = 0.f;
            co_return;
        }
        source->GetOutputData(buffer, 0);
        if (_refs.WaveImage) {
            _refs.WaveImage->FillAmount = PreviewWaveFill(buffer.data(), PREVIEW_WAVE_SAMPLES);
        }
        // One measurement per frame; without this wait the loop would hold up the frame until the
        // clip ended.
        co_await NextFrame{};
    }
}

}  // namespace mc
