#include "world/animal_prefab_controller.h"

#include <exception>
#include <stdexcept>

#include "core/animal_manager.h"
#include "platform/files/resources.h"
#include "platform/render/camera.h"
#include "platform/runtime/log.h"

namespace mc {

void AnimalPrefabController::Init() {
    _animalPosDict.clear();
    int key = FIRST_SLOT_KEY;
    for (AnimalPos* pos : _animalPosList) _animalPosDict.Add(key++, pos);
    _spawnedAnimalPrefabDict.clear();
    _adoptSubscription = AnimalManager::Instance().OnAdoptAnimal.Subscribe(
        [this](Animal& animal) { SpawnAnimalPrefab(animal); });
}

void AnimalPrefabController::SpawnAnimalPrefab(Animal& animal) {
    try {
        const AnimalData& data = animal.AnimalData();
        Log::Info("生成怪物预制体1:" + data.PrefabPath);
        if (!Resources::HasPrefab(data.PrefabPath)) {
            throw std::runtime_error("no figure template at " + data.PrefabPath);
        }
        Log::Info(Fmt("生成怪物预制体2:{0}", data.PrefabPath));
        AnimalPos* const* slot = _animalPosDict.Find(data.ID);
        if (slot == nullptr || *slot == nullptr) {
            throw std::runtime_error(Fmt("no placement slot for animal {0}", data.ID));
        }
        Log::Info(Fmt("生成怪物预制体3:{0},{1}", data.ID, _animalPosDict.size()));
        Log::Info(Fmt("生成怪物预制体3:{0}", (*slot)->Owner()->Name()));
        GameObject* figure = Resources::Instantiate(data.PrefabPath, (*slot)->Owner());
        if (figure == nullptr) throw std::runtime_error("the figure could not be created");
        figure->SetActive(true);
        Log::Info("生成怪物预制体4");
        // Step 5, AnimalPrefab.Init(animal) on the copy, comes with the figure component.
        _spawnedAnimalPrefabDict.Set(data.ID, figure);
        Log::Info("生成怪物预制体6");
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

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

GameObject* AnimalPrefabController::GetAnimalPrefab(int animalId) const {
    GameObject* const* figure = _spawnedAnimalPrefabDict.Find(animalId);
    if (figure == nullptr) {
        Log::Info(Fmt("동물 프리팹을 찾을 수 없습니다 : {0}", animalId));
        return nullptr;
    }
    return *figure;
}

AnimalPos* AnimalPrefabController::GetAnimalPos(int animalId) const {
    AnimalPos* const* slot = _animalPosDict.Find(animalId);
    if (slot == nullptr) {
        Log::Info(Fmt("동물 스폰 위치를 찾을 수 없습니다 : {0}", animalId));
        return nullptr;
    }
    return *slot;
}

}  // namespace mc
