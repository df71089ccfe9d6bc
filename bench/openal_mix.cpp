// How many pitched voices one core mixes in real time, next to OpenAL Soft mixing the same
// voices with the same (linear) resampler in the same block size, timed in the same run.
//
// Both mix N looping one-second voices recorded at 44100 Hz, each at its own pitch between
// 0.5 and 2, into 48 kHz stereo float, 1024 frames per call. OpenAL Soft renders through
// its loopback device (no sound card), its sources centred and without distance
// attenuation; the game's mixer also runs its groups and its limiter, as in the game.
//
// Counters (for each N):
//   sources_per_core  N x (seconds of audio mixed per second of wall time)
//   x_openal          the game's sources_per_core / OpenAL Soft's (measured just before)
//
// Built only when OpenAL Soft's development files are installed (Debian libopenal-dev).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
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

std::map<int, double> g_openAlPerCore;  // N -> sources per core

std::vector<float> VoiceSamples(float hz) {
    std::vector<float> s(CLIP_RATE);
    for (int i = 0; i < CLIP_RATE; ++i) {
        const float t = float(i) / CLIP_RATE;
        s[std::size_t(i)] = 0.3f * std::sin(2.f * std::numbers::pi_v<float> * hz * t) +
                            0.1f * std::sin(2.f * std::numbers::pi_v<float> * 2.f * hz * t);
    }
    return s;
}

std::vector<float> Pitches(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pitch(0.5f, 2.f);
    std::vector<float> p(static_cast<std::size_t>(n));
    for (float& v : p) v = pitch(rng);
    return p;
}

// Seconds of wall time per second of audio, over the state's iterations.
template <class RenderSecond>
double TimeSeconds(benchmark::State& state, RenderSecond renderSecond) {
    const auto start = Clock::now();
    for (auto _ : state) renderSecond();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return wall / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_OpenAlSoft(benchmark::State& state) {
    const int n = int(state.range(0));
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !render) {
        state.SkipWithError("OpenAL Soft has no loopback device");
        return;
    }
    ALCdevice* device = openLoopback(nullptr);
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,           ALC_FREQUENCY,   OUT_RATE,
                            ALC_MONO_SOURCES,         n + 16,          0};
    ALCcontext* context = device ? alcCreateContext(device, attrs) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        state.SkipWithError("no OpenAL Soft loopback context");
        if (device) alcCloseDevice(device);
        return;
    }
    alDistanceModel(AL_NONE);
    // The linear resampler, by name.
    ALint linear = -1;
    auto resamplerName =
        reinterpret_cast<const ALchar* (*)(ALenum, ALsizei)>(alGetProcAddress("alGetStringiSOFT"));
    const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    for (ALint i = 0; resamplerName && i < count; ++i)
        if (std::strcmp(resamplerName(AL_RESAMPLER_NAME_SOFT, i), "Linear") == 0) linear = i;
    const std::vector<float> pitches = Pitches(n);
    std::vector<ALuint> buffers(static_cast<std::size_t>(n)), sources(static_cast<std::size_t>(n));
    alGenBuffers(n, buffers.data());
    alGenSources(n, sources.data());
    for (int i = 0; i < n; ++i) {
        const std::vector<float> s = VoiceSamples(180.f + 20.f * float(i % 16));
        alBufferData(buffers[std::size_t(i)], AL_FORMAT_MONO_FLOAT32, s.data(),
                     ALsizei(s.size() * sizeof(float)), CLIP_RATE);
        const ALuint src = sources[std::size_t(i)];
        alSourcei(src, AL_BUFFER, ALint(buffers[std::size_t(i)]));
        alSourcei(src, AL_LOOPING, AL_TRUE);
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0.f, 0.f, 0.f);
        alSourcef(src, AL_PITCH, pitches[std::size_t(i)]);
        alSourcef(src, AL_GAIN, 0.2f);
        if (linear >= 0) alSourcei(src, AL_SOURCE_RESAMPLER_SOFT, linear);
        alSourcePlay(src);
    }
    if (alGetError() != AL_NO_ERROR) state.SkipWithError("OpenAL Soft refused the set-up");
    std::vector<float> out(std::size_t(BLOCK) * 2);
    const double perSecond = TimeSeconds(state, [&] {
        for (int done = 0; done < OUT_RATE; done += BLOCK) {
            render(device, out.data(), std::min(BLOCK, OUT_RATE - done));
            benchmark::DoNotOptimize(out.data());
        }
    });
    g_openAlPerCore[n] = double(n) / perSecond;
    state.counters["sources_per_core"] = double(n) / perSecond;
    state.counters["resampler_linear"] = linear >= 0 ? 1 : 0;
    alDeleteSources(n, sources.data());
    alDeleteBuffers(n, buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void BM_GameMixer(benchmark::State& state) {
    const int n = int(state.range(0));
    AudioSystem::Init(false);
    const std::vector<float> pitches = Pitches(n);
    const AudioMixerGroup groups[] = {AudioMixerGroup::None, AudioMixerGroup::Effects,
                                      AudioMixerGroup::Music};
    std::vector<AudioSourcePtr> sources;
    for (int i = 0; i < n; ++i) {
        auto clip = AudioClip::Create("voice", CLIP_RATE, 1, CLIP_RATE);
        clip->SetData(VoiceSamples(180.f + 20.f * float(i % 16)), 0);
        auto src = AudioSystem::CreateSource();
        src->SetClip(clip);
        src->SetLoop(true);
        src->SetPitch(pitches[std::size_t(i)]);
        src->SetVolume(0.2f);
        src->SetOutputGroup(groups[i % 3]);
        src->Play();
        sources.push_back(src);
    }
    std::vector<float> out(std::size_t(BLOCK) * AudioSystem::OUTPUT_CHANNELS);
    const int rate = AudioSystem::SampleRate();
    const double perSecond = TimeSeconds(state, [&] {
        for (int done = 0; done < rate; done += BLOCK) {
            AudioSystem::RenderForTests(out, std::min(BLOCK, rate - done));
            benchmark::DoNotOptimize(out.data());
        }
    });
    const double perCore = double(n) / perSecond;
    state.counters["sources_per_core"] = perCore;
    if (g_openAlPerCore.count(n)) state.counters["x_openal"] = perCore / g_openAlPerCore[n];
    sources.clear();
    AudioSystem::Shutdown();
}

BENCHMARK(BM_OpenAlSoft)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameMixer)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
