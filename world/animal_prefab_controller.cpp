/*
 * Keeps two maps keyed by animal ID, one of placement slots and one of spawned figures, and serves
 * lookups and group operations from them. Init needs the slot list to be set beforehand, because
 * it builds the slot map from that list and then subscribes spawning to the adoption event.
 * SpawnAnimalPrefab joins the two maps: it finds the slot, creates the figure under it and
 * registers the figure. Figures are held weakly, so a lookup also has to test whether the figure
 * still exists.
 */
#include "world/animal_prefab_controller.h"

#include <exception>
#include <stdexcept>

#include "core/animal_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/files/resources.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/runtime/log.h"
#include "voice/animal_prefab.h"

namespace mc {

// Keys follow the position in the list: the first slot gets 10001, the twentieth 10020. A null
// entry still uses up its key, so the slots after it keep their IDs.
void AnimalPrefabController::Init() {
    _animalPosDict.clear();
    int key = FIRST_SLOT_KEY;
    for (AnimalPos* pos : _animalPosList) _animalPosDict.Add(key++, pos);
    _spawnedAnimalPrefabDict.clear();
    _adoptSubscription = AnimalManager::Instance().OnAdoptAnimal.Subscribe(
        [this](Animal& animal) { SpawnAnimalPrefab(animal); });
}

// Each failed check throws to the one catch below, so a failure is logged here and does not reach
// whoever raised the adoption event. Template, slot and duplicate are checked before anything is
// created, so those failures leave the scene unchanged.
void AnimalPrefabController::SpawnAnimalPrefab(Animal& animal) {
    try {
        const AnimalData& data = animal.AnimalData();
        Log::Info("生成怪物预制体1:" + data.PrefabPath);
        if (!Resources::HasPrefab(data.PrefabPath)) {
            throw std::runtime_error("no figure template at " + data.PrefabPath);
        }
        Log::Info(Fmt("生成怪物预制体2:{0}", data.PrefabPath));
        AnimalPos* const* found = _animalPosDict.Find(data.ID);
        // Find gives null for an unknown ID, while a null list entry gives a pointer to null; both
        // mean there is no slot.
        if (found == nullptr || *found == nullptr) {
            throw std::runtime_error(Fmt("no placement slot for animal {0}", data.ID));
        }
        AnimalPos* slot = *found;
        Log::Info(Fmt("生成怪物预制体3:{0},{1}", data.ID, _animalPosDict.size()));
        Log::Info(Fmt("生成怪物预制体3:{0}", slot->Owner()->Name()));
        // A second figure for one animal would earn and sing twice over.
        if (const Weak<AnimalPrefab>* existing = _spawnedAnimalPrefabDict.Find(data.ID);
            existing != nullptr && existing->Get() != nullptr) {
            // An entry whose figure is gone does not lead here: its weak reference gives null, and
            // the animal can be spawned again.
            throw std::runtime_error(Fmt("animal {0} already has its figure", data.ID));
        }
        GameObject* copy = Resources::Instantiate(data.PrefabPath, slot->Owner());
        if (copy == nullptr) throw std::runtime_error("the figure could not be created");
        copy->SetActive(true);
        Log::Info("生成怪物预制体4");
        AnimalPrefab* figure = copy->GetComponent<AnimalPrefab>();
        if (figure == nullptr) {
            throw std::runtime_error("the template at " + data.PrefabPath + " is no animal figure");
        }
        // Init comes before the registration, so if it throws, neither the map nor the slot refers
        // to a figure that was not fully set up.
        figure->Init(animal);
        Log::Info("生成怪物预制体5");
        _spawnedAnimalPrefabDict.Set(data.ID, figure);
        slot->SetCurrentAnimalPrefab(figure);
        // A slot restored onto the upper ground before its figure existed: the label joins
        // the slot's order now.
        figure->SetNameCanvasSortingOrder(slot->GetCurrentSortingOrder());
        Log::Info("生成怪物预制体6");
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void AnimalPrefabController::SetPreviewCamera(Camera* previewCamera) {
    _previewCamera = previewCamera;
}

// A slot at (2, 3, 0) puts the camera at (2, 3.6, -1). The slot is looked up first, so a missing
// slot is logged even when there is no camera; a missing camera ends the call silently.
void AnimalPrefabController::PreviewCameraFocus_ToAnimalSpawnPos(const Animal& animal) {
    const int id = animal.AnimalData().ID;
    AnimalPos* const* slot = _animalPosDict.Find(id);
    if (slot == nullptr || *slot == nullptr) {
        Log::Error(Fmt("동물 스폰 위치를 찾을 수 없습니다 : {0}", id));
        return;
    }
    Camera* camera = _previewCamera.Get();
    if (camera == nullptr) return;
    camera->Owner()->SetPosition((*slot)->Owner()->Position() + PREVIEW_CAMERA_OFFSET);
}

void AnimalPrefabController::EndPreview() {
    if (Camera* camera = _previewCamera.Get()) camera->SetEnabled(false);
}

std::shared_ptr<RenderTexture> AnimalPrefabController::PreviewTexture() const {
    Camera* camera = _previewCamera.Get();
    return camera ? camera->TargetTexture() : nullptr;
}

void AnimalPrefabController::SetMute_AllAnimalPrefabs(const Animal* /*animal*/) {
    for (AnimalPrefab* figure : GetSpawnedAnimalPrefabList()) figure->ChangeMuteState(true);
}

void AnimalPrefabController::SetUnmute_AllAnimalPrefabs(const Animal* /*animal*/) {
    for (AnimalPrefab* figure : GetSpawnedAnimalPrefabList()) figure->ChangeMuteState(false);
}

// An animal that was never spawned and one whose figure is gone get the same answer.
AnimalPrefab* AnimalPrefabController::GetAnimalPrefab(int animalId) const {
    const Weak<AnimalPrefab>* figure = _spawnedAnimalPrefabDict.Find(animalId);
    if (figure == nullptr || figure->Get() == nullptr) {
        Log::Info(Fmt("동물 프리팹을 찾을 수 없습니다 : {0}", animalId));
        return nullptr;
    }
    return figure->Get();
}

// A null entry in the slot map is returned as null without a log, so callers must test the result
// either way.
AnimalPos* AnimalPrefabController::GetAnimalPos(int animalId) const {
    AnimalPos* const* slot = _animalPosDict.Find(animalId);
    if (slot == nullptr) {
        Log::Info(Fmt("동물 스폰 위치를 찾을 수 없습니다 : {0}", animalId));
        return nullptr;
    }
    return *slot;
}

// The result is a snapshot without null entries, so callers can use each pointer directly while
// they walk it.
std::vector<AnimalPrefab*> AnimalPrefabController::GetSpawnedAnimalPrefabList() const {
    std::vector<AnimalPrefab*> out;
    for (const auto& [id, figure] : _spawnedAnimalPrefabDict)
        if (AnimalPrefab* f = figure.Get()) out.push_back(f);
    return out;
}

void AnimalPrefabController::SetAllCostumeVoice(const AudioClipPtr& voiceClip) {
    if (!voiceClip) {
        Log::Error("코스튬 울음소리 클립이 없습니다");
        return;
    }
    for (AnimalPrefab* figure : GetSpawnedAnimalPrefabList()) {
        // Figures without an animal, or whose animal is not collected, keep the voice they have.
        if (figure->Animal() && figure->Animal()->IsCollected()) figure->SetCostumeVoice(voiceClip);
    }
}

// Unlike the setting, this has no test for collected animals; it reaches each standing figure.
void AnimalPrefabController::ResetAllCostumeVoice() {
    for (AnimalPrefab* figure : GetSpawnedAnimalPrefabList()) figure->ResetCostumeVoice();
}

}  // namespace mc
