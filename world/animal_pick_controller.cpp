#include "world/animal_pick_controller.h"

#include "core/game_hooks.h"
#include "core/locale_helper.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "world/animal_pos.h"

namespace mc {

namespace {

void PlaySound(SFXType type) {
    GameHooks::CallPlaySFX(type);
}

// Where the finger is, or the mouse while its button is held (the touch), or where the
// pointer was left.
Vector2 PointerPosition() {
    if (Input::TouchCount() > 0) return Input::GetTouch(0).Position;
    return Input::MousePosition();
}

}  // namespace

void AnimalPickController::OnPickAnimalSpawnPos(AnimalPos* animalPos) {
    if (IsHolding() || animalPos == nullptr || !animalPos->IsPickable()) return;
    _pickedAnimalPos = animalPos;
    _pickedStartWorldPos = animalPos->Owner()->Position();
    _isRefused = false;
    animalPos->SetPickState();
    _justPickedFrame = Time::FrameCount();
    PlaySound(SFXType::SFX_BTNCommon_Up);
    OnPickStartAnimalSpawnPos.Raise();
    Log::Info("OnPickAnimalSpawnPos: " + animalPos->Owner()->Name());
}

void AnimalPickController::Update() {
    AnimalPos* held = PickedAnimalPos();
    if (held == nullptr) return;
    // The press that picked the slot is still down in this frame: never read it as a drop.
    if (Time::FrameCount() == _justPickedFrame) return;
    if (Input::TouchCount() == 0) {
        // A refused figure waits where it was let go until a new touch. Trying again at the
        // pointer would change nothing on a touch screen (the finger left from the same spot),
        // but a mouse moves without touching, and a drop there would leave the figure
        // standing on the forbidden ground it was refused on.
        if (!_isRefused) TryDropAtCursor();
        return;
    }
    _isRefused = false;
    const Vector2 p = PointerPosition();
    if (p.x < 0.f || p.y < 0.f || p.x > float(Screen::Width()) || p.y > float(Screen::Height())) {
        ReturnToStartAndDrop();
        return;
    }
    Camera* cam = Camera::Main();
    if (cam == nullptr) return;
    const Vector3 world = cam->ScreenToWorldPoint(p);
    held->Owner()->SetPosition({world.x, world.y, 0.f});
}

void AnimalPickController::GroundUnderPointer(bool& overBG, bool& overUpper) const {
    overBG = false;
    overUpper = false;
    const int bgLayer = Layers::NameToLayer(LAYER_BG_COLLIDER);
    const int upperLayer = Layers::NameToLayer(LAYER_UPPER_GROUND);
    for (Collider2D* hit : Physics2D::ScreenPointAll(PointerPosition())) {
        const int layer = hit->Owner()->Layer();
        if (layer == bgLayer) overBG = true;
        if (layer == upperLayer) overUpper = true;
    }
}

bool AnimalPickController::IsMouseOverUpperGround() const {
    bool overBG = false, overUpper = false;
    GroundUnderPointer(overBG, overUpper);
    return overUpper;
}

bool AnimalPickController::IsMouseOverBGCollider() const {
    bool overBG = false, overUpper = false;
    GroundUnderPointer(overBG, overUpper);
    return overBG && !overUpper;
}

void AnimalPickController::TryDropAtCursor() {
    AnimalPos* held = PickedAnimalPos();
    if (held == nullptr) return;
    bool overBG = false, overUpper = false;
    GroundUnderPointer(overBG, overUpper);
    if (overBG && !overUpper) {
        // Refused: the figure stays held at order 1000 where it was let go. One toast per
        // refusal.
        if (!_isRefused) GameHooks::CallShowToast(LocaleHelper::Get("TOAST_NOTPLACE"));
        _isRefused = true;
        return;
    }
    if (overUpper) {
        held->SetPlaceUpperGround();
    } else {
        held->SetPlaceLowerGround();
    }
    DropCurrent();
}

void AnimalPickController::ReturnToStartAndDrop() {
    AnimalPos* held = PickedAnimalPos();
    if (held == nullptr) return;
    held->Owner()->SetPosition(_pickedStartWorldPos);
    DropCurrent();
}

void AnimalPickController::DropCurrent() {
    AnimalPos* held = PickedAnimalPos();
    if (held == nullptr) return;
    held->SetUnpickState();
    _pickedAnimalPos.Reset();
    _isRefused = false;
    PlaySound(SFXType::SFX_BTNCommon_Down);
    OnPickEndAnimalSpawnPos.Raise();
    GameHooks::CallSaveGame(true);
}

}  // namespace mc
