/*
 * Points SDL's disk audio driver at raw sample files through environment variables, and makes and
 * reads such files. A DiskAudio object owns a temporary directory and saves each variable before
 * changing it, so its destructor can put the environment back. The speech path runs from text to a
 * WAV file, to raw floats, to a padded microphone take, with the first two steps done by shell
 * commands. The environment belongs to the whole process, so objects whose lifetimes overlap must
 * end in reverse order of their making.
 */
#include "tests/support/disk_audio.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mc::test {

namespace {

// Single quotes keep the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

DiskAudio::DiskAudio(int delayMs) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mc_disk_audio_XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards tmpl holds the real directory
    // name. _dir must be set before the table below, whose paths are built from it.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory");
    _dir = tmpl;
    const std::pair<const char*, std::string> vars[] = {
        {"SDL_AUDIODRIVER", "disk"},
        {"SDL_DISKAUDIOFILEIN", InputPath()},
        {"SDL_DISKAUDIOFILE", OutputPath()},
        {"SDL_DISKAUDIODELAY", std::to_string(delayMs)},
    };
    for (const auto& [name, value] : vars) {
        Saved s{name, false, {}};
        if (const char* old = std::getenv(name)) {
            // Had tells a variable that was set to an empty string from one that was not set at
            // all; the destructor treats the two differently.
            s.Had = true;
            s.Value = old;
        }
        _saved.push_back(s);
        setenv(name, value.c_str(), 1);
    }
    SetInput({});  // a capture device needs its file to exist
}

DiskAudio::~DiskAudio() {
    for (const Saved& s : _saved) {
        if (s.Had) {
            setenv(s.Name.c_str(), s.Value.c_str(), 1);
        } else {
            unsetenv(s.Name.c_str());
        }
    }
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

std::string DiskAudio::InputPath() const {
    return _dir + "/capture_in.raw";
}
std::string DiskAudio::OutputPath() const {
    return _dir + "/output.raw";
}

void DiskAudio::SetInput(const std::vector<float>& samples) const {
    WriteRawFloat(InputPath(), samples);
}

std::vector<float> DiskAudio::ReadOutput() const {
    return ReadRawFloat(OutputPath());
}

bool HaveTool(const std::string& tool) {
    return Run("command -v " + Quote(tool));
}

bool MakeSpeechWav(const std::string& text, const std::string& wavPath) {
    return Run("espeak-ng -w " + Quote(wavPath) + " " + Quote(text)) &&
           std::filesystem::exists(wavPath);
}

bool ConvertToRawFloat(const std::string& from, const std::string& rawPath, int rate,
                       int channels) {
    std::ostringstream cmd;
    cmd << "sox " << Quote(from) << " -t raw -e floating-point -b 32 -L -c " << channels << " -r "
        << rate << " " << Quote(rawPath);
    return Run(cmd.str());
}

std::vector<float> ReadRawFloat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops an incomplete last sample: 10 bytes give 2 floats. A file that cannot be
    // opened gives no bytes and so an empty vector.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float),
                reinterpret_cast<char*>(samples.data()));
    return samples;
}

SpokenTake SpeakIntoMicrophone(const std::string& text, const std::string& workDir, int rate,
                               float level, double leadSeconds, double totalSeconds) {
    SpokenTake take;
    // The counter lasts for the whole process, so several takes in one workDir get file names of
    // their own.
    static int spoken = 0;
    const std::string stem = workDir + "/spoken" + std::to_string(++spoken);
    if (!MakeSpeechWav(text, stem + ".wav") ||
        !ConvertToRawFloat(stem + ".wav", stem + ".raw", rate, 1)) {
        return take;
    }
    take.Phrase = ReadRawFloat(stem + ".raw");
    for (float& s : take.Phrase) s *= level;
    take.Mic.assign(std::size_t(double(rate) * leadSeconds), 0.f);
    take.Mic.insert(take.Mic.end(), take.Phrase.begin(), take.Phrase.end());
    // The max only ever lets the take grow: at 16000 Hz and 8 seconds it is padded to 128000
    // samples, while a longer lead and phrase stay uncut.
    take.Mic.resize(std::max(take.Mic.size(), std::size_t(double(rate) * totalSeconds)), 0.f);
    return take;
}

void WriteRawFloat(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(samples.data()),
              std::streamsize(samples.size() * sizeof(float)));
}

}  // namespace mc::test
