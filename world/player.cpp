/*
 * Turns the input axes into movement, facing and sprite frames for the character. Update writes
 * the direction to _input and FixedUpdate turns it into velocity, so the two share that field and
 * may run at different rates. The frame counters advance separately, through the animation events
 * bound in Start.
 */
#include "world/player.h"

#include "core/sound_types.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/log.h"
#include "voice/sound_manager.h"

namespace mc {

void Player::Start() {
    if (animator) {
        animator->BindEvent("IdleNext", [this] { IdleNext(); });
        animator->BindEvent("RunNext", [this] { RunNext(); });
        animator->BindEvent("PlayStepSound", [this] { PlayStepSound(); });
    }
}

void Player::Update() {
    if (_isMoveLock) {
        // Clearing the direction is what stops the body: FixedUpdate keeps applying _input, so an
        // old value would let a locked character walk on.
        _input = Vector2::Zero();
        if (animator) animator->SetBool("isRun", false);
        return;
    }
    const float h = Input::GetAxisRaw("Horizontal");
    const float v = Input::GetAxisRaw("Vertical");
    const float length = Vector2(h, v).Magnitude();
    // Dividing by the length keeps diagonals at normal speed: axes (1, 1) have length 1.414 and
    // become about (0.707, 0.707). The dead length also prevents a division by zero when the axes
    // are released.
    _input = length > INPUT_DEAD_LENGTH ? Vector2(h / length, v / length) : Vector2::Zero();
    if (animator) animator->SetBool("isRun", _input.x * _input.x + _input.y * _input.y > 0.f);

    if (h > 0.f) {
        isFacingRight = true;
        if (spriteRenderer) spriteRenderer->SetFlipX(true);
    } else if (h < 0.f) {
        isFacingRight = false;
        if (spriteRenderer) spriteRenderer->SetFlipX(false);
    } else if (spriteRenderer) {
        // With no horizontal input, as when walking straight up, the last facing is kept.
        spriteRenderer->SetFlipX(isFacingRight);
    }
}

void Player::FixedUpdate() {
    // Runs locked or not: a locked character has no direction after its next frame.
    if (rb) rb->SetVelocity(_input * moveSpeed);
}

void Player::PlayStepSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SFXType::SFX_PlayerStep);
}

// The counter moves before the frame is shown. As this resets currentRun to 0, the first running
// frame after standing is label "1", and "0" comes after "5".
void Player::IdleNext() {
    currentIdle = (currentIdle + 1) % IDLE_FRAMES;
    currentRun = 0;
    if (_spriteResolver) _spriteResolver->SetCategoryAndLabel("Idle", Fmt("{0}", currentIdle));
}

void Player::RunNext() {
    currentIdle = 0;
    currentRun = (currentRun + 1) % RUN_FRAMES;
    if (_spriteResolver) _spriteResolver->SetCategoryAndLabel("Run", Fmt("{0}", currentRun));
}

void Player::ChangeCostume(SpriteLibraryAssetRef spriteLibraryAsset) {
    if (!_spriteLibrary) return;
    // The new set has to be in place before the refresh, which looks up the current frame in it.
    _spriteLibrary->SetSpriteLibraryAsset(std::move(spriteLibraryAsset));
    _spriteLibrary->RefreshResolvers();
}

}  // namespace mc
