#pragma once
// The placement slots by animal ID, and the figures standing in them.
//
// A slot's key is 10001 plus its index in the slot list, so the catalogue's IDs run in the
// order of the slots. Init builds that map (it never changes afterwards) and subscribes the
// spawning of a figure to the adoption event; the loader spawns the figure of every adopted
// animal after putting its slot back. A figure is created from its template (the
// catalogue's PrefabPath) as a child of its slot and is never removed while the scene lives.
//
// The controller also offers the group operations over all figures (the costume voice,
// mute) and places the preview camera that draws the adoption screen's picture of the
// animal: PreviewCameraFocus_ToAnimalSpawnPos puts it in front of the animal's slot; the
// screen lets it draw into PreviewTexture() while it shows (UIImage::Sprite =
// PreviewTexture()->Sprite()) and EndPreview stops it drawing.
#include <memory>
#include <vector>

#include "core/animal.h"
#include "core/ordered_dict.h"
#include "platform/audio/audio_clip.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "world/animal_pos.h"

namespace mc {

class AnimalPrefab;
class Camera;
class RenderTexture;

class AnimalPrefabController : public Component {
  public:
    static constexpr int FIRST_SLOT_KEY = 10001;
    // Where the preview camera stands relative to the slot: one unit toward the viewer, and
    // up by half a figure, so the figure standing on the slot fills the picture instead of
    // its lower half.
    static constexpr Vector3 PREVIEW_CAMERA_OFFSET{0.f, 0.6f, -1.f};

    // ---- scene settings ----
    // Every slot, in the fixed order that gives each its animal ID.
    void SetAnimalPosList(std::vector<AnimalPos*> animalPosList) {
        _animalPosList = std::move(animalPosList);
    }
    // The camera that draws the adoption screen's preview (it has a target texture).
    void SetPreviewCamera(Camera* previewCamera);

    // Builds the slot map and subscribes SpawnAnimalPrefab to OnAdoptAnimal.
    void Init();
    // Creates the animal's figure from its template (AnimalData.PrefabPath) as a child of its
    // slot, calls AnimalPrefab::Init(animal) on it, and registers it; the figure's name label
    // takes the slot's resting order. Logs "生成怪物预制体1:" … "生成怪物预制体6"; any failure
    // (no template, no slot, a template without a figure) is logged as an error and ends the
    // operation, nothing rolled back. An animal that already has its figure gets no second one.
    void SpawnAnimalPrefab(Animal& animal);

    // Puts the preview camera at the animal's slot plus PREVIEW_CAMERA_OFFSET; without a slot
    // the error "동물 스폰 위치를 찾을 수 없습니다 : {0}" and the camera stays.
    void PreviewCameraFocus_ToAnimalSpawnPos(const Animal& animal);
    // The preview camera stops drawing (the adoption screen closed).
    void EndPreview();
    Camera* PreviewCamera() const { return _previewCamera.Get(); }
    // The picture the preview camera draws into; null without a preview camera.
    std::shared_ptr<RenderTexture> PreviewTexture() const;

    // Mute / unmute every figure's voice source (the argument selects nothing).
    void SetMute_AllAnimalPrefabs(const Animal* animal = nullptr);
    void SetUnmute_AllAnimalPrefabs(const Animal* animal = nullptr);

    // The figure, or nullptr with the information log "동물 프리팹을 찾을 수 없습니다 : {0}".
    AnimalPrefab* GetAnimalPrefab(int animalId) const;
    // The slot, or nullptr with the information log "동물 스폰 위치를 찾을 수 없습니다 : {0}".
    AnimalPos* GetAnimalPos(int animalId) const;
    // The slot map itself (not a copy), in slot order.
    const OrderedDict<int, AnimalPos*>& GetAnimalPosDict() const { return _animalPosDict; }
    // A new list of every figure, in the order they were spawned.
    std::vector<AnimalPrefab*> GetSpawnedAnimalPrefabList() const;
    // The figure map itself, for walks every frame that must not allocate.
    const OrderedDict<int, Weak<AnimalPrefab>>& GetSpawnedAnimalPrefabDict() const {
        return _spawnedAnimalPrefabDict;
    }

    // Every collected animal's figure speaks with `voiceClip`; with none the error
    // "코스튬 울음소리 클립이 없습니다" and nothing changes.
    void SetAllCostumeVoice(const AudioClipPtr& voiceClip);
    // Takes the costume voice off every figure.
    void ResetAllCostumeVoice();

  private:
    std::vector<AnimalPos*> _animalPosList;
    Weak<Camera> _previewCamera;
    OrderedDict<int, AnimalPos*> _animalPosDict;
    OrderedDict<int, Weak<AnimalPrefab>> _spawnedAnimalPrefabDict;
    Subscription _adoptSubscription;
};

}  // namespace mc
