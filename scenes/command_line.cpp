/*
 * Turns the argument list into an Options value or a one-line error. ParseCommandLine walks the
 * list once from left to right, and an option that takes a value consumes the argument after it.
 * Numbers then go through NumberParser and a range check. The first problem ends the walk, so
 * after a failure Opts holds whatever the earlier arguments set; look at Error before using it. A
 * repeated option is accepted and the last one wins.
 */
#include "scenes/command_line.h"

#include "platform/runtime/number_parser.h"

namespace mc {

const char* UsageText() {
    return "Usage: meadow-choir [options]\n"
           "  --headless         no window and no audio device (offscreen drawing, silent)\n"
           "  --windowed         start in a window instead of the saved display mode\n"
           "  --frame-time S     advance both clocks S seconds per frame, as fast as possible\n"
           "  --frames N         quit after N frames\n"
           "  --scene NAME       start in scene NAME (menu, game, gallery, world)\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --data-dir DIR     keep saves, voices, settings and the log in DIR\n"
           "  --script FILE      play timed input events from FILE\n"
           "  --help             show this text\n";
}

namespace {
// Leaves `out` untouched when the text is not a number. The caller's range check sees the value
// after narrowing to float.
bool ParseFloat(const std::string& s, float& out) {
    double v = 0.0;
    if (!NumberParser::Parse(s, v)) return false;
    out = float(v);
    return true;
}
}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.Opts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it as an option. The argument is
        // taken as it stands, even with leading dashes: "--scene --help" asks for a scene called
        // "--help".
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.Error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--windowed") {
            o.Windowed = true;
        } else if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--frame-time") {
            if (!value(v)) return r;
            float f = 0.f;
            // Above 0 and up to 3600 inclusive: 0.02 passes, 0 and 3601 do not.
            if (!ParseFloat(v, f) || f <= 0.f || f > 3600.f) {
                r.Error = "--frame-time wants seconds greater than 0, got '" + v + "'";
                return r;
            }
            o.FrameTime = f;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            if (!NumberParser::ParseWhole(v, n) || n <= 0) {
                r.Error = "--frames wants a whole number greater than 0, got '" + v + "'";
                return r;
            }
            o.Frames = n;
        } else if (a == "--scene") {
            if (!value(o.Scene)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.Screenshot)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.DataDir)) return r;
        } else if (a == "--script") {
            if (!value(o.Script)) return r;
        } else {
            r.Error = "unknown option '" + a + "' (see --help)";
            return r;
        }
        // By now `i` points at the value while `a` still refers to the option. An empty value is
        // refused because an empty string in Options means the option was not given.
        if ((a == "--scene" || a == "--screenshot" || a == "--data-dir" || a == "--script") &&
            args[i].empty()) {
            r.Error = a + " needs a non-empty value";
            return r;
        }
    }
    return r;
}

}  // namespace mc
