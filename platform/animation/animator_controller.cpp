/*
 * Builds the data an animator plays: lists of parameters, states and transitions, filled by the
 * Add calls and then looked up by name. Transitions hold plain state names that are not checked
 * here, so a transition may be added before the states it joins. The Add calls return references,
 * so further settings can be chained.
 */
#include "platform/animation/animator_controller.h"

namespace mc {

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    _parameters.push_back({std::move(name), AnimatorParameterType::Float, defaultValue, false});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    _parameters.push_back({std::move(name), AnimatorParameterType::Bool, 0.f, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    _parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0.f, false});
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string name,
                                            std::shared_ptr<const AnimationClip> clip) {
    _states.push_back(AnimatorState{std::move(name), std::move(clip), 1.f, {}});
    return _states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.From = std::move(from);
    t.To = std::move(to);
    _transitions.push_back(std::move(t));
    return _transitions.back();
}

// The name is resolved at once: add the state first, since an unknown name leaves the earlier
// default in place.
void AnimatorController::SetDefaultState(std::string_view name) {
    if (int i = FindState(name); i >= 0) _defaultState = i;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].Name == name) return int(i);
    return -1;
}

// With two parameters of one name, the first added is found.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].Name == name) return int(i);
    return -1;
}

}  // namespace mc
