#pragma once
// Input: movement axes, keys, the pointer, touches, the wheel, text entry, and pointer
// presses on world objects.
//
// The input system (Input::System(), first in the frame) pumps SDL's events once per
// frame: quit, focus, window size, keys, mouse, fingers, game controllers, text. What
// happened in the pump is "this frame": GetKeyDown(Key::Space) holds during the whole frame
// in which Space went down, and no longer in the next.
//
// Axes. GetAxisRaw("Horizontal") is -1, 0 or 1 from the arrow keys and A/D (both sides
// held: 0), or the left stick beyond its dead zone (analog, -1..1) and the d-pad of any game
// controller; "Vertical" likewise from up/down, W/S, the stick and the d-pad, up positive.
// An override (SetAxisForTests, a script's axis line) replaces the axis while set.
//
// Pointer. Positions are drawable pixels with the origin at the top-left and y down (the
// same as Camera::ScreenToWorldPoint takes). A held left mouse button is the touch, so
// dragging works with a mouse: TouchCount() is 1 while the left button is held, else 0. A
// touch screen comes in through SDL's mouse emulation and so acts as the same one touch.
//
// World presses. When the left button (or a finger) goes down and the UI does not
// catch it (SetPointerOverUiQuery), the topmost world object under it gets
// GameObject::SendPointerDown(): the candidates come from the world point query (the
// physics' colliders, SetWorldPointQuery) or, without one, from sprite bounds; the topmost
// is the one drawn last (DrawOrder::RankOf).
//
// Simulation (tests and --script). Simulated events are taken in at the start of the next
// frame, exactly like SDL's: call SimulateKeyDown(Key::Space), then step a frame, and
// GetKeyDown(Key::Space) holds during that frame. Simulating joins the input system to the
// engine's frame if it is not there yet.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/event.h"
#include "platform/runtime/math.h"

namespace mc {

class GameObject;

// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Enter, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

// "Space", "Right" (or "RightArrow"), "A", "0", "Enter" (or "Return"), "Escape" (or "Esc")...
// Case-insensitive. nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum class TouchPhase { Began, Moved, Stationary };

struct Touch {
    std::int64_t FingerId = 0;  // 0: the mouse
    Vector2 Position;
    TouchPhase Phase = TouchPhase::Stationary;
};

// Text typed this frame. Commit: text to insert. Composition: the IME's text being composed
// (replaces the previous composition; empty when it ended), with the cursor in it.
struct TextInputEvent {
    enum class Kind { Commit, Composition };
    Kind Type = Kind::Commit;
    std::string Text;
    int Cursor = 0;
    int SelectionLength = 0;
};

class Input {
  public:
    // ---- reading (any time; values of the current frame) ----
    static float GetAxisRaw(std::string_view axisName);
    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    // Went down this frame, or the system repeated it while held (text field editing keys).
    static bool GetKeyRepeated(Key key);
    static bool AnyKeyDown();

    static Vector2 MousePosition();
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    // Wheel movement this frame (y positive away from the user).
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    // Touch `index` (0..TouchCount()-1); a default Touch for an index out of range.
    static Touch GetTouch(int index);

    // ---- text entry ----
    // Turns on text events and the IME (a text field got the keyboard); `caret` (screen
    // pixels) tells the IME where to show its candidates.
    static void StartTextInput(const Rect& caret);
    static void StopTextInput();
    static bool IsTextInputActive();
    // This frame's text events, in order.
    static const std::vector<TextInputEvent>& TextEvents();
    // Raised for each text event as it is taken in (start of the frame).
    static Event<const TextInputEvent&>& OnTextInput();

    // ---- hooks ----
    // Asked on every pointer press: true when the UI catches the pointer at that point.
    using PointerOverUiQuery = std::function<bool(Vector2 screenPoint)>;
    static void SetPointerOverUiQuery(PointerOverUiQuery query);
    static const PointerOverUiQuery& GetPointerOverUiQuery();
    static bool IsPointerOverUi(Vector2 screenPoint);
    // Every world object under a world point (the physics installs its colliders' query).
    using WorldPointQuery = std::function<std::vector<GameObject*>(Vector2 worldPoint)>;
    static void SetWorldPointQuery(WorldPointQuery query);
    static const WorldPointQuery& GetWorldPointQuery();
    // The topmost world object under a screen point through the main camera; null for none.
    static GameObject* PickWorldObject(Vector2 screenPoint);

    // The frame system: pumps events at the start of every frame.
    static EngineSystem* System();
    // Called at the start of every frame after the pump, before the frame's events are
    // taken in (the script player feeds its events here).
    static void SetFrameFeed(std::function<void()> feed);

    // ---- simulation (tests, scripts) ----
    static void SimulateKeyDown(Key key);
    static void SimulateKeyUp(Key key);
    static void SimulatePointerMove(Vector2 screenPoint);
    static void SimulatePointerDown(MouseButton button = MouseButton::Left);
    static void SimulatePointerUp(MouseButton button = MouseButton::Left);
    static void SimulateScroll(Vector2 delta);
    static void SimulateText(std::string text);
    static void SimulateComposition(std::string text, int cursor);
    // Replaces an axis until cleared (takes effect at once).
    static void SetAxisForTests(std::string_view axisName, float value);
    static void ClearAxisOverride(std::string_view axisName);
    // Forgets every key, button, touch, override, pending event and the frame feed. The two
    // hooks above and the text subscribers stay: other modules install them for the run.
    static void ResetForTests();
};

}  // namespace mc
