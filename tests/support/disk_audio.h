#pragma once
// Runs SDL's real audio code on files instead of a sound card, for tests that go
// through the SDL backends (AudioSystem::Init(true), Microphone::Init(true)).
//
//   test::DiskAudio disk;                        // fresh temp dir, env set up
//   disk.SetInput(samples);                      // or a file made with the tools below
//   Microphone::Init(true);                      // SDL reads the env here
//   ... capture / play ...
//   Microphone::Shutdown();                      // quits SDL audio again
//   auto out = disk.ReadOutput();
//
// While alive it sets SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILEIN (raw float32
// samples the capture device reads, in the opened format: mono at the capture
// rate for the microphone), SDL_DISKAUDIOFILE (where the output device writes
// raw float32 interleaved stereo) and SDL_DISKAUDIODELAY (milliseconds the
// device waits per buffer; 0 runs as fast as the machine can, which suits
// capture; a small value keeps an output file from growing without end). The
// destructor restores the variables and removes the directory. SDL reads the
// driver name when its audio subsystem starts, so initialise the backends
// after making this and shut them down before it goes.
#include <string>
#include <vector>

namespace mc::test {

class DiskAudio {
  public:
    explicit DiskAudio(int delayMs = 0);
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    const std::string& Dir() const { return _dir; }
    std::string InputPath() const;
    std::string OutputPath() const;
    // Writes `samples` as the capture device's input.
    void SetInput(const std::vector<float>& samples) const;
    // Everything the output device wrote (interleaved float32).
    std::vector<float> ReadOutput() const;

  private:
    struct Saved {
        std::string Name;
        bool Had = false;
        std::string Value;
    };
    std::string _dir;
    std::vector<Saved> _saved;
};

// True when `tool` is an executable on PATH.
bool HaveTool(const std::string& tool);
// Speaks `text` into a WAV file with espeak-ng. False on failure.
bool MakeSpeechWav(const std::string& text, const std::string& wavPath);
// Converts any audio file to raw float32 at `rate` Hz with `channels` channels (sox).
bool ConvertToRawFloat(const std::string& from, const std::string& rawPath, int rate, int channels);
std::vector<float> ReadRawFloat(const std::string& path);

// What a microphone hears when `text` is spoken into it (espeak-ng, then sox): `leadSeconds` of
// silence, the phrase at `level`, silence up to `totalSeconds`; mono at `rate`.
struct SpokenTake {
    std::vector<float> Phrase;  // the phrase alone, at `level`
    std::vector<float> Mic;     // what the microphone hears
};
// Empty samples when the tools failed; `workDir` holds the intermediate files.
SpokenTake SpeakIntoMicrophone(const std::string& text, const std::string& workDir, int rate,
                               float level = 0.5f, double leadSeconds = 0.6,
                               double totalSeconds = 8.0);
void WriteRawFloat(const std::string& path, const std::vector<float>& samples);

}  // namespace mc::test
