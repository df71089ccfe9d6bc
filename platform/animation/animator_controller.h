#pragma once
// Animator controllers: parameters, states playing clips, and transitions between them.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddFloat("voiceSpeed", 1.f).AddTrigger("voice");
//   c->AddState("Idle");                                     // the first state is the default
//   c->AddState("Voice", voiceClip).SpeedParameter = "voiceSpeed";
//   c->AddTransition(AnimatorController::ANY_STATE, "Voice")
//       .When(AnimatorCondition::IsSet("voice")).AllowSelf();
//   c->AddTransition("Voice", "Idle").AtExitTime(1.f);
//
// Transitions are instant (no blending). Each frame the animator takes at most one: the
// first whose conditions all hold, any-state transitions before those of the current
// state, each list in the order added. Taking a transition consumes the triggers it
// tested. A trigger that no transition tests stays set until one does (or until it is
// reset), so a trigger set during a clip is taken once the clip has returned.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace mc {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.f;
    bool DefaultBool = false;
};

struct AnimatorCondition {
    enum class Mode { IsSet, IsNotSet, Greater, Less };
    std::string Parameter;
    Mode Test = Mode::IsSet;
    float Threshold = 0.f;

    // A bool that is true, or a trigger that is set.
    static AnimatorCondition IsSet(std::string parameter) {
        return {std::move(parameter), Mode::IsSet, 0.f};
    }
    static AnimatorCondition IsNotSet(std::string parameter) {
        return {std::move(parameter), Mode::IsNotSet, 0.f};
    }
    static AnimatorCondition Greater(std::string parameter, float threshold) {
        return {std::move(parameter), Mode::Greater, threshold};
    }
    static AnimatorCondition Less(std::string parameter, float threshold) {
        return {std::move(parameter), Mode::Less, threshold};
    }
};

struct AnimatorState {
    std::string Name;
    std::shared_ptr<const AnimationClip> Clip;  // none: the state only waits
    float Speed = 1.f;
    // When set, the state's speed is multiplied by this float parameter.
    std::string SpeedParameter;
};

struct AnimatorTransition {
    std::string From;  // a state name, or ANY_STATE
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    // When set, the transition waits until the state's normalized time (time ÷ clip length)
    // reaches this value; a state without a clip counts as finished at once.
    std::optional<float> ExitTime;
    // Any-state transitions skip the state already playing unless this is set.
    bool CanTransitionToSelf = false;

    AnimatorTransition& When(AnimatorCondition c) {
        Conditions.push_back(std::move(c));
        return *this;
    }
    AnimatorTransition& AtExitTime(float normalizedTime) {
        ExitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& AllowSelf(bool allow = true) {
        CanTransitionToSelf = allow;
        return *this;
    }
};

class AnimatorController {
  public:
    static constexpr std::string_view ANY_STATE = "Any State";

    AnimatorController& AddFloat(std::string name, float defaultValue = 0.f);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // References stay valid while more states and transitions are added.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    void SetDefaultState(std::string_view name);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::deque<AnimatorState>& States() const { return _states; }
    const std::deque<AnimatorTransition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }
    int FindState(std::string_view name) const;  // -1 when unknown
    int FindParameter(std::string_view name) const;

  private:
    std::vector<AnimatorParameter> _parameters;
    std::deque<AnimatorState> _states;
    std::deque<AnimatorTransition> _transitions;
    int _defaultState = 0;
};

}  // namespace mc
