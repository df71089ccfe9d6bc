// What cleaning a take costs, next to copying it once.
//
// A take is three seconds of mono capture at 44100 Hz: half a second of room
// noise under the silence threshold, two seconds of a voice-like signal, then
// noise again. Each benchmark times one operation of the recorder on it and
// compares it with one plain copy of the same 132300 samples, timed in the same
// run on the same machine.
//
// The allocator is told to keep the memory it frees (as a long-running game's
// heap does once warm), so that both sides measure the work on the samples and
// not the kernel handing out fresh pages for every buffer.
//
// Counters:
//   x_copy   time of the operation ÷ time of one copy of the take's samples
//   Msamples input samples handled per second (millions)
#include "voice/voice_recorder.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;

constexpr int RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int TAKE_FRAMES = 3 * RATE;

std::vector<float> TakeSamples() {
    std::vector<float> s(TAKE_FRAMES);
    for (int i = 0; i < TAKE_FRAMES; ++i) {
        const float t = float(i) / RATE;
        const float noise = 0.01f * std::sin(float(i) * 12.9898f);
        const bool voiced = t >= 0.5f && t < 2.5f;
        const float voice = 0.4f * std::sin(2.f * std::numbers::pi_v<float> * 220.f * t) *
                            std::sin(std::numbers::pi_v<float> * (t - 0.5f) / 2.f);
        s[std::size_t(i)] = voiced ? voice + noise : noise;
    }
    return s;
}

AudioClipPtr TakeClip(const std::vector<float>& samples) {
    AudioClipPtr clip = AudioClip::Create("Microphone", TAKE_FRAMES, 1, RATE);
    clip->SetData(samples, 0);
    return clip;
}

// Mean seconds of one copy of `samples`, over enough copies to be steady.
double CopySeconds(const std::vector<float>& samples) {
    std::vector<float> copy;
    const int reps = 400;
    const auto start = Clock::now();
    for (int i = 0; i < reps; ++i) {
        copy = samples;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copy.clear();
        copy.shrink_to_fit();  // a fresh allocation each time, as the operations make
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / reps;
}

template <class Op>
void RunAgainstCopy(benchmark::State& state, const std::vector<float>& samples, Op op) {
    const double copy = CopySeconds(samples);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        AudioClipPtr out = op();
        benchmark::DoNotOptimize(out.get());
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double perOp = total / double(state.iterations());
    state.counters["x_copy"] = perOp / copy;
    state.counters["Msamples"] = double(samples.size()) / perOp / 1e6;
}

// The whole clean-up of a take: trim, boost and both fades.
void BM_TrimBoostFade(benchmark::State& state) {
    const std::vector<float> samples = TakeSamples();
    const AudioClipPtr take = TakeClip(samples);
    RunAgainstCopy(state, samples, [&] {
        return VoiceRecorder::TrimSilence(take, TAKE_FRAMES, VoiceRecorder::SILENCE_THRESHOLD,
                                          VoiceRecorder::PAD_SECONDS);
    });
}
BENCHMARK(BM_TrimBoostFade)->Unit(benchmark::kMicrosecond);

// The fades alone, on a take that is loud from end to end.
void BM_FadeInOut(benchmark::State& state) {
    std::vector<float> samples = TakeSamples();
    for (float& v : samples) v += 0.1f;
    const AudioClipPtr take = TakeClip(samples);
    RunAgainstCopy(state, samples, [&] { return VoiceRecorder::ApplyFadeInOut(take, 8.f, 8.f); });
}
BENCHMARK(BM_FadeInOut)->Unit(benchmark::kMicrosecond);

// A silent take: the scan runs over the whole take and finds nothing loud.
void BM_TrimSilentTake(benchmark::State& state) {
    std::vector<float> samples(TAKE_FRAMES, 0.005f);
    const AudioClipPtr take = TakeClip(samples);
    RunAgainstCopy(state, samples, [&] {
        return VoiceRecorder::TrimSilence(take, TAKE_FRAMES, VoiceRecorder::SILENCE_THRESHOLD,
                                          VoiceRecorder::PAD_SECONDS);
    });
}
BENCHMARK(BM_TrimSilentTake)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
