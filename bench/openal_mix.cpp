// How many pitched voices one core mixes in real time, next to OpenAL Soft mixing the same
// voices with the same (linear) resampler in the same block size, timed in the same run.
//
// Both mix N looping one-second voices recorded at 44100 Hz, each at its own pitch between
// 0.5 and 2, into 48 kHz stereo float, 1024 frames per call. The voices are float samples
// (bits 32), or 16-bit ones as the game keeps the voices it reads from their files (bits 16,
// OpenAL Soft given the same 16-bit samples). OpenAL Soft renders through
// its loopback device (no sound card), its sources centred and without distance
// attenuation; the game's mixer also runs its groups and its limiter, as in the game.
//
// The two are set up side by side and take turns, one second of audio each, the one to go
// first alternating: a machine busy with other work slows both alike, and the median of
// the per-turn ratios leaves out the turns a preemption spoiled.
//
// Counters (for each N):
//   openal_per_core, game_per_core  N x (seconds of audio mixed per second of wall time)
//   x_openal        median over the turns of (OpenAL Soft's time ÷ the game's time for
//                   the same second): how many times as many voices the game's mixer carries
//   x_openal_total  OpenAL Soft's total time ÷ the game's total time
//
// Built only when OpenAL Soft's development files are installed (Debian libopenal-dev).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "platform/audio/audio_system.h"

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;

constexpr int BLOCK = 1024;
constexpr int OUT_RATE = 48000;
constexpr int CLIP_RATE = 44100;

std::vector<float> VoiceSamples(float hz) {
    std::vector<float> s(CLIP_RATE);
    for (int i = 0; i < CLIP_RATE; ++i) {
        const float t = float(i) / CLIP_RATE;
        s[std::size_t(i)] = 0.3f * std::sin(2.f * std::numbers::pi_v<float> * hz * t) +
                            0.1f * std::sin(2.f * std::numbers::pi_v<float> * 2.f * hz * t);
    }
    return s;
}

// The same voice in 16-bit samples.
std::vector<std::int16_t> VoiceSamples16(float hz) {
    const std::vector<float> f = VoiceSamples(hz);
    std::vector<std::int16_t> s(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) s[i] = std::int16_t(std::lround(f[i] * 32767.f));
    return s;
}

std::vector<float> Pitches(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pitch(0.5f, 2.f);
    std::vector<float> p(static_cast<std::size_t>(n));
    for (float& v : p) v = pitch(rng);
    return p;
}

// OpenAL Soft's loopback device playing the N voices.
class OpenAlVoices {
  public:
    // False (with the reason in *error) when OpenAL Soft cannot render this way.
    bool Open(int n, int bits, const char** error) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        _render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !_render) {
            *error = "OpenAL Soft has no loopback device";
            return false;
        }
        _device = openLoopback(nullptr);
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,           ALC_FREQUENCY,   OUT_RATE,
                                ALC_MONO_SOURCES,         n + 16,          0};
        _context = _device ? alcCreateContext(_device, attrs) : nullptr;
        if (!_context || !alcMakeContextCurrent(_context)) {
            *error = "no OpenAL Soft loopback context";
            return false;
        }
        alDistanceModel(AL_NONE);
        // The linear resampler, by name.
        auto resamplerName = reinterpret_cast<const ALchar* (*)(ALenum, ALsizei)>(
            alGetProcAddress("alGetStringiSOFT"));
        const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
        for (ALint i = 0; resamplerName && i < count; ++i)
            if (std::strcmp(resamplerName(AL_RESAMPLER_NAME_SOFT, i), "Linear") == 0) _linear = i;
        const std::vector<float> pitches = Pitches(n);
        _buffers.resize(std::size_t(n));
        _sources.resize(std::size_t(n));
        alGenBuffers(n, _buffers.data());
        alGenSources(n, _sources.data());
        for (int i = 0; i < n; ++i) {
            const float hz = 180.f + 20.f * float(i % 16);
            if (bits == 16) {
                const std::vector<std::int16_t> s = VoiceSamples16(hz);
                alBufferData(_buffers[std::size_t(i)], AL_FORMAT_MONO16, s.data(),
                             ALsizei(s.size() * sizeof(std::int16_t)), CLIP_RATE);
            } else {
                const std::vector<float> s = VoiceSamples(hz);
                alBufferData(_buffers[std::size_t(i)], AL_FORMAT_MONO_FLOAT32, s.data(),
                             ALsizei(s.size() * sizeof(float)), CLIP_RATE);
            }
            const ALuint src = _sources[std::size_t(i)];
            alSourcei(src, AL_BUFFER, ALint(_buffers[std::size_t(i)]));
            alSourcei(src, AL_LOOPING, AL_TRUE);
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0.f, 0.f, 0.f);
            alSourcef(src, AL_PITCH, pitches[std::size_t(i)]);
            alSourcef(src, AL_GAIN, 0.2f);
            if (_linear >= 0) alSourcei(src, AL_SOURCE_RESAMPLER_SOFT, _linear);
            alSourcePlay(src);
        }
        if (alGetError() != AL_NO_ERROR) {
            *error = "OpenAL Soft refused the set-up";
            return false;
        }
        return true;
    }
    ~OpenAlVoices() {
        if (_context) {
            if (!_sources.empty()) alDeleteSources(ALsizei(_sources.size()), _sources.data());
            if (!_buffers.empty()) alDeleteBuffers(ALsizei(_buffers.size()), _buffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(_context);
        }
        if (_device) alcCloseDevice(_device);
    }
    bool Linear() const { return _linear >= 0; }
    void RenderSecond() {
        for (int done = 0; done < OUT_RATE; done += BLOCK) {
            _render(_device, _out.data(), std::min(BLOCK, OUT_RATE - done));
            benchmark::DoNotOptimize(_out.data());
        }
    }

  private:
    LPALCRENDERSAMPLESSOFT _render = nullptr;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    ALint _linear = -1;
    std::vector<ALuint> _buffers, _sources;
    std::vector<float> _out = std::vector<float>(std::size_t(BLOCK) * 2);
};

// The game's mixer (its null backend, rendered directly) playing the same N voices.
class GameVoices {
  public:
    GameVoices(int n, int bits) {
        AudioSystem::Init(false);
        const std::vector<float> pitches = Pitches(n);
        const AudioMixerGroup groups[] = {AudioMixerGroup::None, AudioMixerGroup::Effects,
                                          AudioMixerGroup::Music};
        for (int i = 0; i < n; ++i) {
            const float hz = 180.f + 20.f * float(i % 16);
            AudioClipPtr clip;
            if (bits == 16) {
                const std::vector<std::int16_t> s = VoiceSamples16(hz);
                clip = AudioClip::FromPcm16("voice", CLIP_RATE, Pcm16Buffer(s.begin(), s.end()));
            } else {
                clip = AudioClip::Create("voice", CLIP_RATE, 1, CLIP_RATE);
                clip->SetData(VoiceSamples(hz), 0);
            }
            auto src = AudioSystem::CreateSource();
            src->SetClip(clip);
            src->SetLoop(true);
            src->SetPitch(pitches[std::size_t(i)]);
            src->SetVolume(0.2f);
            src->SetOutputGroup(groups[i % 3]);
            src->Play();
            _sources.push_back(src);
        }
    }
    ~GameVoices() {
        _sources.clear();
        AudioSystem::Shutdown();
    }
    void RenderSecond() {
        const int rate = AudioSystem::SampleRate();
        for (int done = 0; done < rate; done += BLOCK) {
            AudioSystem::RenderForTests(_out, std::min(BLOCK, rate - done));
            benchmark::DoNotOptimize(_out.data());
        }
    }

  private:
    std::vector<AudioSourcePtr> _sources;
    std::vector<float> _out = std::vector<float>(std::size_t(BLOCK) * AudioSystem::OUTPUT_CHANNELS);
};

template <class Mix>
double SecondsToRender(Mix& mix) {
    const auto start = Clock::now();
    mix.RenderSecond();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_VoicesAgainstOpenAlSoft(benchmark::State& state) {
    const int n = int(state.range(0)), bits = int(state.range(1));
    OpenAlVoices openAl;
    const char* error = "";
    if (!openAl.Open(n, bits, &error)) {
        state.SkipWithError(error);
        return;
    }
    GameVoices game(n, bits);
    std::vector<double> ratios;
    double openAlTotal = 0.0, gameTotal = 0.0;
    bool openAlFirst = true;
    for (auto _ : state) {
        double tOpenAl, tGame;
        if (openAlFirst) {
            tOpenAl = SecondsToRender(openAl);
            tGame = SecondsToRender(game);
        } else {
            tGame = SecondsToRender(game);
            tOpenAl = SecondsToRender(openAl);
        }
        openAlFirst = !openAlFirst;
        openAlTotal += tOpenAl;
        gameTotal += tGame;
        if (tGame > 0.0) ratios.push_back(tOpenAl / tGame);
    }
    if (ratios.empty() || gameTotal <= 0.0 || openAlTotal <= 0.0) return;
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2),
                     ratios.end());
    const double turns = double(state.iterations());
    state.counters["openal_per_core"] = double(n) * turns / openAlTotal;
    state.counters["game_per_core"] = double(n) * turns / gameTotal;
    state.counters["x_openal"] = ratios[ratios.size() / 2];
    state.counters["x_openal_total"] = openAlTotal / gameTotal;
    state.counters["resampler_linear"] = openAl.Linear() ? 1 : 0;
}

BENCHMARK(BM_VoicesAgainstOpenAlSoft)
    ->ArgNames({"voices", "bits"})
    ->ArgsProduct({{20, 100, 200}, {32, 16}})
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
