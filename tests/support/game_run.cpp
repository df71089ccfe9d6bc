/*
 * Runs the game as a child process over one data directory and collects what it logged and played.
 * Run passes the script as a file and the drivers as environment variables, waits for the process,
 * then reads the log and the recording back from disk. Runs of one data directory share its log,
 * so they must follow one another.
 */
#include "tests/support/game_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/files.h"
#include "tests/support/disk_audio.h"
#include "tests/support/voice_match.h"

namespace mc::test {

// The stream's default precision keeps six significant digits: 1234.567 is written as 1234.57.
std::string ScriptLine(double at, const std::string& what) {
    std::ostringstream line;
    line << at << " " << what << "\n";
    return line.str();
}

GameRunner::GameRunner(std::string workDir, std::string dataDir)
    : _workDir(std::move(workDir)), _dataDir(std::move(dataDir)) {
    // The work directory is not made here unless the data directory lies inside it.
    std::filesystem::create_directories(_dataDir);
}

std::string GameRunner::DataFile(const std::string& name) const {
    return Files::Combine(_dataDir, name);
}

std::string GameRunner::Shot(const std::string& name) const {
    return Files::Combine(_workDir, _shotPrefix + name + ".png");
}

GameRun GameRunner::Run(const std::string& script, const std::vector<std::string>& options,
                        const RunAudio& audio, const std::map<std::string, std::string>& env,
                        int timeoutSeconds) {
    // Numbers this run's files from 1, so a later run leaves earlier scripts in place.
    const int run = ++_runs;
    const std::string scriptFile =
        Files::Combine(_workDir, "script" + std::to_string(run) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the child starts.
    std::ofstream(scriptFile, std::ios::binary) << script;
    std::vector<std::string> args = options;
    for (const std::string& a :
         {std::string("--data-dir"), _dataDir, std::string("--script"), scriptFile}) {
        args.push_back(a);
    }
    std::map<std::string, std::string> childEnv = env;
    // Set after `env` is copied, so the drivers chosen here win over the caller's entries.
    childEnv["SDL_VIDEODRIVER"] = "offscreen";
    if (audio.OnDisk) {
        std::string mic = audio.MicFile;
        if (mic.empty()) {
            // A capture device needs its file to exist.
            mic = Files::Combine(_workDir, "silent_mic" + std::to_string(run) + ".raw");
            WriteRawFloat(mic, {});
        }
        childEnv["SDL_AUDIODRIVER"] = "disk";
        childEnv["SDL_DISKAUDIOFILEIN"] = mic;
        childEnv["SDL_DISKAUDIOFILE"] = audio.OutputFile;
        if (audio.DelayMs >= 0) childEnv["SDL_DISKAUDIODELAY"] = std::to_string(audio.DelayMs);
    } else {
        childEnv["SDL_AUDIODRIVER"] = "dummy";
    }
    // The game may go on with the last run's log or start it afresh (moving the old one
    // aside): this run's lines are what follows the old text when it goes on, else all.
    const std::string logPath = DataFile("log.txt");
    // Has to be read before the child starts; a log that does not exist yet counts as empty.
    const std::string before = Files::ReadAllText(logPath).value_or("");
    GameRun result;
    result.Process = RunProcess(GameBinary(), args, childEnv, timeoutSeconds);
    const std::string log = Files::ReadAllText(logPath).value_or("");
    // With "a\n" before, "a\nb\n" after yields "b\n", while "c\n" does not begin with the old text
    // and is kept whole.
    result.Log = !before.empty() && log.compare(0, before.size(), before) == 0
                     ? log.substr(before.size())
                     : log;
    if (audio.OnDisk) result.Output = ChannelOf(ReadRawFloat(audio.OutputFile), 2, 0);
    return result;
}

// Pictures of the same name replace each other in the target folder; the shot prefix can keep them
// apart.
void GameRunner::KeepScreenshots() const {
    const char* keep = std::getenv("MC_SCREENSHOT_DIR");
    if (keep == nullptr || *keep == '\0') return;
    for (const auto& e : std::filesystem::directory_iterator(_workDir)) {
        if (e.path().extension() == ".png") {
            std::filesystem::copy_file(e.path(), std::filesystem::path(keep) / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

}  // namespace mc::test
