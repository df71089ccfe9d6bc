#pragma once
// Scene objects and components.
//
// A GameObject has a name, a layer, an active flag, a parent and children, a
// transform (local position and scale; no rotation in this 2D game) and
// components. Objects are owned by their parent, or by the scene when they are
// roots; game code holds plain pointers to them, or Weak<T> when it must notice
// a destruction. Destroy() is deferred to the end of the frame.
//
// Component hooks, and when the engine calls them:
//   Awake()          once, when the object is first active in the hierarchy (objects made by a
//                    scene builder or a prefab factory wake once the builder has finished);
//   OnEnable()       after Awake, and whenever the component becomes active and enabled;
//   Start()          once, before the component's first physics step or frame (never
//                    for an object destroyed before that: it then gets no frames at all);
//   FixedUpdate()    every fixed physics step (0.02 s of game time), before the world steps;
//   Update()         once per frame while active and enabled;
//   OnDisable()      when it stops being active and enabled (deactivation, disabling,
//                    destruction);
//   OnDestroy()      when the object is destroyed (only for components that woke);
//   OnTriggerEnter2D / OnTriggerExit2D(other)  a trigger contact began or ended;
//   OnPointerDown()  the pointer was pressed over this object (topmost collider under it);
//   OnApplicationFocus(focus)  the application gained or lost focus (awake components of
//                    objects active in the hierarchy, disabled components included);
//   OnApplicationQuit()  the application is about to end (the window closed, the desktop
//                    asked it to quit, a quit button, the run's last frame), before anything
//                    is torn down; same components as OnApplicationFocus.
// An exception escaping a hook is written to the log as an error and the engine goes on
// with the next call, as it does for a routine.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/runtime/coroutine.h"
#include "platform/runtime/math.h"

namespace mc {

class GameObject;

// Base of everything with an identity and a lifetime.
class Object {
  public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    int InstanceId() const { return _instanceId; }
    std::weak_ptr<void> LifeToken() const { return _token; }

    // Objects and components are made in the engine's blocks (detail/object_blocks.h): those
    // of one size side by side, each on a cache line of its own, so a frame's walk over
    // thousands of them streams through memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

  private:
    std::shared_ptr<char> _token;
    int _instanceId = 0;
};

// A reference that becomes null once its target has been destroyed.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* p) : _ptr(p) {  // NOLINT: implicit, like assigning an engine reference
        if (p) _token = p->LifeToken();
    }
    T* Get() const { return (_ptr && !_token.expired()) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _token.reset();
    }

  private:
    T* _ptr = nullptr;
    std::weak_ptr<void> _token;
};

// Named physics/drawing layers ("Player", "Animal", "BGCollider", "UpperGround", ...).
namespace Layers {
int NameToLayer(std::string_view name);  // registers unknown names
std::string LayerToName(int layer);
constexpr int DEFAULT = 0;
}  // namespace Layers

namespace detail {
// Which per-frame hooks a component's class overrides, known when it is added: the frame's
// passes call only the components that have something to do.
enum FrameHooks : unsigned { HOOK_UPDATE = 1u, HOOK_FIXED_UPDATE = 2u };
template <class T>
constexpr unsigned FrameHooksOf();
}  // namespace detail

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* Owner() const { return _owner; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True once its object's end-of-frame teardown has reached it.
    bool Destroying() const { return _dying; }

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(GameObject& /*other*/) {}
    virtual void OnTriggerExit2D(GameObject& /*other*/) {}
    virtual void OnPointerDown() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class EngineCore;
    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    bool _dying = false;
};

class GameObject : public Object {
  public:
    // A new active object: a root of the active scene, or a child of `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame. IsDestroyed() holds at
    // once for the whole subtree; a child taken out before then lives on, and an object
    // put under a destroyed parent goes with it.
    static void Destroy(GameObject* obj);
    // Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    void SetLayer(std::string_view name) { _layer = Layers::NameToLayer(name); }

    bool ActiveSelf() const { return _activeSelf; }
    // Kept as objects are switched on and off and moved between parents (no walk up).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyPending; }
    bool SurvivesSceneLoads() const;

    GameObject* Parent() const { return _parent; }
    std::vector<GameObject*> Children() const;
    int ChildCount() const { return int(_children.size()); }
    GameObject* Child(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    // Moves the object to `index` among its parent's children (clamped to the list; the
    // others keep their order). A root object keeps its place.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Transform (no rotation). Positions are in world units; z orders nothing. The world
    // position and scale are worked out when first asked for after a change of the object
    // or one of its parents, and kept until the next change, so an object that does not
    // move costs nothing to ask again.
    Vector3 LocalPosition() const { return _localPosition; }
    // Moving an object puts its picture there too (its drawing offset is cleared).
    void SetLocalPosition(Vector3 p) {
        const bool same = p == _localPosition && _drawOffset == Vector2{};
        _localPosition = p;
        _drawOffset = {};
        if (!same) TransformChanged();
    }
    Vector3 Position() const {
        if (_worldStale) RefreshWorld();
        return _worldPosition;
    }
    void SetPosition(Vector3 p);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        if (s == _localScale) return;
        _localScale = s;
        TransformChanged();
    }
    Vector3 LossyScale() const {
        if (_worldStale) RefreshWorld();
        return _lossyScale;
    }
    // Counts the times the world transform of this object was worked out anew: it differs
    // from a value read before whenever the object, a parent or a drawing offset on the way
    // up moved meanwhile (read it after Position() or LossyScale(), which bring it up to
    // date). Lets a component keep what it derives from the transform.
    unsigned TransformStamp() const {
        if (_worldStale) RefreshWorld();
        return _transformStamp;
    }
    // Asks to hear of this object's moves: from now on, whenever its world transform (or a
    // parent's, or a drawing offset above it) changes after it was last worked out, the
    // object is listed once for detail::TakeMovedObjects. What keeps things derived from
    // many objects' places (the draw list's bounds) then looks at the moved ones only.
    void WatchMoves() { _watchMoves = true; }
    // Lists a watched object as moved without a move (its watcher changed what it derives
    // from the place, e.g. a sprite got a new picture).
    void ListAsMoved();
    // Drawing only: where the object is seen this frame, its Position() moved by its own and
    // its parents' drawing offsets (a body drawn between two physics steps). Game logic and
    // physics read Position().
    Vector3 DrawnPosition() const;
    Vector2 DrawOffset() const { return _drawOffset; }
    void SetDrawOffset(Vector2 worldOffset) {
        if (worldOffset == _drawOffset) return;
        _drawOffset = worldOffset;
        TransformChanged();
    }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), detail::FrameHooksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_dying) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_dying) out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children) {
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return _components; }

    // Engine messages from physics and input.
    void SendTriggerEnter(GameObject& other);
    void SendTriggerExit(GameObject& other);
    void SendPointerDown();

  private:
    friend class EngineCore;
    explicit GameObject(std::string name);
    // Marks the world transform of this object and everything below it to be worked out
    // again. A stale object's children are all stale too, so the walk stops at one.
    void TransformChanged();
    void RefreshWorld() const;
    // Brings the kept ActiveInHierarchy of this object and its subtree up to date.
    void RefreshActivity();
    void Attach(std::unique_ptr<Component> c, unsigned frameHooks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_dying) out.push_back(t);
        for (auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
    }

    // What every frame reads of each object (its activity, its place, whether that has to
    // be worked out again) comes first, side by side, so a pass over thousands of objects
    // loads one stretch of each.
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    mutable bool _worldStale = true;  // the world transform below is to be worked out again
    bool _watchMoves = false;
    bool _listedMoved = false;
    bool _dontDestroyOnLoad = false;
    // Destruction bookkeeping of the end-of-frame teardown (engine.cpp): waiting in the
    // destroy queue; being taken out of its parent's children (or the roots) in this
    // round's sweep; taken out (its memory waits in the graveyard).
    bool _destroyQueued = false;
    bool _sweeping = false;
    bool _sweepingChildren = false;
    bool _takenOut = false;
    Vector3 _localPosition{};
    Vector2 _drawOffset{};
    mutable unsigned _transformStamp = 0;
    GameObject* _parent = nullptr;
    // The world transform as last worked out (valid while !_worldStale).
    mutable Vector3 _worldPosition{};
    mutable Vector3 _lossyScale = Vector3::One();
    Vector3 _localScale = Vector3::One();
    std::string _name;
    int _layer = Layers::DEFAULT;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && !_dying && _owner->ActiveInHierarchy();
}

namespace detail {
// A hook counts as overridden when `&T::Hook` names a class below Component (the hooks
// must stay public in the classes that override them).
template <class T>
constexpr unsigned FrameHooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        hooks |= HOOK_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        hooks |= HOOK_FIXED_UPDATE;
    return hooks;
}

// A component, and the same component as the type it was looked up as.
struct TypedComponent {
    Component* Item = nullptr;
    void* Typed = nullptr;
};
using TypeCast = void* (*)(Component*);
// The components of one type (what `cast` does not turn into null), in creation order. The
// list is made on the first look-up and kept up to date as components come and go, so a
// look-up costs no scan of every component and no dynamic_cast. It may hold components
// being destroyed until the end of the frame's teardown: check IsLive.
const std::vector<TypedComponent>& ComponentsOfType(const std::type_info& type, TypeCast cast);
inline bool IsLive(const Component& c) {
    return !c.Destroying();
}
template <class T>
const std::vector<TypedComponent>& ComponentsOfType() {
    return ComponentsOfType(typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
}
// Changes whenever the list of one type gains or loses entries (never the same number for
// two different contents, across engine shutdowns too); 0 before its first look-up.
unsigned ComponentsOfTypeVersion(const std::type_info& type);
// The watched objects (GameObject::WatchMoves) that moved since the last call, each once,
// into `out` (replacing what it held; its room is kept from call to call); the list starts
// afresh. Objects destroyed meanwhile are not in it.
void TakeMovedObjects(std::vector<GameObject*>& out);
}  // namespace detail

// The first active component of type T in the loaded scenes, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const detail::TypedComponent& e : detail::ComponentsOfType<T>()) {
        if (detail::IsLive(*e.Item) && (includeInactive || e.Item->Owner()->ActiveInHierarchy()))
            return static_cast<T*>(e.Typed);
    }
    return nullptr;
}
std::vector<Component*> AllLiveComponents();

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    const auto& all = detail::ComponentsOfType<T>();
    std::vector<T*> out;
    out.reserve(all.size());
    for (const detail::TypedComponent& e : all) {
        if (detail::IsLive(*e.Item) && (includeInactive || e.Item->Owner()->ActiveInHierarchy()))
            out.push_back(static_cast<T*>(e.Typed));
    }
    return out;
}

// While alive, objects made in this scope wake (Awake/OnEnable) only when the
// outermost scope ends, in creation order, so a builder can set references first.
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace mc
