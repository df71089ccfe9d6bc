#pragma once
// Dragging a figure to a new place. The player presses on an adopted animal's figure (its
// placement slot catches the press), keeps the finger or the left mouse button down and
// moves: the slot, with the figure standing in it, follows the pointer and is drawn above
// everything (order 1000). Letting go drops it where the ground allows:
//   - over raised ground ("UpperGround": the plateau's top, the open island and cave) it
//     rests at order 1, even where forbidden ground lies beneath;
//   - over forbidden background ("BGCollider": sky, water, rocks, cliffs) the drop is
//     refused with the toast "TOAST_NOTPLACE"; the figure stays held at order 1000 where
//     it was let go, and the next touch anywhere brings it back under the pointer;
//   - anywhere else (plain meadow, or no collider at all) it rests at order 0.
// Leaving the window while still holding puts the slot back where it was picked, with its
// earlier resting order. Every finished drop plays the drop sound and saves the game
// (light-weight: the save file only, which records every slot's position and order).
//
// A held left mouse button is the touch (Input::TouchCount), so a mouse drags exactly like
// a finger. While a refused figure waits for a new touch the drop is retried each frame,
// but its toast is shown once per refusal, not once per frame.
//
// One per game scene (scene-bound single instance). Every frame (Update) it moves, drops
// or returns the held slot; the frame of the press that picked a slot does neither.
#include <cstdint>

#include "core/mono_singleton.h"
#include "platform/runtime/event.h"
#include "platform/runtime/math.h"

namespace mc {

class AnimalPos;

class AnimalPickController : public MonoSingleton<AnimalPickController> {
  public:
    static constexpr const char* LAYER_BG_COLLIDER = "BGCollider";
    static constexpr const char* LAYER_UPPER_GROUND = "UpperGround";

    // A press on a slot: picks it up unless one is held already or no figure stands in it.
    void OnPickAnimalSpawnPos(AnimalPos* animalPos);

    // Drops at the pointer if the ground allows it (see above).
    void TryDropAtCursor();
    // The pointer is over forbidden background and not over raised ground.
    bool IsMouseOverBGCollider() const;
    // The pointer is over raised ground.
    bool IsMouseOverUpperGround() const;
    // Puts the held slot back where it was picked and drops it.
    void ReturnToStartAndDrop();
    // Ends the hold: resting order again, drop sound, OnPickEndAnimalSpawnPos, light save.
    void DropCurrent();

    AnimalPos* PickedAnimalPos() const { return _pickedAnimalPos.Get(); }
    bool IsHolding() const { return PickedAnimalPos() != nullptr; }

    Event<> OnPickStartAnimalSpawnPos;
    Event<> OnPickEndAnimalSpawnPos;

    void Update() override;

  private:
    // Every collider under the pointer, through the main camera, on any layer.
    void GroundUnderPointer(bool& overBG, bool& overUpper) const;

    Weak<AnimalPos> _pickedAnimalPos;
    Vector3 _pickedStartWorldPos{0.f, 0.f, 0.f};
    std::int64_t _justPickedFrame = -1;
    // The held slot was refused and its toast shown; cleared by the next touch.
    bool _isRefused = false;
};

}  // namespace mc
