/*
 * Keeps the object tree's own state (parent links, activity flags, cached world transforms, layer
 * names) and hands lifetime, hook delivery and routines to EngineCore and RoutineScheduler.
 * Activity is pushed down the tree as soon as it changes, while transforms are only marked stale
 * and worked out when next read. Methods that can change activity compare it before and after, and
 * tell EngineCore only once the flags below are settled.
 */
#include "platform/runtime/object.h"

#include <algorithm>
#include <map>

#include "platform/runtime/detail/engine_core.h"
#include "platform/runtime/detail/object_blocks.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {
int g_nextInstanceId = 0;
}

// The object holds the only shared owner of the token; LifeToken hands out weak ones, so they
// expire when this base part is destroyed, after the destructors of derived classes have run. Ids
// are incremented first, so the first object gets 1.
Object::Object() : _token(std::make_shared<char>(0)), _instanceId(++g_nextInstanceId) {}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build makes each object on the heap of its own, where a use after its
// destruction is caught.
void* Object::operator new(std::size_t size) {
    return ::operator new(size);
}
void Object::operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
#else
void* Object::operator new(std::size_t size) {
    return detail::ObjectBlocks::ForObjects().Allocate(size);
}
// The destructor is virtual, so `size` is that of the object's real class even through a base
// pointer, matching what Allocate was given.
void Object::operator delete(void* p, std::size_t size) noexcept {
    detail::ObjectBlocks::ForObjects().Free(p, size);
}
#endif

namespace Layers {
namespace {
// "Default" must stay at index 0, the value of Layers::DEFAULT. Being a local static, the list
// exists on first use, even during static initialisation.
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace
int NameToLayer(std::string_view name) {
    auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    // The index is the layer number, so names are only appended: the first unknown name becomes 1,
    // the next 2.
    names.emplace_back(name);
    return int(names.size() - 1);
}
std::string LayerToName(int layer) {
    auto& names = Names();
    return (layer >= 0 && std::size_t(layer) < names.size()) ? names[std::size_t(layer)] : "";
}
}  // namespace Layers

// ---- Component ----

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    EngineCore::RefreshEnableState(*this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& c) {
    RoutineScheduler::Stop(c);
}

void Component::StopAllCoroutines() {
    RoutineScheduler::StopAllOf(this);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return EngineCore::CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* obj) {
    if (obj) EngineCore::QueueDestroy(obj);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only the root's flag counts in SurvivesSceneLoads, so a child is first made a root, keeping
    // its world position.
    if (obj->_parent) obj->SetParent(nullptr, true);
    obj->_dontDestroyOnLoad = true;
}

bool GameObject::SurvivesSceneLoads() const {
    const GameObject* root = this;
    while (root->_parent) root = root->_parent;
    return root->_dontDestroyOnLoad;
}

// Sets its own flag before descending, because each child reads its parent's kept flag. A child
// switched off itself stays inactive when its parent comes on, and the walk stops there.
void GameObject::RefreshActivity() {
    const bool active = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) return;  // and so is everything below
    _activeInHierarchy = active;
    for (auto& ch : _children) ch->RefreshActivity();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActivity();
    if (wasActive != ActiveInHierarchy()) EngineCore::HierarchyActivityChanged(*this);
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

GameObject* GameObject::Child(int index) const {
    return (index >= 0 && std::size_t(index) < _children.size())
               ? _children[std::size_t(index)].get()
               : nullptr;
}

// For "a/b" the first round finds child "a" and leaves "b", which is then sought among the
// children of "a". An empty path gives this object; a missing name gives null. Among children of
// one name the first not awaiting destruction wins.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->_children)
            if (c->_name == part && !c->_destroyPending) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

int GameObject::SiblingIndex() const {
    if (!_parent) return EngineCore::RootIndex(this);
    for (std::size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return int(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    const int from = SiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, int(list.size()) - 1);
    if (from == to) return;
    auto first = list.begin();
    // With children A B C D, moving D from 3 to 1 gives A D B C; moving A from 0 to 2 gives B C A
    // D.
    if (from > to) {
        std::rotate(first + to, first + from, first + from + 1);
    } else {
        std::rotate(first + from, first + from + 1, first + to + 1);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Climbs from the new parent to its root: meeting this object would mean a cycle, and every
    // walk up the parents would then never end.
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) {
            Log::Error("SetParent: an object cannot become its own descendant");
            return;
        }
    // Read before the move, since the same local position means another place under the new
    // parent. Only the position is restored; the world scale follows the new parent.
    const Vector3 world = Position();
    const bool wasActive = ActiveInHierarchy();
    EngineCore::Reparent(this, parent);
    if (worldPositionStays) SetPosition(world);
    if (wasActive != ActiveInHierarchy()) EngineCore::HierarchyActivityChanged(*this);
}

// Stopping at a stale object is sound because working out a child first brings its parents up to
// date, so nothing below a stale object is fresh.
void GameObject::TransformChanged() {
    if (_worldStale) return;
    _worldStale = true;
    ListAsMoved();
    for (auto& ch : _children) ch->TransformChanged();
}

void GameObject::ListAsMoved() {
    if (!_watchMoves || _listedMoved) return;
    _listedMoved = true;
    EngineCore::ListMoved(this);
}

// A parent at x 10 with scale 2 puts a child of local x 3 at 16. The parent's getters refresh it
// first if needed, so the call climbs as far as the stale parents go.
void GameObject::RefreshWorld() const {
    if (!_parent) {
        _worldPosition = _localPosition;
        _lossyScale = _localScale;
    } else {
        const Vector3 pp = _parent->Position();
        const Vector3 ps = _parent->LossyScale();
        _worldPosition = {pp.x + _localPosition.x * ps.x, pp.y + _localPosition.y * ps.y,
                          pp.z + _localPosition.z * ps.z};
        _lossyScale = {_localScale.x * ps.x, _localScale.y * ps.y, _localScale.z * ps.z};
    }
    ++_transformStamp;
    _worldStale = false;
}

// Offsets are in world units, so they are added up without the parents' scales.
Vector3 GameObject::DrawnPosition() const {
    Vector3 p = Position();
    for (const GameObject* o = this; o; o = o->_parent) {
        p.x += o->_drawOffset.x;
        p.y += o->_drawOffset.y;
    }
    return p;
}

void GameObject::SetPosition(Vector3 p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    const Vector3 pp = _parent->Position();
    const Vector3 ps = _parent->LossyScale();
    // Inverts RefreshWorld: world x 16 under a parent at 10 with scale 2 gives local 3. On an axis
    // of scale 0 no local value could reach the target, so 0 is used.
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    SetLocalPosition({div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), div(p.z - pp.z, ps.z)});
}

void GameObject::Attach(std::unique_ptr<Component> c, unsigned frameHooks) {
    c->_owner = this;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    EngineCore::ComponentAdded(*raw, frameHooks);
}

void GameObject::SendTriggerEnter(GameObject& other) {
    if (!ActiveInHierarchy() || _destroyPending) return;
    for (Component* c : EngineCore::Snapshot(*this))
        EngineCore::Call(*c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
}

// Unlike the enter message, this one also reaches an inactive object, so a component can learn
// that a contact ended after its object was switched off.
void GameObject::SendTriggerExit(GameObject& other) {
    if (_destroyPending) return;
    for (Component* c : EngineCore::Snapshot(*this))
        EngineCore::Call(*c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
}

void GameObject::SendPointerDown() {
    // Enabled state is asked just before each call, so a handler that disables a later component,
    // or deactivates the object, keeps the press from it.
    if (!ActiveInHierarchy() || _destroyPending) return;
    for (Component* c : EngineCore::Snapshot(*this))
        if (c->IsActiveAndEnabled())
            EngineCore::Call(*c, "OnPointerDown", [&] { c->OnPointerDown(); });
}

std::vector<Component*> AllLiveComponents() {
    return EngineCore::LiveComponents();
}

BuildScope::BuildScope() {
    EngineCore::BeginBuild();
}
BuildScope::~BuildScope() {
    EngineCore::EndBuild();
}

}  // namespace mc
