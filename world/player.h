#pragma once
// The player character that the user walks around the world.
//
// Every frame it reads the raw axes "Horizontal" and "Vertical", turns them into a direction
// of length 1 or zero (any deflection gives full speed; diagonals are as fast as straight
// lines), sets the animator's "isRun" and mirrors the sprite toward the travel direction
// (the unmirrored sprites face left). Every physics step it gives its body moveSpeed times
// that direction. The standing and running frame cycles and the footsteps are advanced by
// the character's animation clips, whose events call IdleNext, RunNext and PlayStepSound.
// A costume swaps the whole sprite set; every set holds the categories "Idle" (labels
// "0".."2") and "Run" ("0".."5"). Camps notice the character by its layer "Player".
//
// Scene set-up: the builder sets moveSpeed and the references below before the object
// wakes; Start binds the animation events to this character.
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_resolver.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class Animator;
class Rigidbody2D;
class SpriteRenderer;

class Player : public Component {
  public:
    static constexpr int IDLE_FRAMES = 3;
    static constexpr int RUN_FRAMES = 6;
    // Below this length the axes count as released.
    static constexpr float INPUT_DEAD_LENGTH = 0.00001f;

    // ---- scene settings ----
    float moveSpeed = 5.f;
    SpriteRenderer* spriteRenderer = nullptr;
    Rigidbody2D* rb = nullptr;
    Animator* animator = nullptr;
    void SetSpriteLibrary(SpriteLibrary* library) { _spriteLibrary = library; }
    void SetSpriteResolver(SpriteResolver* resolver) { _spriteResolver = resolver; }

    // ---- state ----
    bool isFacingRight = false;
    int currentIdle = 0;  // standing frame shown, 0..2
    int currentRun = 0;   // running frame shown, 0..5

    // While locked the character stands still; facing does not change.
    void MoveLock() { _isMoveLock = true; }
    void MoveLock(const Animal& /*animal*/) { _isMoveLock = true; }
    void MoveUnlock() { _isMoveLock = false; }
    void MoveUnlock(const Animal& /*animal*/) { _isMoveLock = false; }
    bool IsMoveLocked() const { return _isMoveLock; }

    // Called by the animation clips' events.
    void PlayStepSound();
    void IdleNext();  // next standing frame; the running cycle starts over
    void RunNext();   // next running frame; the standing cycle starts over

    // Swaps the sprite set and shows the current category and label from the new one at once.
    void ChangeCostume(SpriteLibraryAssetRef spriteLibraryAsset);

    Vector2 InputDirection() const { return _input; }
    SpriteLibrary* GetSpriteLibrary() const { return _spriteLibrary; }
    SpriteResolver* GetSpriteResolver() const { return _spriteResolver; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    SpriteLibrary* _spriteLibrary = nullptr;
    SpriteResolver* _spriteResolver = nullptr;
    bool _isMoveLock = false;
    Vector2 _input{};
};

}  // namespace mc
