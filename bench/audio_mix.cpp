// How many voices one core mixes in real time.
//
// Each run mixes N looping sources, every one at its own pitch between 0.5 and
// 2 (the pitches the game's areas use, and everything between), for one second
// of 48 kHz stereo output, in device-sized blocks, through the groups, the
// listener volume and the limiter: exactly the work of the device callback.
//
// Counters:
//   realtime_x        seconds of audio mixed per second of wall time (> 1 keeps up)
//   sources_per_core  N × realtime_x: how many such sources one core could carry
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/audio/audio_system.h"

namespace {

using namespace mc;

constexpr int BLOCK = 1024;

// A second of a voice-like tone at the recorder's rate, so every source resamples.
AudioClipPtr VoiceClip(float hz) {
    constexpr int RATE = 44100;
    auto clip = AudioClip::Create("voice", RATE, 1, RATE);
    std::vector<float> s(RATE);
    for (int i = 0; i < RATE; ++i) {
        const float t = float(i) / RATE;
        s[std::size_t(i)] = 0.3f * std::sin(2.f * std::numbers::pi_v<float> * hz * t) +
                            0.1f * std::sin(2.f * std::numbers::pi_v<float> * 2.f * hz * t);
    }
    clip->SetData(s, 0);
    return clip;
}

void BM_MixSources(benchmark::State& state) {
    const int n = int(state.range(0));
    AudioSystem::Init(false);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pitch(0.5f, 2.f);
    const AudioMixerGroup groups[] = {AudioMixerGroup::None, AudioMixerGroup::Effects,
                                      AudioMixerGroup::Music};
    std::vector<AudioSourcePtr> sources;
    for (int i = 0; i < n; ++i) {
        auto src = AudioSystem::CreateSource();
        src->SetClip(VoiceClip(180.f + 20.f * float(i % 16)));
        src->SetLoop(true);
        src->SetPitch(pitch(rng));
        src->SetVolume(0.2f);
        src->SetOutputGroup(groups[i % 3]);
        src->Play();
        sources.push_back(src);
    }
    AudioSystem::Mixer().SetFloat("SFXVolume", -6.f);
    std::vector<float> out(std::size_t(BLOCK) * AudioSystem::OUTPUT_CHANNELS);
    const int rate = AudioSystem::SampleRate();
    for (auto _ : state) {
        for (int done = 0; done < rate; done += BLOCK) {
            AudioSystem::RenderForTests(out, std::min(BLOCK, rate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    // One second of audio per iteration: as rates, these read as audio seconds
    // per wall second, and source-seconds per wall second.
    state.counters["realtime_x"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sources_per_core"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    sources.clear();
    AudioSystem::Shutdown();
}
BENCHMARK(BM_MixSources)->Arg(1)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
