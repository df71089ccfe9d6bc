#pragma once
// The game's command-line options.
#include <optional>
#include <string>
#include <vector>

namespace mc {

struct Options {
    bool Headless = false;
    bool Windowed = false;
    std::optional<float> FrameTime;  // both clocks advance this much per frame, unpaced
    std::optional<long> Frames;      // quit after this many frames
    std::string Scene;               // start scene by name; empty = main menu
    std::string Screenshot;          // PNG of the last frame
    std::string DataDir;
    std::string Script;  // timed input events
    bool Help = false;
};

struct ParseResult {
    Options Opts;
    std::string Error;  // one line; empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace mc
