#!/usr/bin/env python3
"""Presses calculator keys through XTEST while a sound recording grows, and notes when.

Usage: voice_keys.py RECORDING LOG [--seed S] [--count N] [--pace MIN MAX] [--tokens T,T,...]
Keys are tessaro-sim tokens (k0..k9, kp, kadd, ksub, ksum, kdiv, c, ce, kdy): those of --tokens,
then keys drawn at random (with --seed) up to COUNT in all, each followed by a pause drawn
between MIN and MAX seconds. RECORDING "-" presses them with no recording (no sound server).
Each press is written to LOG as "SECONDS TOKEN SENT", SECONDS on the recording's own timeline,
SENT on the monotonic clock (the one of the calculator's TESSARO_VOICE_TRACE).

The recording is raw 8-bit mono PCM at 22050 Hz growing in real time. Its sample 0 is placed on
the wall clock by watching its size: at any moment the file holds at most the samples made since
it began, so the earliest "now - size / rate" over many looks is its start (taken over the looks
near each key).

A sound server whose recording client misses its turn (PipeWire's, on a busy or stalled machine)
drops those samples for good: the start seems later from then on. LOG.lost says where, as
"SECONDS LOST" every 50 ms: the seconds of samples lost since the first key, by that second of
the recording, so that a clip over a gap is not taken for one cut short.
"""
import argparse
import ctypes
import os
import random
import time

import numpy as np

RATE = 22050
KEYSYMS = {f"k{d}": str(d) for d in range(10)}
KEYSYMS.update(kp="period", kadd="KP_Add", ksub="KP_Subtract", ksum="KP_Multiply",
               kdiv="KP_Divide", c="Next", ce="End", kdy="Return")
# Digits most of the time, as people type numbers.
DIGITS = [f"k{d}" for d in range(10)]
OTHER_KEYS = ["kadd", "ksub", "ksum", "kdiv", "kp", "kp", "c", "ce"]
RANDOM_KEYS = DIGITS * 3 + OTHER_KEYS


class Keyboard:
    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("voice_keys.py: no X display")

    def send(self, token, down):
        keysym = self.x11.XStringToKeysym(KEYSYMS[token].encode())
        code = self.x11.XKeysymToKeycode(self.display, keysym)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XFlush(self.display)


class Recording:
    def __init__(self, path):
        self.path = path
        self.starts = []  # (now, the start that the size gives)

    def look(self):
        if self.path == "-":
            return time.monotonic()
        try:
            size = os.path.getsize(self.path)
        except OSError:
            return time.monotonic()
        # The clock after the size: a pause between the two (a busy machine) then only makes
        # this start later, which the earliest one overrules. Read before, it made the start
        # too early by the pause and every key after it late on the recording.
        now = time.monotonic()
        if size > 0:
            self.starts.append((now, now - size / RATE))
        return now

    def start(self, moment):
        """The start as seen from the looks in the 2 s after the moment: on a busy machine the
        recording may lose samples, which moves its start later for the time after."""
        near = [s for t, s in self.starts if moment <= t < moment + 2.0]
        return min(near or [s for _, s in self.starts] or [0.0])

    def lost(self, since, step=0.05, ahead=0.5):
        """(second of the recording, seconds lost by then) from the moment on. Every look's
        start is at or after the true one, which never moves earlier: the least start of the
        looks in the half second after a moment, and the least of those up to the end, is
        close above it; a file written late raises a look's start only for a while."""
        if not self.starts:
            return []
        looks = np.array(sorted(self.starts))
        times, starts = looks[:, 0], looks[:, 1]
        moments = np.arange(max(since, times[0]), times[-1] - ahead, step)
        if len(moments) == 0:
            return []
        first = np.searchsorted(times, moments)
        last = np.searchsorted(times, moments + ahead)
        least = np.array([starts[a:b].min() if b > a else np.inf for a, b in zip(first, last)])
        least = np.minimum.accumulate(least[::-1])[::-1]
        return [(t - s, s - least[0]) for t, s in zip(moments, least)]

    def wait_until(self, moment):
        while self.look() < moment:
            time.sleep(0.002)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("recording")
    parser.add_argument("log")
    parser.add_argument("--seed", type=int)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--pace", type=float, nargs=2, default=(0.25, 1.5))
    parser.add_argument("--tokens", default="")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    tokens = [t for t in args.tokens.split(",") if t]
    while len(tokens) < args.count:
        # Numbers of at most six figures: the display takes no more than fourteen.
        digits = len(tokens) - max((i for i, t in enumerate(tokens) if t not in DIGITS), default=-1) - 1
        tokens.append(rng.choice(RANDOM_KEYS if digits < 6 else OTHER_KEYS))
    keyboard = Keyboard()
    recording = Recording(args.recording)
    # Looks at the recording for a while first, so that its start is known before the keys.
    moment = recording.look()
    recording.wait_until(moment + 0.3)
    pressed = []
    moment = recording.look()
    for token in tokens:
        recording.wait_until(moment)
        pressed.append((time.monotonic(), token))
        keyboard.send(token, True)
        recording.wait_until(time.monotonic() + 0.03)
        keyboard.send(token, False)
        moment += rng.uniform(*args.pace)
    recording.wait_until(moment + 1.0)
    with open(args.log, "w") as log:
        for at, token in pressed:
            log.write(f"{at - recording.start(at):.4f} {token} {at:.4f}\n")
    if args.recording != "-" and pressed:
        with open(args.log + ".lost", "w") as lost:
            for at, seconds in recording.lost(pressed[0][0] - 0.5):
                lost.write(f"{at:.3f} {seconds:.4f}\n")


if __name__ == "__main__":
    main()
