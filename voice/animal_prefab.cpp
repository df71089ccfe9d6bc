#include "voice/animal_prefab.h"

#include <cmath>

#include "core/animal.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source_component.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "voice/animal_canvas.h"

namespace mc {

namespace {
constexpr const char* IDLE_STATE = "Idle";
}

void AnimalPrefab::Init(mc::Animal& animal) {
    Log::Info("动物预制体初始化1");
    _animal = &animal;
    // The three callbacks use this figure, so their subscriptions are members that Release resets,
    // at the latest in OnDestroy.
    _voiceChanged = animal.OnVoiceChanged.Subscribe(
        [this](const AudioClipPtr& clip) { ChangeVoiceClip(clip); });
    _adoptProcessing = animal.OnChangeIsAdoptProcessing.Subscribe(
        [this](bool isAdoptProcessing) { ChangeIsAdoptProcessing(isAdoptProcessing); });
    _playVoice = animal.OnPlayVoice.Subscribe([this] { PlayVoice(); });

    _animator = Owner()->GetComponent<Animator>();
    _audioSource = Owner()->GetComponent<AudioSourceComponent>();
    _animalCanvas = Owner()->GetComponentInChildren<AnimalCanvas>(true);
    Log::Info("动物预制体初始化2");

    if (_animalCanvas) _animalCanvas->Init(animal);
    Log::Info("动物预制体初始化3");

    _focusPivot = Owner()->Find(FOCUS_PIVOT_NAME);
    _isAdoptProcessing = false;
    // Starting at a random point of the interval keeps figures made together from all paying in
    // the same frame.
    _incomeTimer = Random::Range(0.f, float(animal.GetIncomeInterval()));
    Log::Info("动物预制体初始化4");
}

void AnimalPrefab::Release() {
    _voiceChanged.Reset();
    _adoptProcessing.Reset();
    _playVoice.Reset();
    _animal = nullptr;
    if (_animalCanvas) _animalCanvas->Release();
}

void AnimalPrefab::Start() {
    // Each figure breathes at its own phase, so a meadow of animals does not bob in step.
    if (_animator && _animator->IsInState(IDLE_STATE)) _animator->Play(IDLE_STATE, Random::Value());
}

void AnimalPrefab::OnDestroy() {
    Release();
}

void AnimalPrefab::Update() {
    AddIncomePerInterval();
}

AudioSource* AnimalPrefab::GetAudioSource() const {
    return _audioSource ? &_audioSource->Source() : nullptr;
}

// Seconds between two payments: an interval of 10 at pitch 2 gives 5. Without an audio source the
// pitch counts as 1.
float AnimalPrefab::Period() const {
    const float interval = _animal ? float(_animal->GetIncomeInterval()) : 0.f;
    const float pitch = _audioSource ? _audioSource->Source().Pitch() : 1.f;
    return interval / pitch;
}

void AnimalPrefab::AddIncomePerInterval() {
    // In camp the timer stands still and keeps its value, so the wait resumes where it stopped.
    if (_isInCamp || _animal == nullptr) return;
    _incomeTimer += Time::DeltaTime();
    const float period = Period();
    // A pitch of 0 stretches the period without end: the figure then never pays.
    if (!(_incomeTimer >= period)) return;
    AddIncome();
    if (!_isAdoptProcessing) PlayVoice();
    // Carries the overshoot into the next round: 10.3 with a period of 10 leaves 0.3. A frame
    // longer than several periods still pays once.
    _incomeTimer = std::fmod(_incomeTimer, period);
}

void AnimalPrefab::AddIncome() {
    if (_animal == nullptr) return;
    // Adds the kind's full income once per call; the pace comes from the timer in
    // AddIncomePerInterval.
    _animal->AddIncomePerSecond(_animal->AnimalData().Income);
    if (!_isAdoptProcessing && _animalCanvas) _animalCanvas->PlayIncomeTextAnim();
}

void AnimalPrefab::PlayVoice() {
    if (AudioSource* source = PrepareVoice()) source->Play();
}

AudioSource* AnimalPrefab::PrepareVoice() {
    const float pitch =
        _isAdoptProcessing ? 1.f : (_audioSource ? _audioSource->Source().Pitch() : 1.f);
    const AudioClipPtr& clip =
        (!_isApplyCostumeVoiceClip || _isAdoptProcessing) ? _voiceClip : _costumeVoiceClip;
    // No voice yet (or a costume without one): the figure stays silent and does not sing.
    if (!clip || clip->Length() <= 0.f) return nullptr;
    if (_animator) {
        _animator->SetFloat(VOICE_SPEED, pitch * (BASE_ANIMATION_LENGTH / clip->Length()));
        _animator->SetTrigger(VOICE_TRIGGER);
    }
    if (!_audioSource) return nullptr;
    AudioSource& source = _audioSource->Source();
    source.SetClip(clip);
    return &source;
}

float AnimalPrefab::GetVoiceSpeed() const {
    if (!_voiceClip || _voiceClip->Length() <= 0.f) return 0.f;
    const float pitch = _audioSource ? _audioSource->Source().Pitch() : 1.f;
    // How many times the voice would play per second: a 2 s clip at pitch 1 gives 0.5. A costume
    // voice is not considered.
    return (1.f / _voiceClip->Length()) * pitch;
}

void AnimalPrefab::SetPitch(float pitch) {
    if (!_audioSource) return;
    AudioSource& source = _audioSource->Source();
    const float before = source.Pitch();
    source.SetPitch(pitch);
    const float after = source.Pitch();
    // The timer counts game seconds towards the period at the current pitch. Scaled by the
    // change of the period, it keeps the share already counted: a figure at 2.9 s of 3 s that
    // reaches the island stands at 1.45 s of 1.5 s. Left as it was, it would be past the short
    // period at once, pay, and keep the overshoot for a second payout a few frames later. A
    // pitch of 0 has no period to scale to; the timer is then left as it is.
    if (before > 0.f && after > 0.f) _incomeTimer *= before / after;
}

void AnimalPrefab::ChangeMuteState(bool isMute) {
    if (_audioSource) _audioSource->Source().SetMute(isMute);
}

void AnimalPrefab::SetCostumeVoice(const AudioClipPtr& voiceClip) {
    _costumeVoiceClip = voiceClip;
    // A separate flag is needed because the clip may be null: a costume without a voice silences
    // the figure and does not fall back to its own.
    _isApplyCostumeVoiceClip = true;
}

void AnimalPrefab::ResetCostumeVoice() {
    _costumeVoiceClip = nullptr;
    _isApplyCostumeVoiceClip = false;
}

void AnimalPrefab::SetNameCanvasSortingOrder(int sortingOrder) {
    if (_animalCanvas) _animalCanvas->SetNameCanvasSortingOrder(sortingOrder);
}

void AnimalPrefab::PlayTest() {
    if (!_audioSource) return;
    AudioSource& source = _audioSource->Source();
    source.SetVolume(1.f);
    // Plays the animal's own voice even under a costume, from the start and without the singing
    // animation.
    source.SetClip(_voiceClip);
    source.Stop();
    source.Play();
}

}  // namespace mc
