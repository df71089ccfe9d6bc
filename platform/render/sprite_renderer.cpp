#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "platform/render/detail/render_backend.h"
#include "platform/render/sorting_group.h"
#include "platform/render/world_canvas.h"

namespace mc {

Rect SpriteRenderer::WorldBounds() const {
    if (!_sprite) return {};
    const Vector2 size = _sprite->Size();
    const Vector2 pivot = _sprite->Pivot();
    const unsigned stamp = Owner()->TransformStamp();
    if (_boundsKept && stamp == _boundsStamp && size == _boundsSize && pivot == _boundsPivot)
        return _bounds;
    const Vector3 pos = Owner()->DrawnPosition();
    const Vector3 scale = Owner()->LossyScale();
    const float sx = scale.x * (_flipX ? -1.f : 1.f);
    const float sy = scale.y * (_flipY ? -1.f : 1.f);
    const float x0 = pos.x - pivot.x * size.x * sx;
    const float x1 = pos.x + (1.f - pivot.x) * size.x * sx;
    const float y0 = pos.y - pivot.y * size.y * sy;
    const float y1 = pos.y + (1.f - pivot.y) * size.y * sy;
    _bounds = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    _boundsKept = true;
    _boundsStamp = stamp;
    _boundsSize = size;
    _boundsPivot = pivot;
    return _bounds;
}

// Reads and sets where the table keeps a renderer.
struct SpriteRendererSlot {
    static bool Find(const SpriteRenderer& r, unsigned version, std::size_t& slot) {
        slot = r._slot;
        return r._slotVersion == version;
    }
    static void Set(const SpriteRenderer& r, unsigned version, std::size_t slot) {
        r._slotVersion = version;
        r._slot = slot;
    }
};

namespace {

// One entry of a sorting level: a drawn item, or a group with its own level inside.
struct SortNode {
    int Order = 0;
    float Feet = 0.f;  // world y where it meets the ground
    float Z = 0.f;
    int Seq = 0;
    Component* Item = nullptr;
    std::vector<SortNode> Children;
};

void SortAndFlatten(std::vector<SortNode>& level, std::vector<Component*>& out) {
    std::stable_sort(level.begin(), level.end(), [](const SortNode& a, const SortNode& b) {
        if (a.Order != b.Order) return a.Order < b.Order;
        if (a.Feet != b.Feet) return a.Feet > b.Feet;  // higher on screen is farther back
        if (a.Z != b.Z) return a.Z > b.Z;              // farther first
        return a.Seq < b.Seq;
    });
    for (SortNode& n : level) {
        if (n.Item) {
            out.push_back(n.Item);
        } else {
            SortAndFlatten(n.Children, out);
        }
    }
}

// The enabled sorting groups around `obj`, outermost first.
std::vector<SortingGroup*> GroupChain(const GameObject* obj) {
    std::vector<SortingGroup*> chain;
    for (const GameObject* o = obj; o; o = o->Parent()) {
        if (auto* g = o->GetComponent<SortingGroup>(); g && g->Enabled()) chain.push_back(g);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The world bounds of every sprite renderer, side by side in the order of the renderers'
// kept list, so culling reads one small array and touches no renderer off screen. Made
// afresh when renderers come or go; kept up to date by the objects that moved (they are
// watched) and the renderers that changed picture or flip (they list their object too).
// A picture whose size can change (a render texture's) is looked at every time.
struct BoundsTable {
    unsigned Version = 0;  // of the renderers' list it follows
    std::vector<Rect> Bounds;
    std::vector<char> Volatile;
    std::vector<GameObject*> Moved;  // kept between frames for its room
};

BoundsTable& Table() {
    static BoundsTable table;
    return table;
}

bool SizeMayChange(const SpriteRenderer& r) {
    const SpriteRef& s = r.GetSprite();
    return s && s->Source() && s->Source()->Type == detail::SpriteSource::Kind::Target;
}

// The bounds of `r` (at `i` in the renderers' list) as the table keeps them (empty when it
// draws nothing).
void Refresh(BoundsTable& t, std::size_t i, const SpriteRenderer& r) {
    r.Owner()->WatchMoves();
    (void)r.Owner()->Position();  // worked out now, so its next move is heard
    const bool drawn = detail::IsLive(r) && r.GetSprite();
    t.Bounds[i] = drawn ? r.WorldBounds() : Rect{};
    t.Volatile[i] = drawn && SizeMayChange(r);
}

// Brings the table up to date with the renderers' list and returns it.
const BoundsTable& CurrentBounds(const std::vector<detail::TypedComponent>& list) {
    BoundsTable& t = Table();
    const unsigned version = detail::ComponentsOfTypeVersion(typeid(SpriteRenderer));
    if (t.Version != version || t.Bounds.size() != list.size()) {
        detail::TakeMovedObjects(t.Moved);  // all looked at below
        t.Version = version;
        t.Bounds.assign(list.size(), Rect{});
        t.Volatile.assign(list.size(), 0);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& r = *static_cast<const SpriteRenderer*>(list[i].Typed);
            SpriteRendererSlot::Set(r, version, i);
            Refresh(t, i, r);
        }
        return t;
    }
    // Only the objects that moved, and on them only the renderers (found by their exact
    // class: nothing derives from SpriteRenderer), each written straight into its slot.
    detail::TakeMovedObjects(t.Moved);
    for (GameObject* moved : t.Moved) {
        (void)moved->Position();
        for (const auto& c : moved->AllComponents()) {
            if (typeid(*c) != typeid(SpriteRenderer)) continue;
            const auto& r = static_cast<const SpriteRenderer&>(*c);
            std::size_t slot = 0;
            if (SpriteRendererSlot::Find(r, version, slot) && slot < list.size() &&
                list[slot].Item == &r)
                Refresh(t, slot, r);
        }
    }
    return t;
}

}  // namespace

std::vector<Component*> DrawOrder::Items(std::uint32_t layerMask, const Rect* visibleIn) {
    // Culled before sorting: what is not seen is neither placed among its groups nor sorted.
    auto overlaps = [&](const Rect& r) {
        if (!visibleIn) return true;
        const Rect& v = *visibleIn;
        return r.x < v.x + v.w && v.x < r.x + r.w && r.y < v.y + v.h && v.y < r.y + r.h;
    };
    // An empty sprite draws nothing.
    auto seen = [&](const Rect& r) {
        return !visibleIn || (r.w > 0.f && r.h > 0.f && overlaps(r));
    };
    std::vector<SortNode> root;
    // Where each group's level lives: an index path from the root, kept as pointers into
    // node vectors would dangle while they grow.
    std::map<const SortingGroup*, std::vector<std::size_t>> paths;

    auto levelOf = [&](const std::vector<std::size_t>& path) -> std::vector<SortNode>& {
        std::vector<SortNode>* level = &root;
        for (std::size_t i : path) level = &(*level)[i].Children;
        return *level;
    };

    auto add = [&](Component* item, int order, float feetOffset) {
        GameObject* obj = item->Owner();
        const int layer = obj->Layer();
        if (layer >= 0 && layer < 32 && !(layerMask & (1u << unsigned(layer)))) return;
        std::vector<std::size_t> path;
        for (SortingGroup* g : GroupChain(obj)) {
            auto it = paths.find(g);
            if (it == paths.end()) {
                auto& level = levelOf(path);
                SortNode group;
                group.Order = g->SortingOrder();
                const Vector3 at = g->Owner()->DrawnPosition();
                group.Feet = at.y + g->FeetOffset();
                group.Z = at.z;
                group.Seq = g->InstanceId();
                level.push_back(std::move(group));
                path.push_back(level.size() - 1);
                paths[g] = path;
            } else {
                path = it->second;
            }
        }
        SortNode n;
        n.Order = order;
        const Vector3 at = obj->DrawnPosition();
        n.Feet = at.y + feetOffset;
        n.Z = at.z;
        n.Seq = item->InstanceId();
        n.Item = item;
        levelOf(path).push_back(std::move(n));
    };

    // Straight from the kept list (nothing here adds or removes components); when culling,
    // the table of bounds first, so a figure off screen costs no look at it at all.
    const auto& renderers = detail::ComponentsOfType<SpriteRenderer>();
    const BoundsTable* table = visibleIn ? &CurrentBounds(renderers) : nullptr;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (table && !table->Volatile[i] && !seen(table->Bounds[i])) continue;
        auto* r = static_cast<SpriteRenderer*>(renderers[i].Typed);
        if (detail::IsLive(*r) && r->GetSprite() && seen(r->WorldBounds()) &&
            r->IsActiveAndEnabled())
            add(r, r->SortingOrder(), r->FeetOffset());
    }
    for (WorldCanvas* c : FindObjectsOfType<WorldCanvas>()) {
        if (c->IsActiveAndEnabled() && overlaps(c->WorldRect())) add(c, c->SortingOrder(), 0.f);
    }
    std::vector<Component*> out;
    SortAndFlatten(root, out);
    return out;
}

int DrawOrder::RankOf(const GameObject& obj, const std::vector<Component*>& order) {
    auto isUnder = [](const GameObject* o, const GameObject* top) {
        for (; o; o = o->Parent())
            if (o == top) return true;
        return false;
    };
    int best = -1;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (isUnder(order[i]->Owner(), &obj)) best = int(i);
    if (best >= 0) return best;
    for (const GameObject* up = obj.Parent(); up; up = up->Parent()) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i]->Owner() == up) best = int(i);
        if (best >= 0) return best;
    }
    return -1;
}

}  // namespace mc
