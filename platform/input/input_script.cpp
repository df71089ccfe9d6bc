/*
 * Parses input scripts and plays them into the input system. ParseInputScript turns the text into
 * events sorted by time; InputScript::Play stores them in the one Player and installs Feed, which
 * the input system calls each frame before it takes its events in. Feed hands the due events to
 * Apply, which sends keys, pointer, wheel and text through the Simulate calls and so through the
 * same queue as real input. Axis overrides, screenshots, focus, the virtual pad, log lines and
 * quitting act directly. Taps and clicks are split over two frames through NextFrame.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/files/files.h"
#include "platform/input/virtual_pad.h"
#include "platform/render/camera.h"
#include "platform/render/window.h"
#include "platform/runtime/application.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/number_parser.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace mc {

namespace {

// Counting \r as blank lets files with Windows line ends parse. For " ab " b is 1 and e is 2, so 2
// - 1 + 1 = 2 characters remain; a blank line gives an empty string.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Parses one non-empty line; returns an error text or "".
std::string ParseLine(const std::string& line, ScriptEvent& ev) {
    // Words are split at whitespace. The event is filled in as the line is read, so after an error
    // it may be half set and the caller must drop it.
    std::istringstream in(line);
    std::string timeText, cmd;
    in >> timeText >> cmd;
    if (!NumberParser::Parse(timeText, ev.Time) || ev.Time < 0.0)
        return "the time '" + timeText + "' is not a number of seconds >= 0";
    if (cmd.empty()) return "a command is missing after the time";
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    // This helper and point follow ParseLine's own convention: an empty string means success,
    // anything else is the error text to pass on.
    auto wantArgs = [&](std::size_t lo, std::size_t hi) -> std::string {
        if (args.size() < lo || args.size() > hi)
            return "'" + cmd + "' takes " +
                   (lo == hi ? std::to_string(lo)
                             : std::to_string(lo) + " to " + std::to_string(hi)) +
                   " argument(s)";
        return {};
    };
    // Reads args[at] and args[at + 1], so the argument count must be checked before the call.
    auto point = [&](std::size_t at) -> std::string {
        double x = 0, y = 0;
        if (!NumberParser::Parse(args[at], x) || !NumberParser::Parse(args[at + 1], y))
            return "'" + args[at] + " " + args[at + 1] + "' is not a point";
        ev.Point = {float(x), float(y)};
        ev.HasPoint = true;
        return {};
    };
    if (cmd == "key-down" || cmd == "key-up" || cmd == "key") {
        if (auto e = wantArgs(1, 1); !e.empty()) return e;
        auto k = KeyFromName(args[0]);
        if (!k) return "unknown key '" + args[0] + "'";
        ev.K = *k;
        ev.Type = cmd == "key-down" ? ScriptEvent::Kind::KeyDown
                  : cmd == "key-up" ? ScriptEvent::Kind::KeyUp
                                    : ScriptEvent::Kind::KeyTap;
    } else if (cmd == "axis") {
        if (auto e = wantArgs(2, 2); !e.empty()) return e;
        if (args[0] != "Horizontal" && args[0] != "Vertical")
            return "unknown axis '" + args[0] + "' (Horizontal or Vertical)";
        ev.Name = args[0];
        double v = 0;
        // The word is tested before the number. Values outside -1..1 are refused here, not
        // clamped: "axis Horizontal 1.5" is an error.
        if (args[1] == "off") {
            ev.Type = ScriptEvent::Kind::AxisOff;
        } else if (NumberParser::Parse(args[1], v) && v >= -1.0 && v <= 1.0) {
            ev.Type = ScriptEvent::Kind::Axis;
            ev.Value = float(v);
        } else {
            return "an axis value is -1..1 or 'off', not '" + args[1] + "'";
        }
    } else if (cmd == "pointer" || cmd == "click") {
        if (auto e = wantArgs(2, 2); !e.empty()) return e;
        if (auto e = point(0); !e.empty()) return e;
        ev.Type = cmd == "pointer" ? ScriptEvent::Kind::Pointer : ScriptEvent::Kind::Click;
    } else if (cmd == "press" || cmd == "release") {
        if (args.size() != 0 && args.size() != 2) return "'" + cmd + "' takes no point or X Y";
        if (args.size() == 2)
            if (auto e = point(0); !e.empty()) return e;
        ev.Type = cmd == "press" ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
    } else if (cmd == "wheel") {
        if (auto e = wantArgs(1, 1); !e.empty()) return e;
        double v = 0;
        if (!NumberParser::Parse(args[0], v)) return "'" + args[0] + "' is not a number of notches";
        ev.Type = ScriptEvent::Kind::Wheel;
        ev.Value = float(v);
    } else if (cmd == "text") {
        // The text is the rest of the line after one separating space, spaces kept.
        const auto at = line.find("text") + 4;
        // In "1 text  hi" the word starts at 2, so at is 6; substr(7) drops one space and leaves "
        // hi". With nothing after the word, at equals the size, and the test keeps substr from
        // throwing.
        std::string rest = at < line.size() ? line.substr(at + 1) : "";
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
        if (rest.empty()) return "'text' needs the text to type";
        ev.Type = ScriptEvent::Kind::Text;
        ev.Name = rest;
    } else if (cmd == "screenshot") {
        if (auto e = wantArgs(1, 1); !e.empty()) return e;
        ev.Type = ScriptEvent::Kind::Screenshot;
        ev.Name = args[0];
    } else if (cmd == "focus") {
        if (auto e = wantArgs(1, 1); !e.empty()) return e;
        if (args[0] != "on" && args[0] != "off") return "'focus' takes on or off";
        ev.Type = ScriptEvent::Kind::Focus;
        ev.On = args[0] == "on";
    } else if (cmd == "pad-axis") {
        if (auto e = wantArgs(2, 2); !e.empty()) return e;
        auto axis = PadAxisFromName(args[0]);
        if (!axis) return "unknown pad axis '" + args[0] + "' (LeftX, LeftY, RightX, RightY)";
        double v = 0;
        if (!NumberParser::Parse(args[1], v) || v < -1.0 || v > 1.0)
            return "a pad axis value is -1..1, not '" + args[1] + "'";
        ev.Type = ScriptEvent::Kind::PadAxis;
        ev.Pad = int(*axis);
        ev.Value = float(v);
    } else if (cmd == "pad-button") {
        if (auto e = wantArgs(2, 2); !e.empty()) return e;
        auto button = PadButtonFromName(args[0]);
        if (!button)
            return "unknown pad button '" + args[0] +
                   "' (A, B, Start, DpadUp, DpadDown, DpadLeft, DpadRight, LeftShoulder, "
                   "RightShoulder)";
        if (args[1] != "down" && args[1] != "up") return "'pad-button' takes down or up";
        ev.Type = ScriptEvent::Kind::PadButton;
        ev.Pad = int(*button);
        ev.On = args[1] == "down";
    } else if (cmd == "position" || cmd == "label") {
        // The name is the rest of the line: object names may hold spaces ("Main Camera").
        if (args.empty()) return "'" + cmd + "' needs the name of an object";
        std::string name = args[0];
        for (std::size_t i = 1; i < args.size(); ++i) name += " " + args[i];
        ev.Type = cmd == "position" ? ScriptEvent::Kind::Position : ScriptEvent::Kind::Label;
        ev.Name = name;
    } else if (cmd == "pointer-at") {
        if (args.size() != 1 && args.size() != 3)
            return "'pointer-at' takes a path and an optional offset X Y";
        ev.Name = args[0];
        ev.Point = {0.f, 0.f};
        if (args.size() == 3)
            if (auto e = point(1); !e.empty()) return e;
        ev.Type = ScriptEvent::Kind::PointerAt;
    } else if (cmd == "quit") {
        if (auto e = wantArgs(0, 0); !e.empty()) return e;
        ev.Type = ScriptEvent::Kind::Quit;
    } else {
        return "unknown command '" + cmd + "'";
    }
    return {};
}

struct Player {
    // Must be in ascending order of Time, since Feed stops at the first event that is not due yet.
    std::vector<ScriptEvent> Events;
    std::size_t Next = 0;
    // Releases due one frame after their press (taps and clicks).
    std::vector<ScriptEvent> NextFrame;
};

Player& P() {
    static Player p;
    return p;
}

// The first active object named like the path's first part whose object at the rest of
// the path ("Root/Child/Label") is active and passes `accept`.
template <class Accept>
GameObject* FindActivePath(const std::string& path, Accept&& accept) {
    // For "Root/Child/Label" rootName is "Root" and Find gets "Child/Label". Without a slash,
    // substr(0, npos) is the whole path.
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    // Walks components, not objects: an object is reached through each live component it owns, and
    // one without any is not found as the starting point. When the rest of the path fails under
    // one match, the search goes on to the next object with that name.
    for (Component* c : AllLiveComponents()) {
        GameObject* root = c->Owner();
        if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
        GameObject* obj = slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
        if (obj != nullptr && obj->ActiveInHierarchy() && accept(*obj)) return obj;
    }
    return nullptr;
}
GameObject* FindActivePath(const std::string& path) {
    return FindActivePath(path, [](const GameObject&) { return true; });
}

// Automated checks read where things went from the log (a walk, a dragged figure).
void LogPosition(const std::string& name) {
    const GameObject* obj = FindActivePath(name);
    if (obj == nullptr) {
        Log::Warning(Fmt("Script: no active object {0}", name));
        return;
    }
    const Vector3 p = obj->Position();
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.3f %.3f", double(p.x), double(p.y));
    Log::Info(Fmt("Script: {0} at {1}", name, text));
}

// And what a label shows (a figure's name): "Root/Child/Label" starts at the first active
// object named Root whose path leads to a text.
void LogLabel(const std::string& path) {
    // The accept test passes over objects without a UIText, so the component is there when its
    // Text is read below.
    const GameObject* obj = FindActivePath(
        path, [](const GameObject& o) { return o.GetComponent<UIText>() != nullptr; });
    if (obj == nullptr) {
        Log::Warning(Fmt("Script: no active label {0}", path));
        return;
    }
    Log::Info(Fmt("Script: {0} shows \"{1}\"", path, obj->GetComponent<UIText>()->Text));
}

// Puts the pointer on an object as the player sees it now.
void PointerAt(const ScriptEvent& e) {
    GameObject* obj = FindActivePath(e.Name);
    if (obj == nullptr) {
        Log::Warning(Fmt("Script: no active object {0}", e.Name));
        return;
    }
    // A UI object is aimed at through the centre of its screen rect: x 100 and width 40 give 120.
    // The script's offset applies to world objects, in world units.
    if (UIRect* rect = obj->GetComponent<UIRect>()) {
        const Rect& r = rect->ScreenRect();
        Input::SimulatePointerMove({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        return;
    }
    Camera* cam = Camera::Main();
    if (cam == nullptr) {
        Log::Warning("Script: no main camera for pointer-at");
        return;
    }
    const Vector3 p = obj->Position();
    Input::SimulatePointerMove(cam->WorldToScreenPoint({p.x + e.Point.x, p.y + e.Point.y, p.z}));
}

// A tap or a click lets go on the next frame (at the same place).
void ReleaseNextFrame(const ScriptEvent& e, ScriptEvent::Kind release) {
    ScriptEvent up = e;
    up.Type = release;
    // With HasPoint false the release sends no move, so the button goes up wherever the pointer is
    // then. Copying the whole event keeps the key for a tap.
    up.HasPoint = false;
    P().NextFrame.push_back(up);
}

void Apply(const ScriptEvent& e) {
    switch (e.Type) {
        case ScriptEvent::Kind::KeyDown:
            Input::SimulateKeyDown(e.K);
            break;
        case ScriptEvent::Kind::KeyUp:
            Input::SimulateKeyUp(e.K);
            break;
        case ScriptEvent::Kind::KeyTap:
            Input::SimulateKeyDown(e.K);
            // TakeIn handles all of a frame's events in one pass, so down and up together would
            // leave the key never seen as held. The release therefore waits one frame.
            ReleaseNextFrame(e, ScriptEvent::Kind::KeyUp);
            break;
        case ScriptEvent::Kind::Axis:
            Input::SetAxisForTests(e.Name, e.Value);
            break;
        case ScriptEvent::Kind::AxisOff:
            Input::ClearAxisOverride(e.Name);
            break;
        case ScriptEvent::Kind::Pointer:
            Input::SimulatePointerMove(e.Point);
            break;
        case ScriptEvent::Kind::Press:
        case ScriptEvent::Kind::Release:
        case ScriptEvent::Kind::Click:  // a click always has its point
            // The move is queued before the button event, because TakeIn uses the last position it
            // has seen as the place of the press.
            if (e.HasPoint || e.Type == ScriptEvent::Kind::Click)
                Input::SimulatePointerMove(e.Point);
            if (e.Type == ScriptEvent::Kind::Release) {
                Input::SimulatePointerUp();
            } else {
                Input::SimulatePointerDown();
            }
            if (e.Type == ScriptEvent::Kind::Click) ReleaseNextFrame(e, ScriptEvent::Kind::Release);
            break;
        case ScriptEvent::Kind::Wheel:
            Input::SimulateScroll({0.f, e.Value});
            break;
        case ScriptEvent::Kind::Text:
            Input::SimulateText(e.Name);
            break;
        case ScriptEvent::Kind::Screenshot:
            Window::RequestScreenshot(e.Name);
            break;
        case ScriptEvent::Kind::Focus:
            Engine::SetFocus(e.On);
            break;
        case ScriptEvent::Kind::PadAxis:
        case ScriptEvent::Kind::PadButton: {
            const bool reached = e.Type == ScriptEvent::Kind::PadAxis
                                     ? VirtualPad::SetAxis(PadAxis(e.Pad), e.Value)
                                     : VirtualPad::SetButton(PadButton(e.Pad), e.On);
            if (!reached) Log::Warning(Fmt("Script line {0}: no virtual game controller", e.Line));
            break;
        }
        case ScriptEvent::Kind::Position:
            LogPosition(e.Name);
            break;
        case ScriptEvent::Kind::Label:
            LogLabel(e.Name);
            break;
        case ScriptEvent::Kind::PointerAt:
            PointerAt(e);
            break;
        case ScriptEvent::Kind::Quit:
            Application::Quit();
            break;
    }
}

// Runs at the start of each frame, inside the input system's pump.
void Feed() {
    auto& p = P();
    // The owed releases are taken out before anything is applied. A tap applied below adds its
    // release to the emptied list, so it is sent in the next frame and not in this one.
    auto due = std::move(p.NextFrame);
    p.NextFrame.clear();
    for (const ScriptEvent& e : due) Apply(e);
    // Script times count from the program's start, not from Play: a script begun at 5 s applies
    // its events up to 5 s in its first frame. The small addition keeps rounding from putting an
    // event off by a frame.
    const double now = Time::RealtimeSinceStartup() + 1e-9;
    while (p.Next < p.Events.size() && p.Events[p.Next].Time <= now) Apply(p.Events[p.Next++]);
}

}  // namespace

ScriptParseResult ParseInputScript(std::string_view text) {
    ScriptParseResult r;
    int lineNo = 0;
    std::size_t start = 0;
    // The <= lets start equal the size, where substr gives an empty piece, so empty text and a
    // final newline both end as a blank line. Blank lines and comments are counted too, so the
    // number in an error matches the file.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNo;
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // A '#' starts a comment, except inside the text of a "text" line.
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream probe(line);
        std::string timeWord, command;
        probe >> timeWord >> command;
        // The command must be known before the cut: "2 text a#b" types a#b, while "2 quit # end"
        // becomes "2 quit". The cut cannot empty the line, as its first character is not '#'.
        if (command != "text") {
            if (auto hash = line.find('#'); hash != std::string::npos)
                line = Trim(line.substr(0, hash));
        }
        ScriptEvent ev;
        ev.Line = lineNo;
        if (std::string err = ParseLine(line, ev); !err.empty()) {
            // One bad line rejects the whole script, so a result never carries both events and an
            // error.
            r.Events.clear();
            r.Error = "line " + std::to_string(lineNo) + ": " + err;
            return r;
        }
        r.Events.push_back(std::move(ev));
        if (end == text.size()) break;
    }
    // Stable, so events with the same time keep their order in the file, such as a pointer line
    // followed by a press.
    std::stable_sort(r.Events.begin(), r.Events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.Time < b.Time; });
    return r;
}

bool InputScript::Load(const std::string& path, std::string* error) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        if (error) *error = "cannot read the script " + path;
        return false;
    }
    // The script is parsed in full before Play runs, so a failed Load leaves a script that is
    // already playing as it was.
    ScriptParseResult r = ParseInputScript(*text);
    if (!r.Error.empty()) {
        if (error) *error = path + ", " + r.Error;
        return false;
    }
    Log::Info(Fmt("Playing the input script {0} ({1} events)", path, r.Events.size()));
    Play(std::move(r.Events));
    return true;
}

void InputScript::Play(std::vector<ScriptEvent> events) {
    auto& p = P();
    // Replaces whatever was playing, and the lines below drop its owed releases. Callers that
    // build the list themselves must pass it sorted by Time.
    p.Events = std::move(events);
    p.Next = 0;
    p.NextFrame.clear();
    Input::SetFrameFeed(Feed);
    // The feed is called from the input system's BeginFrame, so that system must be part of the
    // engine's frame.
    Engine::AddSystem(Input::System());
}

void InputScript::Stop() {
    P() = Player{};
    VirtualPad::Detach();
    Input::SetFrameFeed(nullptr);
}

bool InputScript::Playing() {
    // A script whose last event is a click still counts as playing until the release has been sent
    // a frame later.
    return P().Next < P().Events.size() || !P().NextFrame.empty();
}

}  // namespace mc
