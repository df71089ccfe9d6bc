#pragma once
// Runs of the real game binary for the end-to-end tests: one data directory the game keeps
// its save, voices and log in across runs, an input script per run (--script), SDL's
// offscreen video driver, and either the dummy audio driver or SDL's disk driver, which
// reads the microphone from a file and writes everything the game plays to another.
//
//   test::GameRunner game(dir.Path(), dir.File("data"));
//   const test::GameRun run = game.Run("1.0 key Enter\n3.0 quit\n", {"--windowed"},
//                                      test::RunAudio::Disk(micFile, dir.File("out.raw")));
//   run.Log;     // this run's lines of the game's log
//   run.Output;  // the left channel of what the game played
//   game.KeepScreenshots();  // the pictures of the scripts' "screenshot" lines, when asked
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace mc::test {

// One line of an input script (platform/input/input_script.h): "<at> <what>\n", the time
// written as a stream writes a double ("16.5", "0.05").
std::string ScriptLine(double at, const std::string& what);

// What the game hears and plays in a run.
struct RunAudio {
    // False: the dummy driver (silent, no microphone).
    bool OnDisk = false;
    // Raw float32 samples the capture device reads (mono at the capture rate); an empty name
    // gives it an empty file, so a take records silence.
    std::string MicFile;
    // Where the output device writes (raw float32 interleaved stereo at the output rate).
    std::string OutputFile;
    // Milliseconds the device waits per buffer (SDL_DISKAUDIODELAY): a small value lets it
    // write far ahead of the game's frames; -1 keeps SDL's own, about real time.
    int DelayMs = -1;

    static RunAudio Dummy() { return {}; }
    static RunAudio Disk(std::string micFile, std::string outputFile, int delayMs = -1) {
        return {true, std::move(micFile), std::move(outputFile), delayMs};
    }
};

struct GameRun {
    ProcessResult Process;
    std::string Log;            // this run's lines of the game's log
    std::vector<float> Output;  // disk runs: the left channel of the output, at its rate
};

class GameRunner {
  public:
    // Scripts, silent microphone files and screenshots go into `workDir`; the game plays
    // over `dataDir` (made when missing).
    GameRunner(std::string workDir, std::string dataDir);

    const std::string& DataDir() const { return _dataDir; }
    // A file of the data directory.
    std::string DataFile(const std::string& name) const;
    // Where a script's screenshot `name` goes: "<prefix><name>.png" in the work directory.
    std::string Shot(const std::string& name) const;
    void SetShotPrefix(std::string prefix) { _shotPrefix = std::move(prefix); }

    // Runs the game with `options` (e.g. "--scene", "game", "--frame-time", "1"), the data
    // directory and `script` (the script's text, written to a file of its own); `env` is
    // added to the child's environment (a language, say). Waits at most `timeoutSeconds`.
    GameRun Run(const std::string& script, const std::vector<std::string>& options,
                const RunAudio& audio = RunAudio::Dummy(),
                const std::map<std::string, std::string>& env = {}, int timeoutSeconds = 400);

    // Copies every picture of the work directory to MC_SCREENSHOT_DIR when that is set.
    void KeepScreenshots() const;

  private:
    std::string _workDir;
    std::string _dataDir;
    std::string _shotPrefix;
    int _runs = 0;
};

}  // namespace mc::test
