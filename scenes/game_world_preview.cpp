// The scene "world": the meadow alone, to look at its layout. Every camp is shown, both
// areas are closed, and each slot shows the picture of the animal that will stand there.
#include <string>

#include "core/animal_data.h"
#include "platform/files/resources.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "scenes/game_world.h"
#include "world/animal_pos.h"
#include "world/camera_controller.h"
#include "world/player.h"

namespace mc {

namespace {

// "Prefabs/Animals/Chick" -> "Sprites/Animals/Chick".
std::string PicturePathOf(const AnimalData& row) {
    const std::string& p = row.PrefabPath;
    const auto slash = p.find_last_of('/');
    return "Sprites/Animals/" + (slash == std::string::npos ? p : p.substr(slash + 1));
}

void BuildPreview() {
    GameWorldRefs world;
    BuildGameWorld(world);
    world.CameraController->Init(world.Player);
    world.CameraController->FocusOnPlayer();

    std::string error;
    const auto text = Resources::LoadText("Data/Animal/AnimalData");
    const auto catalogue = text ? AnimalDataSO::FromJson(*text, &error) : std::nullopt;
    if (!catalogue) {
        Log::Warning("World preview: no catalogue, the slots stay empty");
        return;
    }
    for (std::size_t i = 0; i < world.AnimalPosList.size() && i < catalogue->AnimalDataList.size();
         ++i) {
        GameObject* slot = world.AnimalPosList[i]->Owner();
        GameObject* figure = GameObject::Create("Figure", slot);
        auto* r = figure->AddComponent<SpriteRenderer>();
        r->SetSprite(
            Sprites::Load(PicturePathOf(catalogue->AnimalDataList[i]), Pivots::BOTTOM_CENTER));
    }
}

}  // namespace

void RegisterWorldPreviewScene() {
    SceneManager::Register(WORLD_PREVIEW_SCENE_INDEX, "world", BuildPreview);
}

}  // namespace mc
