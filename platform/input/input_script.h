#pragma once
// Input scripts: timed input events for automated runs (--script FILE).
//
// One event a line, "<seconds> <command> [arguments]"; '#' starts a comment, blank lines are
// skipped. Seconds count the engine's unscaled clock from start-up (under --frame-time that
// is frames x frame time, so runs repeat exactly); an event is played at the start of the
// first frame whose clock has reached its time, in file order for equal times.
//
//   0.5  key-down Right        hold a key (names: A..Z, 0..9, Space, Enter, Escape,
//   2.0  key-up Right          Backspace, Tab, Left, Right, Up, Down, F1..F12, ...)
//   1.0  key Space             press and release (released the next frame)
//   1.0  axis Horizontal 1     set an axis to -1..1 until "axis Horizontal off"
//   3.0  pointer 640 360       move the pointer (drawable pixels, top-left origin)
//   3.1  press                 left button down (optionally "press X Y": move first)
//   3.5  release               left button up (optionally "release X Y")
//   4.0  click 100 200         move, press, and release the next frame
//   4.2  wheel -1              wheel turned toward the user by one notch
//   5.0  text Hello 世界       type the rest of the line as text input
//   6.0  screenshot shot.png   PNG of that frame
//   6.5  focus off             the window loses (on: gains) focus
//   7.0  pad-axis LeftX 1      a virtual game controller's stick: LeftX, LeftY, RightX,
//                              RightY at -1..1, as controllers report (y grows downward)
//   7.5  pad-button DpadRight down   its buttons (A, B, Start, DpadUp, DpadDown,
//                              DpadLeft, DpadRight) down or up; the pad is plugged in at
//                              its first use and reaches the game like a real one
//   8.0  position Player       log "Script: Player at X Y" (world units) for the first
//                              active object of that name (the rest of the line, single
//                              spaces) that has a component
//   8.5  label Root/Panel/Name  log 'Script: Root/Panel/Name shows "TEXT"' for the text of
//                              that label (a UIText): the first active object named Root,
//                              then the path below it (or just a name)
//   8.7  pointer-at World/WindIsland 0 -0.6   move the pointer onto an object on screen:
//                              a widget's centre (a UIRect), or a world object's position
//                              plus the optional offset in world units, through the main
//                              camera; found like a label's path; taken when it plays, so
//                              it follows the camera
//   9.0  quit                  end the run
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/math.h"

namespace mc {

struct ScriptEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        KeyTap,
        Axis,
        AxisOff,
        Pointer,
        Press,
        Release,
        Click,
        Wheel,
        Text,
        Screenshot,
        Focus,
        PadAxis,
        PadButton,
        Position,
        Label,
        PointerAt,
        Quit
    };
    double Time = 0.0;
    Kind Type = Kind::Quit;
    Key K = Key::None;
    std::string Name;   // axis name, text, screenshot path, object name
    float Value = 0.f;  // axis value, wheel notches, pad axis value
    int Pad = 0;        // PadAxis or PadButton
    Vector2 Point;
    bool HasPoint = false;
    bool On = false;  // focus, pad button down
    int Line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptEvent> Events;  // sorted by time (stable)
    std::string Error;                // "line N: ..."; empty on success
};

ScriptParseResult ParseInputScript(std::string_view text);

class InputScript {
  public:
    // Reads and parses the file; false with `error` set when it cannot be read or parsed.
    static bool Load(const std::string& path, std::string* error);
    // Plays these events from now on (replacing any script playing).
    static void Play(std::vector<ScriptEvent> events);
    // Stops playing and unplugs the virtual game controller.
    static void Stop();
    // True while events are left to play.
    static bool Playing();
};

}  // namespace mc
