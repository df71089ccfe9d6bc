/*
 * Turns layer names into bit masks and passes queries and counters on to the single PhysicsWorld.
 * A screen query is first converted to a world point, then takes the same path as a world query.
 * The only state kept here is the installed converter, and installing an empty one brings the
 * camera back.
 */
#include "platform/physics/physics_2d.h"
// The physics service's public entry points: layer masks and point queries.

#include "platform/physics/detail/physics_world.h"
#include "platform/render/camera.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {
Physics2D::ScreenToWorldFn& ScreenToWorld() {
    static Physics2D::ScreenToWorldFn fn;
    return fn;
}
}  // namespace

std::uint32_t LayerMask::OfLayer(int layer) {
    // Keeps the shift below 32 bits, beyond which it is undefined. Layer 3 gives 8; layer 32 gives
    // 0, so Contains is false for it even with EVERYTHING.
    if (layer < 0 || layer >= 32) return 0u;
    return 1u << unsigned(layer);
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = Layers::NameToLayer(name);
        // Such a layer adds no bit, so a list of only such names yields NOTHING.
        if (layer >= 32) Log::Warning(Fmt("Layer {0} cannot be put in a layer mask", name));
        mask |= OfLayer(layer);
    }
    return mask;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint, std::uint32_t layerMask) {
    return physics_detail::PhysicsWorld::Get().OverlapPoint(worldPoint, layerMask);
}

std::vector<Collider2D*> Physics2D::ScreenPointAll(Vector2 screenPoint, std::uint32_t layerMask) {
    const ScreenToWorldFn& convert = ScreenToWorld();
    Vector2 world = screenPoint;
    if (convert) {
        world = convert(screenPoint);
    } else if (const Camera* cam = Camera::Main()) {
        world = cam->ScreenToWorldPoint(screenPoint).XY();
    }
    return OverlapPointAll(world, layerMask);
}

void Physics2D::SetScreenToWorld(ScreenToWorldFn convert) {
    ScreenToWorld() = std::move(convert);
}

EngineSystem* Physics2D::System() {
    return physics_detail::PhysicsWorld::System();
}

int Physics2D::BodyCount() {
    return physics_detail::PhysicsWorld::Get().BodyCount();
}

int Physics2D::ActiveContactPairs() {
    return physics_detail::PhysicsWorld::Get().ActivePairs();
}

}  // namespace mc
