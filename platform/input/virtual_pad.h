#pragma once
// A game controller made in software, for tests and input scripts ("pad-axis",
// "pad-button"): SDL sees it as one more plugged-in controller, so it reaches the game
// through exactly the path a real pad takes (the controller subsystem, the "added" event,
// the stick's dead zone, the d-pad, the A/B/Start keys, the shoulders' Tab).
//
// Attach plugs it in (starting SDL's controller subsystem if nobody has); the input system
// opens it on its next pump. Values set here are taken in by SDL at the next pump too, so
// they show in Input::GetAxisRaw from the next frame on. Like simulated input, attaching
// joins the input system to the engine's frame. Detach unplugs it and stops the
// subsystem again if Attach started it. While it is plugged in, controllers count also
// when the window does not have the keyboard focus (a headless window never has it), so
// a script's pad plays on; real pads then do the same. Main thread only.
#include <optional>
#include <string_view>

namespace mc {

enum class PadAxis { LeftX, LeftY, RightX, RightY };
enum class PadButton {
    A,
    B,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftShoulder,
    RightShoulder
};

class VirtualPad {
  public:
    // True once plugged in (also when it already was); false when SDL cannot make it.
    static bool Attach();
    static void Detach();
    static bool IsAttached();
    // -1..1 (clamped), as controllers report it: x grows to the right, y downward.
    // Attaches first when needed; false when the pad cannot be attached.
    static bool SetAxis(PadAxis axis, float value);
    static bool SetButton(PadButton button, bool down);
};

// "LeftX", "LeftY", "RightX", "RightY" / "A", "B", "Start", "DpadUp", "DpadDown",
// "DpadLeft", "DpadRight", "LeftShoulder", "RightShoulder" (case-insensitive); nullopt for
// an unknown name.
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::optional<PadButton> PadButtonFromName(std::string_view name);

}  // namespace mc
