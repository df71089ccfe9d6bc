/*
 * Runs a camp's song from the key press to the closing pause. Space with the player inside, or a
 * press on the badge, reaches StartHarmony, which raises _isHarmonyPlaying and starts the
 * coroutine of the camp's kind. That coroutine hands groups of spots, one after another, to
 * Co_VoicePlay and lowers the flag itself as its last step. The flag alone keeps songs from
 * overlapping, so every way a song can end has to lower it.
 */
#include "voice/camp.h"

#include <limits>
#include <string>
#include <vector>

#include "core/game_hooks.h"
#include "core/locale_helper.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "voice/animal_prefab.h"
#include "voice/spot.h"

namespace mc {

void Camp::SetReferences(const References& r) {
    _campType = r.CampType;
    for (int i = 0; i < SPOT_COUNT; ++i) _spots[std::size_t(i)] = r.Spots[std::size_t(i)];
    _activeMusicIcon = r.ActiveMusicIcon;
    // Follows the current state instead of just hiding the icon, so setting references while the
    // player is inside keeps it visible.
    if (r.ActiveMusicIcon != nullptr) r.ActiveMusicIcon->SetActive(_isPlayerInCamp);
}

Spot* Camp::GetSpot(int number) const {
    // Numbers count from 1: spot 5 is index 4, while 0 and 6 give null.
    if (number < 1 || number > SPOT_COUNT) return nullptr;
    return _spots[std::size_t(number - 1)].Get();
}

void Camp::StartHarmony() {
    if (_isHarmonyPlaying) return;
    // A camp out of the world (not bought) cannot sing: the routine would not start and
    // the flag would stay up for good.
    if (!Owner()->ActiveInHierarchy()) return;
    _isHarmonyPlaying = true;
    StartCoroutine(Co_StartHarmony());
}

void Camp::Update() {
    if (_isPlayerInCamp && Input::GetKeyDown(Key::Space) && !Input::IsTextInputActive())
        StartHarmony();
}

void Camp::OnTriggerEnter2D(GameObject& other) {
    if (other.Layer() != Layers::NameToLayer(PLAYER_LAYER)) return;
    _isPlayerInCamp = true;
    if (GameObject* icon = _activeMusicIcon.Get()) icon->SetActive(true);
    if (!_isShowToast) {
        GameHooks::CallShowToast(LocaleHelper::Get("CAMPSHOPUI_TOAST_CAMPGUIDE"));
        _isShowToast = true;
    }
}

void Camp::OnTriggerExit2D(GameObject& other) {
    if (other.Layer() != Layers::NameToLayer(PLAYER_LAYER)) return;
    _isPlayerInCamp = false;
    if (GameObject* icon = _activeMusicIcon.Get()) icon->SetActive(false);
}

void Camp::OnDisable() {
    // Deactivating the object ended the routine; without this the camp would never sing again.
    _isHarmonyPlaying = false;
}

Routine Camp::Co_StartHarmony() {
    co_await NextFrame{};
}

Routine Camp::Co_VoicePlay(std::vector<Spot*> spots) {
    std::vector<AnimalPrefab*> figures;
    bool anyOnSpot = false;
    for (Spot* spot : spots) {
        AnimalPrefab* figure = spot != nullptr ? spot->GetCurrentAnimalPrefab() : nullptr;
        if (figure == nullptr) continue;
        anyOnSpot = true;
        // An animal without a voice yet has nothing to sing and no length to wait for.
        if (figure->GetVoiceSpeed() > 0.f) figures.push_back(figure);
    }
    // Tells a group with no figures, which is logged, from one whose figures all lack a voice,
    // which ends silently below.
    if (!anyOnSpot) {
        Log::Info(std::to_string(spots.size()) + "개의 spot 모두 비어있습니다.");
        co_return;
    }
    if (figures.empty()) co_return;

    float minSpeed = std::numeric_limits<float>::max();
    for (AnimalPrefab* figure : figures) minSpeed = std::min(minSpeed, figure->GetVoiceSpeed());
    // One start for the whole group, so the mix begins every voice at the same output frame.
    std::vector<AudioSource*> sources;
    for (AnimalPrefab* figure : figures) {
        if (AudioSource* source = figure->PrepareVoice()) sources.push_back(source);
        // Paid as the voice starts, so a song cut short has already paid for the groups it began.
        figure->AddIncome();
    }
    AudioSource::PlayTogether(sources);
    // The lowest speed belongs to the longest voice: speeds of 2 and 0.5 plays per second give a
    // wait of 2 s. The filter above keeps minSpeed over 0.
    co_await WaitForSeconds(1.f / minSpeed);
}

Routine ForestCamp::Co_StartHarmony() {
    co_await Camp::Co_StartHarmony();
    co_await Co_VoicePlay(Spots(1, 2, 3, 4, 5));
    co_await WaitForSeconds(END_PAUSE_SECONDS);
    // Lowered only after the pause, so presses during that half second are ignored.
    _isHarmonyPlaying = false;
}

Routine JungleCamp::Co_StartHarmony() {
    co_await Camp::Co_StartHarmony();
    for (int number = 1; number <= SPOT_COUNT; ++number) co_await Co_VoicePlay(Spots(number));
    co_await WaitForSeconds(END_PAUSE_SECONDS);
    _isHarmonyPlaying = false;
}

Routine SavannahCamp::Co_StartHarmony() {
    co_await Camp::Co_StartHarmony();
    co_await Co_VoicePlay(Spots(1, 2));
    // Starts once the longer voice of spots 1 and 2 has ended.
    co_await Co_VoicePlay(Spots(3, 4, 5));
    co_await WaitForSeconds(END_PAUSE_SECONDS);
    _isHarmonyPlaying = false;
}

Routine SnowCamp::Co_StartHarmony() {
    co_await Camp::Co_StartHarmony();
    std::vector<Spot*> order = Spots(1, 2, 3, 4, 5);
    // Empty spots are shuffled too, but their turns take no time.
    Shuffle(order);
    for (Spot* spot : order) co_await Co_VoicePlay(std::vector<Spot*>(1, spot));
    co_await WaitForSeconds(END_PAUSE_SECONDS);
    _isHarmonyPlaying = false;
}

void CampPlayBadge::OnPointerDown() {
    if (Camp* camp = _camp.Get()) camp->StartHarmony();
}

}  // namespace mc
