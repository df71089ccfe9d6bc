// What cleaning a take costs, next to copying it once.
//
// A take is three seconds of mono capture at 44100 Hz: half a second of room
// noise under the silence threshold, two seconds of a voice-like signal, then
// noise again. Each benchmark times one operation of the recorder on it and,
// just before each operation, one memcpy of the whole take (all 132300 samples,
// from the clip the operation reads) into a buffer of the same size made once up
// front. Timing the two in turns
// lets a busy machine slow both alike, and the median of the per-turn ratios
// leaves out the turns a preemption spoiled.
//
// The allocator is told to keep the memory it frees (as a long-running game's
// heap does once warm), so that the operation measures its work on the samples
// and not the kernel handing out fresh pages for its new clip.
//
// A three-second take (with its copy and the trimmed clip) is more than the core's own cache
// holds, so both the operation and the copy mostly wait on the shared cache and memory, and
// how much they wait depends on what else the machine runs. The half-second take of
// BM_TrimBoostFadeInCache stays in the core's cache from one turn to the next: there the
// ratio is how fast the trim forms its samples next to how fast memcpy moves them, and it
// moves little with what else the machine runs. A trim that keeps up with the copy only while
// both wait on memory shows here.
//
// Counters:
//   x_copy   median over the turns of (time of the operation ÷ time of the copy
//            made just before it)
//   x_copy_total  the operations' total time ÷ the copies' total time
//   x_copy_best   the operation's fastest turn ÷ the copy's fastest turn (each side at its
//            least disturbed)
//   Msamples input samples handled per second (millions)
#include "voice/voice_recorder.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using namespace mc;
using Clock = std::chrono::steady_clock;

constexpr int RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int TAKE_FRAMES = 3 * RATE;

// `frames` of noise with a voice over the middle two thirds (from 0.5 s to 2.5 s of a
// three-second take).
std::vector<float> TakeSamples(int frames = TAKE_FRAMES) {
    const float seconds = float(frames) / RATE;
    const float voiceFrom = seconds / 6.f, voiceSpan = seconds * 2.f / 3.f;
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / RATE;
        const float noise = 0.01f * std::sin(float(i) * 12.9898f);
        const bool voiced = t >= voiceFrom && t < voiceFrom + voiceSpan;
        const float voice = 0.4f * std::sin(2.f * std::numbers::pi_v<float> * 220.f * t) *
                            std::sin(std::numbers::pi_v<float> * (t - voiceFrom) / voiceSpan);
        s[std::size_t(i)] = voiced ? voice + noise : noise;
    }
    return s;
}

AudioClipPtr TakeClip(const std::vector<float>& samples) {
    AudioClipPtr clip = AudioClip::Create("Microphone", int(samples.size()), 1, RATE);
    clip->SetData(samples, 0);
    return clip;
}

template <class Op>
void RunAgainstCopy(benchmark::State& state, const AudioClipPtr& take, Op op) {
    // The copy reads the very samples the operation reads: the take's own.
    const SampleBuffer& samples = take->DataUnlocked();
    std::vector<float> copy(samples.size(), 1.f);
    std::vector<double> ratios;
    double opTotal = 0.0, copyTotal = 0.0;
    double opBest = 1e30, copyBest = 1e30;
    for (auto _ : state) {
        const auto c0 = Clock::now();
        std::memcpy(copy.data(), samples.data(), samples.size() * sizeof(float));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto c1 = Clock::now();
        AudioClipPtr out = op();
        benchmark::DoNotOptimize(out.get());
        const auto c2 = Clock::now();
        const double copySeconds = std::chrono::duration<double>(c1 - c0).count();
        const double opSeconds = std::chrono::duration<double>(c2 - c1).count();
        copyTotal += copySeconds;
        opTotal += opSeconds;
        copyBest = std::min(copyBest, copySeconds);
        opBest = std::min(opBest, opSeconds);
        if (copySeconds > 0.0) ratios.push_back(opSeconds / copySeconds);
    }
    if (ratios.empty() || opTotal <= 0.0) return;
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2),
                     ratios.end());
    state.counters["x_copy"] = ratios[ratios.size() / 2];
    state.counters["x_copy_total"] = opTotal / copyTotal;
    if (copyBest > 0.0) state.counters["x_copy_best"] = opBest / copyBest;
    state.counters["Msamples"] =
        double(samples.size()) * double(state.iterations()) / opTotal / 1e6;
}

// The whole clean-up of a take: trim, boost and both fades.
void BM_TrimBoostFade(benchmark::State& state) {
    const std::vector<float> samples = TakeSamples();
    const AudioClipPtr take = TakeClip(samples);
    RunAgainstCopy(state, take, [&] {
        return VoiceRecorder::TrimSilence(take, TAKE_FRAMES, VoiceRecorder::SILENCE_THRESHOLD,
                                          VoiceRecorder::PAD_SECONDS);
    });
}
BENCHMARK(BM_TrimBoostFade)->Unit(benchmark::kMicrosecond);

// The same clean-up of a half-second take, which stays in the core's cache with its copy.
void BM_TrimBoostFadeInCache(benchmark::State& state) {
    constexpr int frames = RATE / 2;
    const std::vector<float> samples = TakeSamples(frames);
    const AudioClipPtr take = TakeClip(samples);
    RunAgainstCopy(state, take, [&] {
        return VoiceRecorder::TrimSilence(take, frames, VoiceRecorder::SILENCE_THRESHOLD,
                                          VoiceRecorder::PAD_SECONDS);
    });
}
BENCHMARK(BM_TrimBoostFadeInCache)->Unit(benchmark::kMicrosecond);

// The fades alone, on a take that is loud from end to end.
void BM_FadeInOut(benchmark::State& state) {
    std::vector<float> samples = TakeSamples();
    for (float& v : samples) v += 0.1f;
    const AudioClipPtr take = TakeClip(samples);
    RunAgainstCopy(state, take, [&] { return VoiceRecorder::ApplyFadeInOut(take, 8.f, 8.f); });
}
BENCHMARK(BM_FadeInOut)->Unit(benchmark::kMicrosecond);

// A silent take: the scan runs over the whole take and finds nothing loud.
void BM_TrimSilentTake(benchmark::State& state) {
    std::vector<float> samples(TAKE_FRAMES, 0.005f);
    const AudioClipPtr take = TakeClip(samples);
    RunAgainstCopy(state, take, [&] {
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
