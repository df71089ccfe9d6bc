#pragma once
// 2D physics: rigid bodies, colliders, trigger contacts and point queries (Box2D underneath).
//
// The world has no gravity; the game is seen side-on but walked like a floor plan. Every
// collider lives on its object's layer (GameObject::Layer()).
//
//   auto* rb = player->AddComponent<Rigidbody2D>();          // dynamic, fixed rotation
//   player->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.4f});
//   auto* area = camp->AddComponent<CircleCollider2D>();      // no body: static
//   area->SetIsTrigger(true);
//   rb->SetVelocity({5, 0});                                  // every physics step
//   Physics2D::OverlapPointAll(p, LayerMask::GetMask({"Animal"}));
//
// Bodies. A collider belongs to the Rigidbody2D on its own object when there is an enabled
// one, and otherwise to a static body of its own. Box2D only makes contacts when one of the
// two bodies is dynamic, so moving things that must notice triggers (the player, the animal
// figures) carry dynamic bodies; camps, spots and areas are static triggers.
//
// Transforms. The physics step (Physics2D::System(), every 0.02 s of game time) first moves
// every body whose object was moved by game code since the last step (so dragging an object
// drags its body), then steps the world, then writes the positions of dynamic and kinematic
// bodies back to their objects. Objects have no rotation, so a body's angle is never written
// back; bodies have fixed rotation unless told otherwise. Scale is read when the shapes are
// built and again whenever it changes.
//
// Drawing between steps. Steps come at their own pace (a 60 Hz frame has one most of the
// time and none every sixth frame), so drawing bodies where the last step left them would
// make them judder against a camera that moves every frame. After a frame's steps, every
// dynamic and kinematic body's object gets a drawing offset (GameObject::DrawOffset) that
// puts its picture between its positions before and after the last step, as far as the
// frame's time has gone into the next one: a steady walk is drawn moving by the same amount
// every frame, one step behind the physics. An object moved by game code since the step
// (a drag, a jump with SetPosition) is drawn where it is.
//
// Triggers. When a contact that involves at least one trigger collider begins or ends, both
// objects get OnTriggerEnter2D / OnTriggerExit2D with the other object, after the world step
// (never from inside it). Enter and exit alternate strictly per pair of colliders. A collider
// that leaves the world (disabled, its object deactivated or destroyed) ends its contacts at
// once: the objects still touching it get their exit while the leaving object still exists.
// Contacts between two solid colliders block each other and send no messages.
//
// The system joins the engine's frame by itself when the first body or collider enters the
// world (adding it again with Engine::AddSystem is harmless), and installs the colliders as
// the input's world point query, so pointer presses reach the objects under the pointer.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/math.h"

namespace mc {

class Collider2D;

// Bit masks of layers, as the queries take them. Layers 0..31 can be in a mask.
struct LayerMask {
    static constexpr std::uint32_t EVERYTHING = 0xffffffffu;
    static constexpr std::uint32_t NOTHING = 0u;
    // The mask of the named layers (unknown names are registered, as NameToLayer does).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    static std::uint32_t OfLayer(int layer);
    static bool Contains(std::uint32_t mask, int layer) { return (mask & OfLayer(layer)) != 0; }
};

class Physics2D {
  public:
    // Every collider in the world under `worldPoint` whose object's layer is in `layerMask`,
    // each once, in no particular order.
    static std::vector<Collider2D*> OverlapPointAll(
        Vector2 worldPoint, std::uint32_t layerMask = LayerMask::EVERYTHING);
    // The same under a screen point (pixels, origin at the top left), through the main camera.
    static std::vector<Collider2D*> ScreenPointAll(Vector2 screenPoint,
                                                   std::uint32_t layerMask = LayerMask::EVERYTHING);

    // How screen points become world points for ScreenPointAll: the main camera's
    // conversion unless one is installed here (tests); with neither, screen points are
    // taken as world points.
    using ScreenToWorldFn = std::function<Vector2(Vector2)>;
    static void SetScreenToWorld(ScreenToWorldFn convert);

    // The frame system that steps the world (joins the frame by itself, see above).
    static EngineSystem* System();

    // Numbers for tests and the benchmark.
    static int BodyCount();
    static int ActiveContactPairs();
};

}  // namespace mc
