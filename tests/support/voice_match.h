#pragma once
// Finds where a voice sounds in a longer recording (the disk audio driver's output): the
// normalized cross-correlation of the voice with every stretch of the recording, so a take
// is found under the music at its own level, and music or other sounds alone score low.
#include <string>
#include <vector>

namespace mc::test {

struct VoiceHit {
    double Seconds = 0.0;  // where the voice starts in the recording
    float Score = 0.f;     // 1: exactly the voice (at any level); 0: nothing like it
};

// The places, in time order, where `voice` (mono at `voiceRate`) scores at least `minScore`
// in `recording` (mono at `recordingRate`); of hits closer than `minGapSeconds` only the best
// is kept. Both are brought to `recordingRate` as the game's mixer does (linear
// interpolation) and compared at about 12 kHz.
std::vector<VoiceHit> FindVoice(const std::vector<float>& recording, int recordingRate,
                                const std::vector<float>& voice, int voiceRate, float minScore,
                                double minGapSeconds);

// The moments where every one of several voices starts within `tolerance` seconds of each
// other (a chord): for each hit of the first voice, when each other voice has a hit that
// close to it. `hits` holds each voice's FindVoice result.
std::vector<double> ChordsOf(const std::vector<std::vector<VoiceHit>>& hits, double tolerance);
// The hits starting from `from` seconds (inclusive) to `to` (exclusive).
std::vector<VoiceHit> HitsBetween(const std::vector<VoiceHit>& hits, double from, double to);
// The hits as "12.5s (0.91) ...", for a failing check's message.
std::string Describe(const std::vector<VoiceHit>& hits);

// A made-up word for a voice file: a tone gliding around `baseHz` with a few formant-like
// partials under a smooth envelope, `seconds` long at `rate`, peaking near `gain`.
std::vector<float> MadeUpWord(float baseHz, float seconds, int rate = 44100, float gain = 1.f);

// The recording with every stretch of silence (below 1e-3) longer than 0.1 s cut to 0.1 s: a
// disk device that writes ahead of the game's frames fills the waits with silence.
std::vector<float> WithoutLongSilences(const std::vector<float>& in, int rate);

// One channel of interleaved samples.
std::vector<float> ChannelOf(const std::vector<float>& interleaved, int channels, int channel);
// Linear-interpolation resampling, the game's mixer's way.
std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate);

}  // namespace mc::test
