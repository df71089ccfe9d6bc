#pragma once
// The figure templates: one per catalogue row, registered at the row's PrefabPath, drawn
// from the animal's art (assets/Sprites/Animals/<Kind>.svg and <Kind>_Sing.svg).
//
// A figure, as SpawnAnimalPrefab copies it under its slot:
//
//   <Kind>            layer "Animal": AnimalPrefab, Animator (figure controller),
//   │                 AudioSourceComponent on the effects group
//   ├─ Shadow         the soft marker on the ground
//   ├─ Body           the animal's picture (bottom-centre pivot), what the "voice" state
//   │                 squashes and stretches and shows with its mouth open
//   ├─ FocusPivot     halfway up the figure: what the camera looks at
//   └─ Label          a world canvas above the head: AnimalCanvas, Animator (label controller)
//      ├─ Name        the animal's name, outlined so it reads over the meadow
//      └─ IncomeRow   where the pop-up rises (a camp lifts it over its names)
//         └─ Income   "+income", hidden until "ShowIncome" pops it up
//
// Figure controller: "Idle" (a slow breath, looping) and "Voice" (1 s at speed 1, the state's
// speed multiplied by the float "voiceSpeed"), entered from any state by the trigger "voice"
// (again while it plays: the song starts over) and left at its end. Label controller:
// "Hidden" and "Show" (the pop-up, 1.4 s), entered by the trigger "ShowIncome".
#include <memory>
#include <string>

namespace mc {

class AnimatorController;
class GameObject;

// Registers every row's template from the catalogue asset "Data/Animal/AnimalData"; a
// catalogue that cannot be read registers nothing (warning). Safe to call again.
void RegisterAnimalPrefabs();

// Builds one figure of the kind whose pictures are at `spritePath` (for example
// "Sprites/Animals/Chick") under `parent`; what the registered templates build.
GameObject* BuildAnimalFigure(GameObject* parent, const std::string& spritePath);

// "Prefabs/Animals/Chick" → "Sprites/Animals/Chick".
std::string FigureSpritePathOf(const std::string& prefabPath);

// The controllers, shared by every figure of a kind (the figure's) or by all (the label's).
std::shared_ptr<const AnimatorController> MakeFigureAnimatorController(
    const std::string& spritePath);
std::shared_ptr<const AnimatorController> MakeAnimalLabelAnimatorController();

}  // namespace mc
