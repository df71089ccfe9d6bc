/*
 * Feeds a software controller through SDL's virtual joystick driver, with one shared PadState
 * holding the device. Setting an axis or button attaches the pad first if needed, then writes to
 * the joystick; the event pump opens the same device as a controller and reads the values back
 * from SDL. That makes two handles to one device, which is why Detach has the pump close its own
 * before the joystick is closed and unplugged. The name lookups at the end stand apart and touch
 * no state.
 */
#include "platform/input/virtual_pad.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/input/detail/input_backend.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

// A non-null Joystick is what counts as attached; the other two fields matter only for taking the
// pad down again.
struct PadState {
    SDL_Joystick* Joystick = nullptr;
    SDL_JoystickID Id = -1;
    // True only if Attach started the controller subsystem itself, so that Detach does not stop
    // one that others use.
    bool StartedSubsystem = false;
};

PadState& P() {
    static PadState state;
    return state;
}

// The virtual driver maps axis i and button i of a controller-type joystick to the
// controller's axis and button of the same number, so our indices are SDL's enumerations.
int SdlAxis(PadAxis a) {
    switch (a) {
        case PadAxis::LeftX:
            return SDL_CONTROLLER_AXIS_LEFTX;
        case PadAxis::LeftY:
            return SDL_CONTROLLER_AXIS_LEFTY;
        case PadAxis::RightX:
            return SDL_CONTROLLER_AXIS_RIGHTX;
        case PadAxis::RightY:
            return SDL_CONTROLLER_AXIS_RIGHTY;
    }
    return SDL_CONTROLLER_AXIS_LEFTX;
}

int SdlButton(PadButton b) {
    switch (b) {
        case PadButton::A:
            return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B:
            return SDL_CONTROLLER_BUTTON_B;
        case PadButton::Start:
            return SDL_CONTROLLER_BUTTON_START;
        case PadButton::DpadUp:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DpadDown:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DpadLeft:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DpadRight:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadButton::LeftShoulder:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder:
            return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    }
    return SDL_CONTROLLER_BUTTON_A;
}

// Device indices shift as controllers come and go, so the index is looked up from the lasting
// instance id when it is needed. Gives -1 when the device is gone.
int DeviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool VirtualPad::Attach() {
    // Like simulated keys, the pad joins the input system to the frame.
    Engine::AddSystem(Input::System());
    PadState& p = P();
    // Repeated calls end here, which lets SetAxis and SetButton call Attach every time.
    if (p.Joystick) return true;
    // SDL drops controller input while no window of ours has the keyboard focus; a
    // scripted pad plays on regardless (a headless window never has the focus).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(
                Fmt("The virtual game controller needs SDL's controllers: {0}", SDL_GetError()));
            return false;
        }
        p.StartedSubsystem = true;
    }
    SDL_VirtualJoystickDesc desc;
    // Fields not set below, the callbacks among them, must be zero rather than stack garbage.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The full counts of SDL's enumerations, so each index from SdlAxis and SdlButton exists on
    // the device.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Meadow Choir virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // Attaching only adds the device to SDL's list; setting values needs an open joystick.
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!joystick) {
        // Logged before the cleanup, whose SDL calls could replace the error text.
        Log::Warning(Fmt("The virtual game controller could not be attached: {0}", SDL_GetError()));
        // Undoes what was reached so far: the device may have been attached and only failed to
        // open. The state is then reset, so a later call starts afresh.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        if (p.StartedSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        p = PadState{};
        return false;
    }
    p.Joystick = joystick;
    // Kept instead of the index, which may no longer be right by the time of Detach.
    p.Id = SDL_JoystickInstanceID(joystick);
    return true;
}

void VirtualPad::Detach() {
    PadState& p = P();
    if (!p.Joystick) return;
    // The input system lets go of it first, so no handle of it outlives the device.
    InputBackend::ClosePad(p.Id);
    SDL_JoystickClose(p.Joystick);
    // The lookup comes right before use, and a device that is already gone is skipped.
    if (const int index = DeviceIndexOf(p.Id); index >= 0) SDL_JoystickDetachVirtual(index);
    if (p.StartedSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    p = PadState{};
}

bool VirtualPad::IsAttached() {
    return P().Joystick != nullptr;
}

bool VirtualPad::SetAxis(PadAxis axis, float value) {
    if (!Attach()) return false;
    // NaN and infinities become 0, the stick at rest, so even positive infinity does not mean full
    // deflection. The check comes first because clamp would let NaN through.
    const float v = std::clamp(std::isfinite(value) ? value : 0.f, -1.f, 1.f);
    // Full left is -32768 on a real stick; -32767 keeps the two ends symmetric.
    const auto raw = static_cast<Sint16>(std::lround(v * 32767.f));
    // The game does not see the value unchanged, since StickAxis applies its dead zone: 0.5 is
    // stored as 16384 and comes out as about 0.33, and anything below 0.25 reads as 0.
    return SDL_JoystickSetVirtualAxis(P().Joystick, SdlAxis(axis), raw) == 0;
}

bool VirtualPad::SetButton(PadButton button, bool down) {
    // Releasing a button also plugs the pad in if it was not attached yet.
    if (!Attach()) return false;
    return SDL_JoystickSetVirtualButton(P().Joystick, SdlButton(button),
                                        down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, PadAxis>, 4> names{{
        {"LeftX", PadAxis::LeftX},
        {"LeftY", PadAxis::LeftY},
        {"RightX", PadAxis::RightX},
        {"RightY", PadAxis::RightY},
    }};
    // The whole name has to match; "Left" finds nothing, because SameName compares lengths first.
    for (const auto& [n, a] : names)
        if (SameName(n, name)) return a;
    return std::nullopt;
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, PadButton>, 9> names{{
        {"A", PadButton::A},
        {"B", PadButton::B},
        {"Start", PadButton::Start},
        {"DpadUp", PadButton::DpadUp},
        {"DpadDown", PadButton::DpadDown},
        {"DpadLeft", PadButton::DpadLeft},
        {"DpadRight", PadButton::DpadRight},
        {"LeftShoulder", PadButton::LeftShoulder},
        {"RightShoulder", PadButton::RightShoulder},
    }};
    for (const auto& [n, b] : names)
        if (SameName(n, name)) return b;
    return std::nullopt;
}

}  // namespace mc
