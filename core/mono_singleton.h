#pragma once
// The single-instance base of the game's scene managers. T is the deriving class:
//
//   class SoundManager : public MonoSingleton<SoundManager> { ... };
//   SoundManager::Instance()->PlaySFX(SFXType::SFX_Buy);
//
// Awake logs "<T>[<instance id>] Awake". When `global` is true (the default) the
// component registers itself as T's instance and survives scene loads; a later
// duplicate destroys its own object at once and does not call OnStart. With
// `global` false nothing is registered and the first Instance() read finds the
// object in the loaded scenes. A stored instance whose object has been destroyed
// counts as absent, so after a scene load Instance() finds the new scene's object.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/runtime/log.h"
#include "platform/runtime/object.h"

namespace mc {

template <class T>
class MonoSingleton : public Component {
  public:
    // Set by the scene builder before the object wakes.
    bool global = true;

    // The registered or found instance; nullptr when none lives. Never creates one.
    static T* Instance() {
        if (!IsLive(_instance.Get())) _instance = FindObjectOfType<T>();
        return _instance.Get();
    }

    // Set once any object of type T has been destroyed; kept for the scene's own use.
    static bool ApplicationIsQuitting() { return applicationIsQuitting; }

    void Awake() override { AwakeSingleton(); }
    void OnDestroy() override { applicationIsQuitting = true; }

  protected:
    // Called at the end of a successful registration; empty here.
    virtual void OnStart() {}

    // The single-instance registration. False when this component was a duplicate and
    // has asked for its object's destruction; the caller must then do nothing more.
    bool AwakeSingleton() {
        Log::Warning(Fmt("{0}[{1}] Awake", TypeName(), InstanceId()));
        if (global) {
            T* stored = _instance.Get();
            if (IsLive(stored) && stored != static_cast<T*>(this)) {
                GameObject::Destroy(Owner());
                return false;
            }
            GameObject::DontDestroyOnLoad(Owner());
            _instance = static_cast<T*>(this);
        }
        OnStart();
        return true;
    }

    // T's class name without its namespace ("GameManager").
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

  private:
    static bool IsLive(const T* t) {
        return t != nullptr && t->Owner() != nullptr && !t->Owner()->IsDestroyed();
    }

    static inline Weak<T> _instance;
    static inline bool applicationIsQuitting = false;
};

}  // namespace mc
