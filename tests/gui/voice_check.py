#!/usr/bin/python3
"""Checks a recording of the calculator's voice against the keys pressed while it was made.

Usage: voice_check.py SIM CLIPS RECORDING LOG [--before LOG...] [--latency-only] [--trace FILE]
SIM is tessaro-sim, which says which clip each key plays (a rejected digit plays none); CLIPS
the folder of the WAV clips; LOG the keys as voice_keys.py wrote them; --before the logs of the
keys pressed earlier in the same run, so that the simulator starts from the same state.

Each clip is found in the recording by the shape of its first 150 ms (the loudness every
millisecond, which the server's resampling keeps), the first good match between its key and
the next one; this also gives the key-to-sound latency. Prints "ok:"/"FAIL:" lines:
- every key with a clip is heard, as its own burst, starting at its key;
- a clip whose next clip came later than its length sounds whole (its end within 40 ms);
- every stretch of sound begins with a clip (clips cut by the next key run together into one
  stretch), and nothing sounds where no clip is.
Where the recording itself lost samples (LOG.lost, written by voice_keys.py), a clip over the gap
is left out of the wholeness and stretch checks, and said so; more than a quarter of them left
out fails, as a recording too broken to judge.
With --latency-only prints "latency MEDIAN_MS MAX_MS FOUND KEYS" instead. With --trace (the
calculator's TESSARO_VOICE_TRACE), a key heard late or not at all is followed on its way: when the
X server had it, the window's thread, the clip handed to the sound thread and written to the
server, and the pages each thread read from the disk meanwhile.
"""
import argparse
import json
import subprocess
import sys
import wave

import numpy as np

RATE = 22050
STEP = RATE // 1000
HEAD = 150  # steps of STEP samples
SEARCH = 0.300
MATCH = 0.6
WINDOW = RATE // 100
THRESHOLD = 3.0
BRIDGE = 0.06
WHOLE = 0.040
LATE = 20  # steps a clip may begin after the first sound that follows silence
GAP = 0.012  # samples lost by the recording beyond the margins of a clip's measures
EDGE = 0.030  # how far from its measured place a clip's sound may begin
CLIPS = {**{str(d): f"S{d}" for d in range(10)}, ".": "SP", "-": "SF", "+": "SADD", "_": "SSUB",
         "*": "SSUM", "/": "SDIV", "=": "SDY", "c": "SC", "ce": "SCE", "se": "SE"}


def read_log(path):
    """(moment in the recording, token, when it was sent on the monotonic clock or None where
    the log has no such column) a row."""
    with open(path) as f:
        return [(float(row[0]), row[1], float(row[2]) if len(row) > 2 else None)
                for row in (line.split() for line in f if line.strip())]


def read_trace(path):
    """The calculator's TESSARO_VOICE_TRACE: (seconds, step, value, major faults) a row."""
    with open(path) as f:
        return [(float(t), step, int(value), int(faults))
                for t, step, value, faults in (line.split() for line in f if line.strip())]


def journey(trace, sent, following=None):
    """Where the time of the key sent at SENT went, in milliseconds after SENT: its first "key"
    row from then, the "clip" after it and the "written" after that, each before the next key
    (sent at FOLLOWING). The X server stamps the key with its own millisecond clock, which is the
    monotonic one cut to 32 bits."""
    end = following if following is not None else float("inf")
    later = [row for row in trace if sent - 0.002 <= row[0] < end]

    def first(step, after):
        return next((row for row in later if row[1] == step and row[0] >= after), None)

    parts = []
    key = first("key", sent - 0.002)
    if key is None:
        return "the window never had the key"
    server = (key[2] - sent * 1000) % 2 ** 32
    server = server - 2 ** 32 if server > 2 ** 31 else server
    parts.append(f"X server {server:.0f} ms")
    parts.append(f"window's thread {(key[0] - sent) * 1000:.0f} ms")
    clip = first("clip", key[0])
    if clip is None:
        return ", ".join(parts + ["no clip handed over"])
    parts.append(f"clip handed over {(clip[0] - sent) * 1000:.0f} ms "
                 f"({clip[3] - key[3]} pages read from disk)")
    written = first("written", clip[0])
    if written is None:
        return ", ".join(parts + ["never written"])
    before = [row for row in trace if row[1] == "written" and row[0] < written[0]]
    read = (f" ({written[3] - before[-1][3]} pages read from disk since the previous write)"
            if before else "")
    return ", ".join(parts + [f"written {(written[0] - sent) * 1000:.0f} ms{read}"])


class Losses:
    """The recording's lost samples (voice_keys.py's LOG.lost): seconds lost between two of its
    moments. Without the file, none."""
    def __init__(self, path):
        try:
            rows = read_log(path)
        except OSError:
            rows = []
        self.at = np.array([t for t, *_ in rows])
        self.lost = np.array([float(lost) for _, lost, _ in rows])

    def _by(self, t):
        i = np.searchsorted(self.at, t, side="right") - 1
        return float(self.lost[i]) if i >= 0 else 0.0

    def between(self, a, b):
        return self._by(b) - self._by(a)


def envelope(x, width=RATE // 200):
    """The mean distance from the mid level over 5 ms (or WIDTH samples), every millisecond: the
    server's resampling changes the waveform's fine detail but keeps this shape."""
    total = np.concatenate([[0], np.cumsum(np.abs(x))])
    return (total[width:] - total[:-width])[::STEP] / width


class Clip:
    def __init__(self, path):
        with wave.open(path, "rb") as w:
            x = np.frombuffer(w.readframes(w.getnframes()), np.uint8).astype(float) - 128
        self.samples = x
        # Measured as the recording is, from its last loud window.
        self.begin, self.length = bursts(x)[0][0], bursts(x)[-1][1]
        head = envelope(x)[:HEAD]
        self.head = head - head.mean()


def find(recording, clip, at, until):
    """The recording's sample where the clip begins, and the match's score."""
    a = max(0, int(at * RATE))
    b = min(int(until * RATE), a + int(SEARCH * RATE))
    seg = envelope(recording[a:b + (HEAD + 5) * STEP])
    if len(seg) < HEAD:
        return None, 0.0
    num = np.correlate(seg, clip.head, "valid")
    total = np.concatenate([[0], np.cumsum(seg)])
    squares = np.concatenate([[0], np.cumsum(seg * seg)])
    sums = total[HEAD:] - total[:-HEAD]
    spread = np.maximum(squares[HEAD:] - squares[:-HEAD] - sums * sums / HEAD, 0)
    score = num / (np.sqrt(spread) * np.linalg.norm(clip.head) + 1e-9)
    # A clip the server played broken can match its shape best a few periods away from where it
    # is. Where its own sound begins the recording cannot be silent (a match too early, in the
    # quiet before it); and when the search starts in silence, its sound cannot begin well after
    # the recording's (too late: the sound before it would be no clip's).
    opening = round(clip.begin * RATE / STEP)
    level = envelope(recording[a:a + (opening + len(score)) * STEP + WINDOW], WINDOW)
    quiet = np.pad(level < THRESHOLD / 2, (0, opening + len(score)), constant_values=True)
    score[quiet[opening:opening + len(score)]] = -1
    if quiet[0] and not quiet[:len(level)].all():
        score[int(np.argmin(quiet)) + LATE:] = -1
    # The best match near the first good one: a later one may be where the next clip begins.
    good = np.nonzero(score[:max(1, (b - a) // STEP)] >= MATCH)[0]
    if len(good) == 0:
        return None, 0.0
    first = good[0]
    best = first + int(np.argmax(score[first:first + 120]))
    return a + best * STEP, float(score[best])


def strays(sound, openings, gaps):
    """The starts of the stretches of sound that begin with no clip. OPENINGS: each clip's first
    sample and its first loud window, in seconds; GAPS: (start, end, _) where the recording lost
    samples, so that a stretch may begin inside."""
    # A clip's stretch begins between the two, give or take 30 ms: the openings of "乘"
    # and "除" (their "ch") are as loud as the threshold for 40 ms, so the recording can cross it
    # anywhere there.
    return [a for a, _ in sound
            if not any(first - EDGE <= a <= loud + EDGE for first, loud in openings)
            and not any(o - EDGE <= a <= e for o, e, _ in gaps)]


def bursts(recording):
    n = len(recording) // WINDOW
    level = np.abs(recording[:n * WINDOW].reshape(n, WINDOW)).mean(axis=1) > THRESHOLD
    found, start, quiet = [], None, 0
    bridge = int(BRIDGE * RATE / WINDOW)
    for i, on in enumerate(list(level) + [False] * (bridge + 1)):
        if on:
            start = i if start is None else start
            quiet = 0
        elif start is not None:
            quiet += 1
            if quiet > bridge:
                # A window is 220 samples, a little less than 10 ms.
                found.append((start * WINDOW / RATE, (i - quiet + 1) * WINDOW / RATE))
                start, quiet = None, 0
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("sim")
    parser.add_argument("clips")
    parser.add_argument("recording")
    parser.add_argument("log")
    parser.add_argument("--before", nargs="*", default=[])
    parser.add_argument("--latency-only", action="store_true")
    parser.add_argument("--trace")
    args = parser.parse_args()

    earlier = [token for path in args.before for _, token, _ in read_log(path)]
    keys = read_log(args.log)
    trace = subprocess.run([args.sim, "--trace", *earlier, *(t for _, t, _ in keys)], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    voices = [json.loads(line)["voice"] for line in trace[len(earlier):]]
    with open(args.recording, "rb") as f:
        recording = np.frombuffer(f.read(), np.uint8).astype(float) - 128
    clips = {}
    losses = Losses(args.log + ".lost")

    # Each key's clip: the last name it plays (one played at the same moment is cut at once),
    # or for Equals each clip of its read-out, 420 ms after "=" and 280 ms apart.
    expected = []  # (time, token, name)
    for (at, token, _), names in zip(keys, voices):
        if token == "kdy":
            expected += [(at + (0.42 + 0.28 * (i - 1) if i else 0), token, n)
                         for i, n in enumerate(names)]
        elif names:
            expected.append((at, token, names[-1]))
    starts = sorted({at for at, *_ in keys} | {at for at, _, _ in expected})
    heard = []  # (time, token, clip, onset seconds or None)
    for at, token, name in expected:
        clip = clips.setdefault(name, Clip(f"{args.clips}/{CLIPS[name]}.wav"))
        later = [t for t in starts if t > at + 0.001]
        until = later[0] + 0.01 if later else at + SEARCH
        # Samples lost between the key and its clip bring the clip that much nearer.
        lost = losses.between(at - EDGE, at + SEARCH)
        sample, _ = find(recording, clip, at - EDGE - lost, until)
        heard.append((at, token, clip, sample / RATE if sample is not None else None))

    # PipeWire plays a mono stream louder than PulseAudio (by the square root of 2 here): the
    # recording is brought to the clips' level before its stretches of sound are measured.
    # Its first 200 ms are the clip alone (keys come at least 250 ms apart).
    part = int(0.2 * RATE)
    gains = [np.abs(recording[int(onset * RATE):][:part]).mean() / np.abs(clip.samples[:part]).mean()
             for _, _, clip, onset in heard if onset is not None]
    gain = float(np.median(gains)) if gains else 1.0
    delays = sorted(onset - at for at, _, _, onset in heard if onset is not None)
    found = len(delays)
    if args.latency_only:
        median = delays[len(delays) // 2] * 1000 if delays else float("nan")
        print(f"latency {median:.1f} {max(delays, default=0) * 1000:.1f} {found} {len(heard)}")
        return 0

    failures = 0

    def check(what, good):
        nonlocal failures
        print(("ok: " if good else "FAIL: ") + what)
        failures += 0 if good else 1

    def named(rows):
        return " ".join(f"{token}@{at:.2f}" for at, token in rows)

    missing = [(at, token) for at, token, _, onset in heard if onset is None]
    check(f"{found} of {len(heard)} clips of the keys are heard, each from its key"
          + (f" (silent: {named(missing[:10])})" if missing else ""), not missing)
    late = [(at, token) for at, token, _, onset in heard if onset is not None and onset - at > 0.2]
    check("every clip starts within 200 ms of its key"
          + (f" (late: {named(late)})" if late else ""), not late)

    # Where each clip sounds: from its onset to its end, or to the next clip's onset.
    spans = []
    for i, (at, token, clip, onset) in enumerate(heard):
        if onset is None:
            continue
        end = onset + clip.length
        nxt = next((o for _, _, _, o in heard[i + 1:] if o is not None), None)
        spans.append((onset, min(end, nxt) if nxt is not None else end, end, nxt, token,
                      onset + clip.begin))
    sound = bursts(recording / gain)

    # Where the recording lost samples over a clip, the clip ends early, or its start is missing
    # and a stretch of sound begins inside it.
    gaps = []
    for onset, stop, _, _, token, _ in spans:
        lost = losses.between(onset - 0.05, stop + 0.05)
        if lost > GAP:
            gaps.append((onset, stop, f"{token}@{onset:.2f}:{lost * 1000:.0f}ms"))
    if gaps:
        check(f"{len(gaps)} of {len(spans)} clips over samples the recording lost left out "
              f"(at most a quarter): {' '.join(g for *_, g in gaps[:10])}", len(gaps) * 4 <= len(spans))

    left_out = {o for o, _, _ in gaps}

    # A clip not cut by the next one ends with its own length.
    cut_short, whole = [], 0
    for onset, _, end, nxt, token, begin in spans:
        if nxt is not None and nxt < end + BRIDGE + 0.02:
            continue
        if onset in left_out:
            continue
        burst = next(((a, b) for a, b in sound if a <= begin + EDGE and b >= onset), None)
        whole += 1
        if burst is None or abs(burst[1] - end) > WHOLE:
            cut_short.append(f"{token}@{onset:.2f}:{(burst[1] - onset) if burst else 0:.2f}s"
                             f"/{end - onset:.2f}s")
    check(f"{whole - len(cut_short)} of {whole} clips not cut by the next key sound whole (±40 ms)"
          + (f" (not: {' '.join(cut_short[:10])})" if cut_short else ""), not cut_short)

    # Every stretch of sound begins with a clip, and none sounds where no clip is.
    stray = [f"{a:.2f}" for a in strays(sound, [(span[0], span[5]) for span in spans], gaps)]
    check(f"each of the {len(sound)} stretches of sound begins with a clip"
          + (f" (not: {' '.join(stray[:10])})" if stray else ""), not stray)
    outside = [f"{a:.2f}-{b:.2f}" for a, b in sound
               if any(not any(o - EDGE <= t <= stop + WHOLE for o, stop, *_ in spans)
                      for t in np.arange(a, b, 0.01))]
    check("nothing sounds outside the clips" + (f" ({' '.join(outside[:10])})" if outside else ""),
          not outside)
    if args.trace and (missing or late):
        trace = read_trace(args.trace)
        troubled = set(missing) | set(late)
        for i, (at, token, sent) in enumerate(keys):
            if (at, token) in troubled and sent is not None:
                following = next((s for *_, s in keys[i + 1:] if s is not None), None)
                onset = next((o for a, t, _, o in heard if a == at and t == token), None)
                heard_at = f", heard {(onset - at) * 1000:.0f} ms" if onset is not None else ""
                print(f"where {named([(at, token)])} went: {journey(trace, sent, following)}"
                      f"{heard_at}")
    print(f"counts: keys {len(keys)}, with a clip {len(heard)}, bursts heard {found}, "
          f"stretches of sound {len(sound)}, whole {whole - len(cut_short)} of {whole}, "
          f"level {gain:.2f} of the clips', over lost samples {len(gaps)}")
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main())
