/*
 * Builds the player's animation state machine on the first call and hands the same read-only
 * instance to every later caller. Two looping clips carry only timed events, and one bool
 * parameter moves between their states in both directions.
 */
#include "world/player_animator.h"

#include "platform/animation/animation_clip.h"
#include "world/player.h"

namespace mc {

std::shared_ptr<const AnimatorController> MakePlayerAnimatorController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        // Standing: a slow breath of three frames. Walking: six frames, two steps.
        auto idle = std::make_shared<AnimationClip>("Player_Idle", 1.5f, true);
        // Events fall at 0, 0.5 and 1.0 s, so the last frame also holds 0.5 s before the 1.5 s
        // loop restarts.
        for (int i = 0; i < Player::IDLE_FRAMES; ++i) idle->AddEvent(0.5f * float(i), "IdleNext");
        auto run = std::make_shared<AnimationClip>("Player_Run", 0.6f, true);
        for (int i = 0; i < Player::RUN_FRAMES; ++i) run->AddEvent(0.1f * float(i), "RunNext");
        // The steps are 0.3 s apart, half of the 0.6 s cycle, so footfalls stay even across the
        // loop.
        run->AddEvent(0.05f, "PlayStepSound").AddEvent(0.35f, "PlayStepSound");

        auto c = std::make_shared<AnimatorController>();
        c->AddBool("isRun").AddFloat("runSpeed", 1.f);
        c->AddState("Idle", idle);
        c->AddState("Run", run).SpeedParameter = "runSpeed";
        c->AddTransition("Idle", "Run").When(AnimatorCondition::IsSet("isRun"));
        c->AddTransition("Run", "Idle").When(AnimatorCondition::IsNotSet("isRun"));
        return c;
    }();
    return controller;
}

}  // namespace mc
