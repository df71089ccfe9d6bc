#pragma once
// The UI system: lays out the canvases, sends the pointer and the keyboard to the widgets,
// and draws the UI above the world.
//
// Its place in the frame: at the start (after the input pump) it takes the frame's pointer,
// wheel, key and text events from Input and delivers them to the widgets, so click handlers
// run before the per-frame hooks; in DrawUI it lays out and draws every root canvas. It joins
// the engine's frame by itself when the first UI object is enabled (and puts the input
// system before itself), and tells Input which screen points the UI catches, so a click on a
// button does not also press a world object under it.
//
// Keys for screens. Escape and Enter reach the open screen through EscapeDown() and
// EnterDown(): true in a frame in which the key went down and no widget used it (an open
// dropdown list uses Escape to close itself; a focused button uses Enter to click). A
// closable screen checks UI::EscapeDown() in its per-frame step.
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/math.h"
#include "platform/ui/ui_canvas.h"

namespace mc {

class UIBehaviour;
class UIGraphic;
class UICanvas;
class GameObject;

namespace UI {
// Joins the UI (and the input system before it) to the engine's frame; safe to call often.
void EnsureSystem();
EngineSystem* System();

// The screen size in pixels: the window's drawable size, or without a window the headless
// size (1920 x 1080 unless set), so layouts work in tests.
Vector2 ScreenSize();
void SetHeadlessScreenSize(Vector2 size);

// Lays out every canvas now (the UI also does this before each event and each drawing).
void LayoutNow();

// The topmost graphic that catches the pointer at a screen point (null for none).
UIGraphic* RaycastTop(Vector2 screenPoint);
// True when the UI catches the pointer at that point (Input asks this on each press).
bool IsPointerOverUI(Vector2 screenPoint);

// Keyboard focus.
UIBehaviour* Focused();
void SetFocus(UIBehaviour* widget);
void ClearFocus();

// This frame's Escape / Enter that no widget used.
bool EscapeDown();
bool EnterDown();

// Internal to the UI widgets.
void NotifyDisabled(UIBehaviour* widget);
GameObject* RootCanvasObject(const GameObject* anyUiObject);
void SetEscapeHandler(UIBehaviour* widget);  // gets Escape/Up/Down/Enter first (open lists)
}  // namespace UI

}  // namespace mc
