#!/usr/bin/env python3
"""Finds the stretches of sound in 8-bit unsigned mono PCM at 22050 Hz.

Usage: voice_bursts.py FILE [FILE...]
A .wav file is read from its data chunk, anything else as raw samples. For each file prints one
line per burst, "START END" in seconds, and then "loud SECONDS": how long it sounded in all.
A burst is a run of 10 ms windows whose mean distance from the mid level 128 is above a
threshold; gaps shorter than 60 ms are bridged (the clips have short pauses inside words).
"""
import sys
import wave

RATE = 22050
WINDOW = RATE // 100
THRESHOLD = 3.0
BRIDGE = 6


def samples(path):
    if path.endswith(".wav"):
        with wave.open(path, "rb") as w:
            return w.readframes(w.getnframes())
    with open(path, "rb") as f:
        return f.read()


def loud_windows(data):
    loud = []
    for at in range(0, len(data) - WINDOW + 1, WINDOW):
        chunk = data[at:at + WINDOW]
        loud.append(sum(abs(b - 128) for b in chunk) / WINDOW > THRESHOLD)
    return loud


def bursts(loud):
    found = []
    start = None
    quiet = 0
    for i, on in enumerate(loud + [False] * (BRIDGE + 1)):
        if on:
            if start is None:
                start = i
            quiet = 0
        elif start is not None:
            quiet += 1
            if quiet > BRIDGE:
                found.append((start, i - quiet + 1))
                start = None
                quiet = 0
    # A window is 220 samples, a little less than 10 ms: over a minute the difference is 136 ms.
    return [(a * WINDOW / RATE, b * WINDOW / RATE) for a, b in found]


for path in sys.argv[1:]:
    loud = loud_windows(samples(path))
    for a, b in bursts(loud):
        print(f"{a:.2f} {b:.2f}")
    print(f"loud {sum(loud) * WINDOW / RATE:.2f}")
