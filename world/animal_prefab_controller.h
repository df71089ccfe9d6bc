#pragma once
// The placement slots by animal ID, and the figures standing in them. A slot's key
// is 10001 plus its index in the slot list, so the catalogue's IDs run in the order
// of the slots. Init subscribes the spawning of a figure to the adoption event.
#include <vector>

#include "core/animal.h"
#include "core/ordered_dict.h"
#include "platform/render/camera.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "world/animal_pos.h"

namespace mc {

class AnimalPrefabController : public Component {
  public:
    static constexpr int FIRST_SLOT_KEY = 10001;

    // Scene setting: every slot, in the fixed order that gives each its animal ID.
    void SetAnimalPosList(std::vector<AnimalPos*> animalPosList) {
        _animalPosList = std::move(animalPosList);
    }

    // Scene setting: the camera that draws the adoption screen's picture of the animal.
    void SetPreviewCamera(Camera* previewCamera) { _previewCamera = previewCamera; }
    Camera* PreviewCamera() const { return _previewCamera.Get(); }

    // Builds the slot map and subscribes SpawnAnimalPrefab to OnAdoptAnimal.
    void Init();
    // Creates the animal's figure from its template (AnimalData.PrefabPath) as a child
    // of its slot. Any failure is logged and ends the operation.
    void SpawnAnimalPrefab(Animal& animal);

    // Puts the preview camera in front of the animal's slot: the slot's world position plus
    // PREVIEW_CAMERA_OFFSET. No slot: the error "동물 스폰 위치를 찾을 수 없습니다 : {0}" and the
    // camera stays.
    void PreviewCameraFocus_ToAnimalSpawnPos(const Animal& animal);
    // One unit toward the viewer, and up by half a figure, so the figure standing on the slot
    // fills the picture instead of its lower half.
    static constexpr Vector3 PREVIEW_CAMERA_OFFSET{0.f, 0.6f, -1.f};

    // The figure's object, or nullptr with the information log
    // "동물 프리팹을 찾을 수 없습니다 : {0}".
    GameObject* GetAnimalPrefab(int animalId) const;
    // The slot, or nullptr with the information log "동물 스폰 위치를 찾을 수 없습니다 : {0}".
    AnimalPos* GetAnimalPos(int animalId) const;
    // The slot map itself, in slot order.
    const OrderedDict<int, AnimalPos*>& GetAnimalPosDict() const { return _animalPosDict; }

  private:
    Weak<Camera> _previewCamera;
    std::vector<AnimalPos*> _animalPosList;
    OrderedDict<int, AnimalPos*> _animalPosDict;
    OrderedDict<int, GameObject*> _spawnedAnimalPrefabDict;
    Subscription _adoptSubscription;
};

}  // namespace mc
