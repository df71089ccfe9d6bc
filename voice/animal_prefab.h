#pragma once
// AnimalPrefab: the component on an adopted animal's figure in the world. It is what makes
// the meadow tick: every figure counts its animal's income interval down on its own, and
// each time the interval has passed it pays the income and speaks, playing the animal's
// recorded voice through its own audio source while its "voice" animation (a squash and
// stretch with the mouth open) is stretched to exactly the length of that voice.
//
// Pitch sets the pace. The Wind Island and the Deep Cave set the audio source's pitch of a
// figure standing in them to 2 and 0.5: the voice sounds higher or lower, the animation
// runs faster or slower, and the income period (interval ÷ pitch) shortens or stretches in
// the same proportion, the part of it already waited included (SetPitch), so a figure that
// crosses into or out of an area pays once per period's worth of waiting. A camp takes over the
// figures on its spots (SetIsInCamp): they then neither earn nor speak on their own, and their
// timers stand still.
//
// States: normal (earns and speaks every period); adopt processing, while the animal is on
// the adoption screen (earns, but neither speaks by itself nor shows the income pop-up; a
// PlayVoice asked for by the screen speaks with the own voice at pitch 1's animation
// speed); in camp (the camp drives it). A worn costume may lend every figure its voice
// (SetCostumeVoice), which then replaces the own voice except on the adoption screen.
//
// Until the animal has a voice (right after an adoption, before the first take; or after a
// restart when no voice file was ever written) the figure still pays once per period,
// restarts its timer and shows its income pop-up, silently and without singing.
//
// Figure template (see scenes/animal_prefabs.cpp): the figure's object carries this
// component, an Animator with the float "voiceSpeed" and the trigger "voice", and an
// AudioSourceComponent on the effects group; its children hold the AnimalCanvas label and
// the "FocusPivot" node the camera looks at. AnimalPrefabController::SpawnAnimalPrefab
// creates the figure under its slot and calls Init(animal) once.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class AnimalCanvas;
class Animator;
class AudioSource;
class AudioSourceComponent;

class AnimalPrefab : public Component {
  public:
    static constexpr float BASE_ANIMATION_LENGTH = 1.f;  // the "voice" clip at speed 1, s
    static constexpr const char* FOCUS_PIVOT_NAME = "FocusPivot";
    static constexpr const char* VOICE_TRIGGER = "voice";
    static constexpr const char* VOICE_SPEED = "voiceSpeed";

    // Scene setting: the template's own clip, kept until the animal's first OnVoiceChanged.
    void SetVoiceClip(AudioClipPtr clip) { _voiceClip = std::move(clip); }

    // Wires the figure to its animal: follows its voice, its adoption-screen flag and its
    // play requests; finds the animator, the audio source, the label and "FocusPivot"; the
    // first payout comes after a random part (0 … IncomeInterval s) of the interval. Logs
    // "动物预制体初始化1" … "动物预制体初始化4" as it goes.
    void Init(Animal& animal);
    // Unwires it (unsubscribes, forgets the animal, releases the label).
    void Release();

    // Every frame: AddIncomePerInterval().
    void Update() override;
    // Counts the frame's game time; once a period (IncomeInterval ÷ pitch) has passed, pays,
    // speaks unless on the adoption screen, and keeps the overshoot (at most one payout per
    // frame). Stands still in a camp.
    void AddIncomePerInterval();
    // Pays one income into the animal's OnAddIncomePerSecond; the pop-up shows unless on the
    // adoption screen.
    void AddIncome();
    // Speaks once: the costume voice if one is in force (the own voice on the adoption
    // screen), "voiceSpeed" = pitch × (1 s ÷ clip length), then the trigger "voice". Without
    // a clip nothing sounds and nothing sings.
    void PlayVoice();
    // PlayVoice without the start: sets the clip and the song, and returns the source to
    // start (null when nothing would sound). A camp starts its group's sources together.
    AudioSource* PrepareVoice();
    // Plays of the own voice per second at the current pitch (0 without a voice).
    float GetVoiceSpeed() const;
    const AudioClipPtr& GetVoiceClip() const { return _voiceClip; }
    // Sets the voice source's pitch and scales the income timer with the period, keeping the
    // share of the period already counted (none is scaled to or from a pitch of 0).
    void SetPitch(float pitch);
    void SetIsInCamp(bool isInCamp) { _isInCamp = isInCamp; }
    void ChangeVoiceClip(const AudioClipPtr& voiceClip) { _voiceClip = voiceClip; }
    void ChangeIsAdoptProcessing(bool isAdoptProcessing) { _isAdoptProcessing = isAdoptProcessing; }
    void ChangeMuteState(bool isMute);
    void SetCostumeVoice(const AudioClipPtr& voiceClip);
    void ResetCostumeVoice();
    // The name label's drawing order, kept with the slot's.
    void SetNameCanvasSortingOrder(int sortingOrder);
    // Plays the own voice at full volume from its start, without animation.
    void PlayTest();

    // ---- what the world reads ----
    mc::Animal* Animal() const { return _animal; }
    GameObject* FocusPivot() const { return _focusPivot.Get(); }
    // The figure's own voice source (its pitch is the figure's pitch); null before Init.
    AudioSource* GetAudioSource() const;
    AnimalCanvas* GetAnimalCanvas() const { return _animalCanvas; }
    Animator* GetAnimator() const { return _animator; }
    float IncomeTimer() const { return _incomeTimer; }
    bool IsAdoptProcessing() const { return _isAdoptProcessing; }
    bool IsInCamp() const { return _isInCamp; }
    bool IsApplyCostumeVoiceClip() const { return _isApplyCostumeVoiceClip; }
    const AudioClipPtr& CostumeVoiceClip() const { return _costumeVoiceClip; }
    // The income period at the current pitch, in seconds.
    float Period() const;

    void Start() override;
    void OnDestroy() override;

  private:
    AudioClipPtr _voiceClip;
    AnimalCanvas* _animalCanvas = nullptr;
    Animator* _animator = nullptr;
    AudioSourceComponent* _audioSource = nullptr;
    bool _isAdoptProcessing = false;
    float _incomeTimer = 0.f;
    bool _isInCamp = false;
    AudioClipPtr _costumeVoiceClip;
    bool _isApplyCostumeVoiceClip = false;
    mc::Animal* _animal = nullptr;
    Weak<GameObject> _focusPivot;

    Subscription _voiceChanged;
    Subscription _adoptProcessing;
    Subscription _playVoice;
};

}  // namespace mc
