#pragma once
// Runs the game binary (or any program) as a child process for end-to-end tests.
#include <map>
#include <string>
#include <vector>

namespace mc::test {

struct ProcessResult {
    int ExitCode = -1;  // -1 when it did not exit normally
    std::string Stdout;
    std::string Stderr;
};

// Runs `program` with `args` and extra environment variables; waits at most
// `timeoutSeconds` (then kills it and reports ExitCode -1).
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {},
                         int timeoutSeconds = 120);

// The built game executable.
std::string GameBinary();

// Starts the game binary with `args` in a child process without a window or a sound card
// (offscreen video, dummy audio), its output thrown away, and returns the child's pid
// at once: for runs a test watches or kills while they play.
int StartQuietGame(const std::vector<std::string>& args);

}  // namespace mc::test
