#include "platform/runtime/engine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/runtime/application.h"
#include "platform/runtime/detail/engine_core.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace mc {

namespace {
// The components of one looked-up type, kept as components come and go.
struct TypeList {
    detail::TypeCast Cast = nullptr;
    std::vector<detail::TypedComponent> Items;  // creation order
    unsigned Version = 0;
};

// One component of a per-frame pass, with its object beside it (a component stays on the
// object it was added to): the pass asks for both well ahead of the call, without first
// waiting for the component to say where its object is.
struct PassEntry {
    Component* Item = nullptr;
    GameObject* Owner = nullptr;
};

// Versions of the type lists: one count for all of them, never reset, so a version names
// one content of one list for the whole run.
unsigned g_lastTypeListVersion = 0;

struct EngineState {
    std::vector<std::unique_ptr<GameObject>> Roots;
    std::vector<Component*> Registry;  // creation order
    std::unordered_map<std::type_index, TypeList> Types;
    // Components that have not had their Start yet (creation order): the only ones the
    // start passes look at.
    std::vector<Component*> Unstarted;
    // The components whose class has an Update / a FixedUpdate (creation order).
    std::vector<PassEntry> Updating;
    std::vector<PassEntry> FixedUpdating;
    bool Starting = false;
    // Passes over the registry under way (the frame's hooks). While one runs, the registry
    // keeps its entries where they are and destroyed objects are kept (torn down, not yet
    // freed) until it ends, so a pass walks the registry by index without a copy of it.
    int Passes = 0;
    bool CompactPending = false;
    std::vector<std::unique_ptr<GameObject>> Graveyard;
    std::vector<Component*> PendingWake;
    std::vector<GameObject*> DestroyQueue;
    // Watched objects that moved since the last TakeMovedObjects.
    std::vector<GameObject*> Moved;
    std::vector<EngineSystem*> Systems;
    int BuildDepth = 0;
    bool Flushing = false;  // FlushDestroys is tearing objects down
    double FixedAccumulator = 0.0;
    bool Focus = true;
};

EngineState& S() {
    static EngineState state;
    return state;
}

// Takes the destroyed components out of the registry and the type lists.
void Compact() {
    auto dying = [](Component* c) { return !detail::IsLive(*c); };
    auto& reg = S().Registry;
    reg.erase(std::remove_if(reg.begin(), reg.end(), dying), reg.end());
    std::erase_if(S().Unstarted, dying);
    auto dyingEntry = [&](const PassEntry& e) { return dying(e.Item); };
    std::erase_if(S().Updating, dyingEntry);
    std::erase_if(S().FixedUpdating, dyingEntry);
    for (auto& [type, list] : S().Types) {
        if (std::erase_if(list.Items,
                          [&](const detail::TypedComponent& e) { return dying(e.Item); }) > 0)
            list.Version = ++g_lastTypeListVersion;
    }
}

// A walk over the registry: its entries stay in place and nothing is freed meanwhile.
class RegistryPass {
  public:
    RegistryPass() { ++S().Passes; }
    ~RegistryPass() {
        if (--S().Passes > 0 || !S().CompactPending) return;
        S().CompactPending = false;
        Compact();
        S().Graveyard.clear();
    }
    RegistryPass(const RegistryPass&) = delete;
    RegistryPass& operator=(const RegistryPass&) = delete;
};

// Calls `f` for every component of `list` (the registry) that was in it when the pass
// began and is still live.
template <class F>
void ForEachIn(std::vector<Component*>& list, F&& f) {
    RegistryPass pass;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (detail::IsLive(*c)) f(c);
    }
}

// The same for a per-frame pass (the components with an Update, or a FixedUpdate). With
// thousands of them, mostly far from the caches after a frame's drawing, each call would
// wait for its component and its object to arrive: both are asked for enough entries
// ahead that they are there when their turn comes.
template <class F>
void ForEachIn(std::vector<PassEntry>& list, F&& f) {
    RegistryPass pass;
    constexpr std::size_t AHEAD = 32;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) {
            __builtin_prefetch(list[i + AHEAD].Item);
            __builtin_prefetch(list[i + AHEAD].Owner);
        }
        Component* c = list[i].Item;
        if (detail::IsLive(*c)) f(c);
    }
}
template <class F>
void ForEachRegistered(F&& f) {
    ForEachIn(S().Registry, std::forward<F>(f));
}

}  // namespace

const std::vector<detail::TypedComponent>& detail::ComponentsOfType(const std::type_info& type,
                                                                    TypeCast cast) {
    auto [it, made] = S().Types.try_emplace(std::type_index(type));
    TypeList& list = it->second;
    if (made) {
        list.Cast = cast;
        list.Version = ++g_lastTypeListVersion;
        for (Component* c : S().Registry)
            if (void* t = cast(c)) list.Items.push_back({c, t});
    }
    return list.Items;
}

unsigned detail::ComponentsOfTypeVersion(const std::type_info& type) {
    const auto it = S().Types.find(std::type_index(type));
    return it == S().Types.end() ? 0u : it->second.Version;
}

void detail::TakeMovedObjects(std::vector<GameObject*>& out) {
    EngineCore::TakeMoved(out);
}

void EngineCore::ListMoved(GameObject* obj) {
    S().Moved.push_back(obj);
}

// Swapped with `out`, so both keep their room: a frame in which thousands moved does not
// make the next ones grow the list again.
void EngineCore::TakeMoved(std::vector<GameObject*>& out) {
    out.clear();
    out.swap(S().Moved);
    for (GameObject* obj : out) obj->_listedMoved = false;
}

// An object leaving for good is no longer watched, and leaves the list of moved ones.
void EngineCore::ForgetMoves(GameObject& obj, bool& listed) {
    obj._watchMoves = false;
    listed = listed || obj._listedMoved;
    for (auto& ch : obj._children) ForgetMoves(*ch, listed);
}

// ---- EngineCore: objects and components ----

GameObject* EngineCore::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    if (parent) {
        raw->_parent = parent;
        raw->_activeInHierarchy = parent->_activeInHierarchy;
        raw->_destroyPending = parent->_destroyPending;  // goes with a destroyed parent
        parent->_children.push_back(std::move(obj));
    } else {
        S().Roots.push_back(std::move(obj));
    }
    return raw;
}

bool EngineCore::IsLive(const Component& c) {
    return !c._dying;
}

void EngineCore::ComponentAdded(Component& c, unsigned frameHooks) {
    S().Registry.push_back(&c);
    S().Unstarted.push_back(&c);
    if (frameHooks & detail::HOOK_UPDATE) S().Updating.push_back({&c, c._owner});
    if (frameHooks & detail::HOOK_FIXED_UPDATE) S().FixedUpdating.push_back({&c, c._owner});
    for (auto& [type, list] : S().Types) {
        if (void* t = list.Cast(&c)) {
            list.Items.push_back({&c, t});
            list.Version = ++g_lastTypeListVersion;
        }
    }
    if (S().BuildDepth > 0) {
        S().PendingWake.push_back(&c);
    } else if (c._owner->ActiveInHierarchy()) {
        Wake(c);
    }
}

void EngineCore::HookFailed(Component& c, const char* hook, const char* what) {
    Log::Error(Fmt("{0} of \"{1}\" ended by an exception: {2}", hook, c.Owner()->Name(), what));
}

void EngineCore::Wake(Component& c) {
    if (c._dying) return;
    if (!c._awake) {
        c._awake = true;
        Call(c, "Awake", [&] { c.Awake(); });
    }
    if (c.IsActiveAndEnabled() && !c._enabledCalled) {
        c._enabledCalled = true;
        Call(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void EngineCore::RefreshEnableState(Component& c) {
    if (c._dying) return;
    if (!c._awake) {
        if (S().BuildDepth == 0 && c._owner->ActiveInHierarchy()) Wake(c);
        return;
    }
    if (c.IsActiveAndEnabled() && !c._enabledCalled) {
        c._enabledCalled = true;
        Call(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!c.IsActiveAndEnabled() && c._enabledCalled) {
        c._enabledCalled = false;
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void EngineCore::CollectSubtree(GameObject& obj, std::vector<Component*>& out) {
    for (auto& c : obj._components)
        if (!c->_dying) out.push_back(c.get());
    for (auto& ch : obj._children) CollectSubtree(*ch, out);
}

void EngineCore::HierarchyActivityChanged(GameObject& obj) {
    std::vector<Component*> comps;
    CollectSubtree(obj, comps);
    const bool active = obj.ActiveInHierarchy();
    for (Component* c : comps) {
        if (!active) RoutineScheduler::StopAllOf(c);  // a routine ends with its object
        if (S().BuildDepth > 0 && !c->_awake) continue;
        RefreshEnableState(*c);
    }
}

void EngineCore::MarkDestroyPending(GameObject& obj) {
    obj._destroyPending = true;
    for (auto& ch : obj._children) MarkDestroyPending(*ch);
}

void EngineCore::ClearInheritedDestroy(GameObject& obj) {
    if (obj._destroyQueued) return;  // destroyed itself
    obj._destroyPending = false;
    for (auto& ch : obj._children) ClearInheritedDestroy(*ch);
}

void EngineCore::QueueDestroy(GameObject* obj) {
    if (obj->_destroyQueued) return;
    MarkDestroyPending(*obj);
    obj->_destroyQueued = true;
    S().DestroyQueue.push_back(obj);
}

void EngineCore::Reparent(GameObject* obj, GameObject* newParent) {
    std::unique_ptr<GameObject> owned;
    auto& from = obj->_parent ? obj->_parent->_children : S().Roots;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == obj) {
            owned = std::move(*it);
            from.erase(it);
            break;
        }
    }
    if (!owned) return;
    obj->_parent = newParent;
    obj->RefreshActivity();
    obj->TransformChanged();
    // Destruction goes with the hierarchy as it stands at the end of the frame: an object
    // taken out from under a destroyed parent lives on (unless destroyed itself), and
    // one put under a destroyed parent goes with it.
    // While the teardown itself runs (a component's OnDisable or OnDestroy moving it),
    // an object already marked goes anyway, on its own.
    if (newParent && newParent->_destroyPending) {
        MarkDestroyPending(*obj);
    } else if (obj->_destroyPending && S().Flushing) {
        if (!obj->_destroyQueued) {
            obj->_destroyQueued = true;
            S().DestroyQueue.push_back(obj);
        }
    } else if (obj->_destroyPending) {
        ClearInheritedDestroy(*obj);
    }
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
    } else {
        S().Roots.push_back(std::move(owned));
    }
}

int EngineCore::RootIndex(const GameObject* obj) {
    auto& roots = S().Roots;
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == obj) return int(i);
    return -1;
}

std::vector<Component*> EngineCore::Snapshot(const GameObject& obj) {
    std::vector<Component*> out;
    for (auto& c : obj._components)
        if (!c->_dying) out.push_back(c.get());
    return out;
}

std::vector<Component*> EngineCore::LiveComponents() {
    std::vector<Component*> out;
    out.reserve(S().Registry.size());
    for (Component* c : S().Registry)
        if (!c->_dying) out.push_back(c);
    return out;
}

void EngineCore::BeginBuild() {
    ++S().BuildDepth;
}

void EngineCore::EndBuild() {
    if (--S().BuildDepth > 0) return;
    // Wake in creation order; waking may create (and immediately wake) more objects.
    auto pending = std::move(S().PendingWake);
    S().PendingWake.clear();
    for (Component* c : pending) {
        if (!c->_dying && !c->_awake && c->_owner->ActiveInHierarchy()) Wake(*c);
    }
}

// ---- EngineCore: frame phases ----

void EngineCore::DeliverFocus(bool focused) {
    ForEachRegistered([&](Component* c) {
        if (c->_awake && c->Owner()->ActiveInHierarchy())
            Call(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    });
}

void EngineCore::DeliverQuit() {
    for (Component* c : LiveComponents())
        if (c->_awake && c->Owner()->ActiveInHierarchy())
            Call(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

void EngineCore::RunStarts() {
    RegistryPass pass;
    const bool outer = !S().Starting;
    S().Starting = true;
    const std::size_t n = S().Unstarted.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = S().Unstarted[i];
        // An object destroyed before its first frame (a duplicate that removed itself
        // while its scene woke) never starts, so it gets no physics step or frame either.
        if (IsLive(*c) && !c->_started && c->_awake && c->IsActiveAndEnabled() &&
            !c->Owner()->IsDestroyed()) {
            c->_started = true;
            Call(*c, "Start", [&] { c->Start(); });
        }
    }
    if (!outer) return;
    S().Starting = false;
    // The started ones leave the list (those destroyed leave it with the registry).
    std::erase_if(S().Unstarted, [](Component* c) { return IsLive(*c) && c->_started; });
}

void EngineCore::FixedUpdateAll() {
    ForEachIn(S().FixedUpdating, [](Component* c) {
        if (c->_started && c->IsActiveAndEnabled())
            Call(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
    });
}

void EngineCore::UpdateAll() {
    ForEachIn(S().Updating, [](Component* c) {
        if (c->_started && c->IsActiveAndEnabled()) Call(*c, "Update", [&] { c->Update(); });
    });
}

// Takes the objects of one teardown round out of their parents' children (or the roots)
// into `graveyard`, in the round's order: one sweep over each list they are in, so tearing
// down thousands of siblings costs one pass, not one search and shift each.
void EngineCore::TakeOut(const std::vector<GameObject*>& round,
                         std::vector<std::unique_ptr<GameObject>>& graveyard) {
    std::vector<GameObject*> parents;  // whose children lists hold some of them
    bool roots = false;
    std::vector<GameObject*> going;
    for (GameObject* obj : round) {
        if (obj->_takenOut || obj->_sweeping) continue;
        // Moved under a parent that is going too meanwhile: it goes with that one.
        if (obj->_parent && obj->_parent->_destroyPending) continue;
        obj->_sweeping = true;
        going.push_back(obj);
        if (!obj->_parent) {
            roots = true;
        } else if (!obj->_parent->_sweepingChildren) {
            obj->_parent->_sweepingChildren = true;
            parents.push_back(obj->_parent);
        }
    }
    if (going.empty()) return;
    bool listed = false;
    for (GameObject* obj : going) ForgetMoves(*obj, listed);
    if (listed) {
        std::erase_if(S().Moved, [](GameObject* o) {
            if (o->_watchMoves) return false;  // still watched: not going
            o->_listedMoved = false;
            return true;
        });
    }
    // The lists keep their others in order; the objects' ownership passes to the graveyard
    // below (released here, adopted there).
    auto sweep = [](std::vector<std::unique_ptr<GameObject>>& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->_sweeping) {
                (void)list[i].release();
            } else {
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            }
        }
        list.resize(kept);
    };
    if (roots) sweep(S().Roots);
    for (GameObject* parent : parents) {
        sweep(parent->_children);
        parent->_sweepingChildren = false;
    }
    for (GameObject* obj : going) {
        obj->_sweeping = false;
        obj->_takenOut = true;
        graveyard.emplace_back(obj);
    }
}

void EngineCore::FlushDestroys() {
    std::vector<std::unique_ptr<GameObject>> graveyard;
    const bool outer = !S().Flushing;
    S().Flushing = true;
    bool destroyedAny = false;
    while (!S().DestroyQueue.empty()) {
        auto queue = std::move(S().DestroyQueue);
        S().DestroyQueue.clear();
        for (GameObject* obj : queue) obj->_destroyQueued = false;
        for (GameObject* obj : queue) {
            // A child whose parent is also going is destroyed with it.
            if (obj->_parent && obj->_parent->_destroyPending) continue;
            std::vector<Component*> comps;
            CollectSubtree(*obj, comps);
            for (Component* c : comps) {
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    Call(*c, "OnDisable", [&] { c->OnDisable(); });
                }
            }
            for (Component* c : comps) {
                RoutineScheduler::StopAllOf(c);
                if (c->_awake) Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            for (Component* c : comps) c->_dying = true;
            destroyedAny = destroyedAny || !comps.empty();
        }
        TakeOut(queue, graveyard);
    }
    // Nothing destroyed, nothing to take out (the common frame).
    if (!graveyard.empty() || destroyedAny) {
        if (S().Passes > 0) {
            S().CompactPending = true;
            for (auto& obj : graveyard) S().Graveyard.push_back(std::move(obj));
            graveyard.clear();
        } else {
            Compact();
        }
    }
    auto& wake = S().PendingWake;
    wake.erase(std::remove_if(wake.begin(), wake.end(), [](Component* c) { return c->_dying; }),
               wake.end());
    if (outer) S().Flushing = false;
    graveyard.clear();  // deletes objects and components; their Weak refs expire here
}

void EngineCore::DestroyEverything(bool includeKept) {
    for (auto& r : S().Roots)
        if (includeKept || !r->_dontDestroyOnLoad) QueueDestroy(r.get());
    FlushDestroys();
}

// ---- Engine ----

void Engine::AddSystem(EngineSystem* system) {
    auto& sys = S().Systems;
    if (std::find(sys.begin(), sys.end(), system) != sys.end()) return;
    // After every system of its slot or an earlier one: the frame order is the slots' order.
    const auto at =
        std::upper_bound(sys.begin(), sys.end(), system->Slot(),
                         [](SystemSlot slot, const EngineSystem* s) { return slot < s->Slot(); });
    sys.insert(at, system);
}

const std::vector<EngineSystem*>& Engine::Systems() {
    return S().Systems;
}

void Engine::RemoveSystem(EngineSystem* system) {
    auto& sys = S().Systems;
    sys.erase(std::remove(sys.begin(), sys.end(), system), sys.end());
}

void EngineCore::SceneUnloading() {
    for (EngineSystem* s : S().Systems) s->SceneUnloading();
}

void Engine::Frame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    auto systems = S().Systems;

    for (EngineSystem* s : systems) s->BeginFrame();

    EngineCore::RunStarts();
    S().FixedAccumulator += double(Time::DeltaTime());
    int steps = 0;
    constexpr double step = Time::FIXED_DELTA_TIME;
    while (S().FixedAccumulator + 1e-9 >= step && steps < MAX_FIXED_STEPS) {
        Time::SetInFixedStep(true);
        EngineCore::FixedUpdateAll();
        for (EngineSystem* s : systems) s->PhysicsStep(Time::FIXED_DELTA_TIME);
        Time::SetInFixedStep(false);
        S().FixedAccumulator -= step;
        ++steps;
    }
    // A stall does not pour its whole backlog into the next frames.
    if (S().FixedAccumulator >= step) S().FixedAccumulator = std::fmod(S().FixedAccumulator, step);
    const float fraction = float(std::clamp(S().FixedAccumulator / step, 0.0, 1.0));
    for (EngineSystem* s : systems) s->Interpolate(fraction);

    EngineCore::RunStarts();
    EngineCore::UpdateAll();
    RoutineScheduler::Tick();
    for (EngineSystem* s : systems) s->Animate(Time::DeltaTime());

    EngineCore::FlushDestroys();
    EngineCore::ApplySceneLoad();

    for (EngineSystem* s : systems) s->DrawWorld();
    for (EngineSystem* s : systems) s->DrawUI();
    for (EngineSystem* s : systems) s->Present();
}

void Engine::SetFocus(bool focused) {
    S().Focus = focused;
    EngineCore::DeliverFocus(focused);
}

bool Engine::HasFocus() {
    return S().Focus;
}

void Engine::ApplicationQuitting() {
    EngineCore::DeliverQuit();
}

void Engine::Shutdown() {
    EngineCore::SceneUnloading();
    EngineCore::DestroyEverything(true);
    RoutineScheduler::Clear();
    S().Registry.clear();
    S().Unstarted.clear();
    S().Updating.clear();
    S().FixedUpdating.clear();
    S().Starting = false;
    S().Types.clear();
    S().Graveyard.clear();
    S().CompactPending = false;
    S().PendingWake.clear();
    S().Moved.clear();
    S().Systems.clear();
    EngineCore::ForgetScenes();
    S().BuildDepth = 0;
    S().FixedAccumulator = 0.0;
    S().Focus = true;
    Application::ResetQuit();
    Time::Reset();
}

}  // namespace mc
