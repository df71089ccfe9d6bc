#!/usr/bin/env python3
"""Synthesizes the game's interface sounds and its music loop into assets/Sounds/.

Plain Python 3 (math, random, wave): no other package is needed. The output is
deterministic, so running it again rewrites the same files. Every file is
22050 Hz, mono, 16-bit PCM, named after the sound's enumeration member.

Design notes
- Every sound starts from silence with a short smooth attack and dies away to
  silence: no clicks at either end, no square or saw waves.
- Effects peak at about -4.4 dBFS, the music at about -6 dBFS, leaving room in
  the mix for the animals' voices.
- BGM_Main is rendered into a circular buffer: note tails that run past the end
  of the loop are added to its start, so the last sample leads into the first
  exactly as any two neighbouring samples do, and the loop has no seam.

Usage: python3 tools/make_sounds.py [output_dir]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(t, attack, decay):
    """Smooth (raised-sine) attack, then exponential decay."""
    if t < 0:
        return 0.0
    if t < attack:
        s = math.sin(0.5 * math.pi * t / attack)
        return s * s
    return math.exp(-(t - attack) / decay)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buf, start_s, samples, gain=1.0, wrap=False):
    """Mixes `samples` into `buf` from `start_s` seconds; with wrap, runs round the end."""
    start = int(round(start_s * RATE))
    n = len(buf)
    for i, v in enumerate(samples):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += v * gain


def tone(freq, seconds, partials, attack=0.005, decay=0.3, glide_to=None, vibrato=0.0):
    """Additive tone. partials: (ratio, level, decay factor) triples."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** min(1.0, t / seconds)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.0 * t)
        v = 0.0
        for k, (ratio, level, dfac) in enumerate(partials):
            phases[k] += TAU * f * ratio / RATE
            v += level * math.sin(phases[k]) * envelope(t, attack, decay * dfac)
        out[i] = v
    # Every tone ends in a short raised-cosine release, so a note cut at its
    # length never clicks.
    release = min(int(0.03 * RATE), int(0.3 * n))
    for i in range(release):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / release)
    return out


BELL = [(1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.01, 0.18, 0.35), (5.43, 0.07, 0.2)]
COIN = [(1.0, 1.0, 1.0), (2.76, 0.3, 0.5), (5.40, 0.12, 0.3)]
SOFT = [(1.0, 1.0, 1.0), (2.0, 0.25, 0.7), (3.0, 0.08, 0.5)]
KALIMBA = [(1.0, 1.0, 1.0), (3.0, 0.12, 0.25), (5.2, 0.04, 0.15)]


def filtered_noise(seconds, rng, lowpass, highpass):
    """White noise through a one-pole low-pass and a one-pole high-pass (coefficients 0..1)."""
    n = int(seconds * RATE)
    out = [0.0] * n
    lp = 0.0
    hp_state = 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        lp += lowpass * (x - lp)
        hp_state += highpass * (lp - hp_state)
        out[i] = lp - hp_state
    return out


def finish(buf, peak, fade_ms=6.0):
    """Normalizes to `peak` and fades the last few milliseconds to silence."""
    top = max(abs(v) for v in buf) or 1.0
    buf = [v * peak / top for v in buf]
    n = min(len(buf), int(fade_ms * 0.001 * RATE))
    for i in range(n):
        buf[len(buf) - 1 - i] *= i / n
    return buf


# --- effects ------------------------------------------------------------------

def sfx_player_step(rng):
    # A light footfall on grass: a soft low thud under a short brushed-noise scuff.
    buf = silence(0.12)
    add(buf, 0.0, tone(140.0, 0.1, [(1.0, 1.0, 1.0)], attack=0.003, decay=0.025, glide_to=90.0))
    scuff = filtered_noise(0.09, rng, 0.2, 0.08)
    add(buf, 0.0, [v * envelope(i / RATE, 0.004, 0.018) for i, v in enumerate(scuff)], 0.6)
    return finish(buf, 0.45)


def sfx_button(up):
    # A soft wooden click: a short sine blip gliding up (press) or down (release).
    f0, f1 = (900.0, 1300.0) if up else (1100.0, 750.0)
    buf = silence(0.08)
    add(buf, 0.0, tone(f0, 0.07, SOFT, attack=0.0015, decay=0.014, glide_to=f1))
    return finish(buf, 0.5)


def sfx_buy():
    # A coin: two bright bell strikes, the second a fourth higher.
    buf = silence(0.75)
    add(buf, 0.0, tone(note_hz("B5"), 0.5, COIN, attack=0.002, decay=0.12))
    add(buf, 0.08, tone(note_hz("E6"), 0.65, COIN, attack=0.002, decay=0.2))
    return finish(buf, 0.6)


def sfx_paper_show(rng):
    # A sheet of paper unfolding: band-limited noise in a few uneven crinkles.
    buf = silence(0.42)
    noise = filtered_noise(0.42, rng, 0.3, 0.12)
    bumps = [(0.0, 0.9), (0.06, 0.6), (0.13, 1.0), (0.21, 0.5), (0.27, 0.7)]
    for i, v in enumerate(noise):
        t = i / RATE
        amp = sum(level * envelope(t - at, 0.012, 0.035) for at, level in bumps)
        buf[i] += v * amp
    return finish(buf, 0.5)


def sfx_unlock():
    # An unlock chime: a rising C major arpeggio of bells with a soft shimmer on top.
    buf = silence(1.5)
    for k, name in enumerate(["C6", "E6", "G6", "C7"]):
        add(buf, 0.09 * k, tone(note_hz(name), 1.2, BELL, attack=0.003, decay=0.35), 1.0 - 0.1 * k)
    add(buf, 0.36, tone(note_hz("G7"), 0.9, [(1.0, 1.0, 1.0)], attack=0.05, decay=0.25), 0.15)
    return finish(buf, 0.6)


def sfx_record(start):
    # Two short soft blips: rising when a take starts, falling when it ends.
    a, b = ("E5", "A5") if start else ("A5", "E5")
    buf = silence(0.3)
    add(buf, 0.0, tone(note_hz(a), 0.14, SOFT, attack=0.004, decay=0.04))
    add(buf, 0.11, tone(note_hz(b), 0.18, SOFT, attack=0.004, decay=0.05))
    return finish(buf, 0.55)


def sfx_adopt_complete():
    # A small fanfare: a rising call on a warm horn-like tone, ending on a held chord.
    horn = [(1.0, 1.0, 1.0), (2.0, 0.45, 0.8), (3.0, 0.2, 0.6), (4.0, 0.08, 0.5)]
    buf = silence(1.9)
    for at, name, length in [(0.0, "G4", 0.16), (0.14, "C5", 0.16), (0.28, "E5", 0.16)]:
        add(buf, at, tone(note_hz(name), length + 0.2, horn, attack=0.02, decay=0.12), 0.8)
    for name in ["C5", "E5", "G5", "C6"]:
        add(buf, 0.44, tone(note_hz(name), 1.45, horn, attack=0.03, decay=0.5, vibrato=0.003), 0.55)
    add(buf, 0.44, tone(note_hz("C7"), 1.2, BELL, attack=0.003, decay=0.3), 0.25)
    return finish(buf, 0.6)


# --- music --------------------------------------------------------------------

BPM = 96.0
BEAT = 60.0 / BPM
BARS = 16
LOOP_SECONDS = BARS * 4 * BEAT  # 40 s

# Two bars per chord; the second half of the loop varies the first.
PROGRESSION = [
    ("C", ["C3", "E4", "G4", "C5"]),
    ("Am", ["A2", "E4", "A4", "C5"]),
    ("F", ["F2", "F4", "A4", "C5"]),
    ("G", ["G2", "D4", "G4", "B4"]),
    ("C", ["C3", "E4", "G4", "C5"]),
    ("Em", ["E2", "E4", "G4", "B4"]),
    ("F", ["F2", "F4", "A4", "C5"]),
    ("G", ["G2", "D4", "G4", "B4"]),
]

# The tune, in beats: (start beat, note, length in beats), a gentle pentatonic line.
MELODY = [
    (0, "E5", 1), (1, "G5", 1), (2, "A5", 2), (4, "G5", 1), (5, "E5", 1), (6, "D5", 2),
    (8, "C5", 1), (9, "E5", 1), (10, "A5", 1.5), (11.5, "G5", 0.5), (12, "E5", 4),
    (16, "F5", 1), (17, "A5", 1), (18, "C6", 2), (20, "A5", 1), (21, "G5", 1), (22, "F5", 2),
    (24, "D5", 1), (25, "G5", 1), (26, "B5", 2), (28, "A5", 1), (29, "G5", 1), (30, "D5", 2),
    (32, "E5", 1), (33, "G5", 1), (34, "C6", 2), (36, "B5", 1), (37, "G5", 1), (38, "E5", 2),
    (40, "G5", 1), (41, "E5", 1), (42, "B4", 1), (43, "D5", 1), (44, "E5", 4),
    (48, "F5", 1), (49, "A5", 1), (50, "C6", 1.5), (51.5, "A5", 0.5), (52, "G5", 2),
    (54, "F5", 2), (56, "D5", 1), (57, "E5", 1), (58, "G5", 2), (60, "D5", 2), (62, "C5", 2),
]


def bgm_main():
    n = int(round(LOOP_SECONDS * RATE))
    buf = [0.0] * n
    pad = [(1.0, 1.0, 1.0), (2.0, 0.2, 1.0)]
    for k, (_, chord) in enumerate(PROGRESSION):
        bar_start = 8 * BEAT * k
        bass, *upper = chord
        # Warm pad: slow swell across the two bars, overlapping into the next chord.
        for name in upper:
            f = note_hz(name)
            for detune in (-0.35, 0.35):
                voice = tone(f + detune, 8 * BEAT + 1.0, pad, attack=1.2, decay=6.0)
                # release: fade over the last second so chords blend, not cut
                tail = int(1.0 * RATE)
                for i in range(tail):
                    voice[len(voice) - tail + i] *= 1.0 - i / tail
                add(buf, bar_start, voice, 0.035, wrap=True)
        # Soft bass on beats one and three of each bar.
        for beat in (0, 2, 4, 6):
            add(buf, bar_start + beat * BEAT,
                tone(note_hz(bass), 1.4, SOFT, attack=0.01, decay=0.45), 0.22, wrap=True)
        # Kalimba arpeggio in eighth notes.
        pattern = [0, 1, 2, 1, 0, 2, 1, 2]
        for step in range(16):
            name = upper[pattern[step % 8]]
            add(buf, bar_start + step * BEAT / 2,
                tone(note_hz(name) * 2.0, 0.9, KALIMBA, attack=0.003, decay=0.28),
                0.06 if step % 2 else 0.085, wrap=True)
    for start, name, length in MELODY:
        add(buf, start * BEAT,
            tone(note_hz(name), length * BEAT + 0.8, BELL, attack=0.008, decay=0.45 + 0.2 * length),
            0.16, wrap=True)
    # Normalize; the loop wraps round, so there is no start or end to fade.
    top = max(abs(v) for v in buf)
    return [v * 0.5 / top for v in buf]


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0)))))
                      for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Sounds")
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(20240607)
    sounds = {
        "SFX_PlayerStep": sfx_player_step(rng),
        "SFX_BTNCommon_Up": sfx_button(True),
        "SFX_BTNCommon_Down": sfx_button(False),
        "SFX_Buy": sfx_buy(),
        "SFX_PaperShow": sfx_paper_show(rng),
        "SFX_UnlockAnimal": sfx_unlock(),
        "SFX_RecordStart": sfx_record(True),
        "SFX_RecordEnd": sfx_record(False),
        "SFX_AdoptComplete": sfx_adopt_complete(),
        "BGM_Main": bgm_main(),
    }
    for name, samples in sounds.items():
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
