#!/usr/bin/python3
"""voice_check.py's clip matcher, where a stretch of sound may begin, and a late key's journey.

The matcher runs on pieces of PipeWire recordings (unsigned 8-bit, 22050 Hz, mono) of keys
pressed under a full CPU load: a "1" played whole; a "1" the server played broken (a different
shape for 120 ms, then a 10 ms hole), once found 32 ms early; a "+" with a 5 ms hole 130 ms in,
after which its voice is half a period out of step, once found 57 ms late. Either wrong place
failed the checker's stretch and wholeness checks. Each must be found where its sound begins and
ends with its own length, within 15 ms (a correct match is within one period of the voice).
Between clips the recording is digital silence, so its first and last non-zero samples are where
the clip's sound begins and ends."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import voice_check as vc  # noqa: E402

CLIPS = os.path.join(HERE, "..", "..", "resources", "voice")
# piece, its clip, the key's moment in it, seconds the recording lost in the 300 ms after the key
PIECES = [("clean-clip.raw", "S1", 0.1875, 0.0), ("broken-clip.raw", "S1", 0.2403, 0.0053),
          ("holed-clip.raw", "SADD", 0.2053, 0.0009)]
NEAR = 0.015


class ClipMatcher(unittest.TestCase):
    def test_the_clip_is_found_where_its_sound_begins(self):
        for name, clip_name, key, lost in PIECES:
            with self.subTest(name):
                clip = vc.Clip(os.path.join(CLIPS, clip_name + ".wav"))
                with open(os.path.join(HERE, "recordings", name), "rb") as f:
                    recording = np.frombuffer(f.read(), np.uint8).astype(float) - 128
                sample, _ = vc.find(recording, clip, key - vc.EDGE - lost, key + vc.SEARCH)
                self.assertIsNotNone(sample)
                onset = sample / vc.RATE
                sound = np.nonzero(recording)[0] / vc.RATE
                start = np.nonzero(clip.samples)[0][0] / vc.RATE
                self.assertLessEqual(abs(onset + start - sound[0]), NEAR, (onset, sound[0]))
                self.assertLessEqual(abs(onset + clip.length - sound[-1]), NEAR, (onset, sound[-1]))


class StretchStarts(unittest.TestCase):
    """Whether a stretch of sound begins with a clip. "乘" opens with 40 ms about as loud as the
    threshold and its first loud window is 30 ms in, so its stretch can begin anywhere from its
    first sample to that window (once measured 24 ms before the window, close to the old 30 ms
    limit around the window alone)."""

    def test_a_stretch_begins_in_a_clips_opening_or_is_stray(self):
        clip = vc.Clip(os.path.join(CLIPS, "SSUM.wav"))
        self.assertAlmostEqual(clip.begin, 0.03, delta=0.001)
        onset = 5.0
        openings = [(onset, onset + clip.begin)]
        gaps = [(7.0, 7.3, "k1@7.00:20ms")]
        rows = [  # stretch start, stray?
            (onset + clip.begin, False),  # at the first loud window
            (onset + clip.begin + 0.025, False),
            (onset - 0.005, False),  # 5 ms before the first sample: 35 before the loud window
            (onset - 0.025, False),
            (onset - 0.045, True),
            (onset + clip.begin + 0.045, True),
            (6.0, True),  # where no clip is
            (7.1, False),  # inside samples the recording lost
        ]
        for start, stray in rows:
            with self.subTest(start=start):
                found = vc.strays([(start, start + 0.2)], openings, gaps)
                self.assertEqual(found, [start] if stray else [])


class Journey(unittest.TestCase):
    """A key heard late is followed through the calculator's trace, to the step that took the
    time. The key is sent at SENT; the X server's stamp is the monotonic clock in milliseconds cut
    to 32 bits (SENT is past that, as on a machine up for 50 days)."""
    SENT = 5_000_000.0

    def rows(self, *steps):
        """(seconds after SENT, step, value, faults) to trace rows."""
        return [(self.SENT + t, step, value, faults) for t, step, value, faults in steps]

    def test_the_step_that_took_the_time_is_named(self):
        x_ms = int(self.SENT * 1000 + 1) % 2 ** 32
        rows = [  # trace, the next key's moment, what is said
            (self.rows((0.002, "key", x_ms, 10), (0.215, "clip", 5778, 13),
                       (0.216, "written", 11556, 4)), None,
             "X server 1 ms, window's thread 2 ms, clip handed over 215 ms (3 pages read from "
             "disk), written 216 ms"),
            (self.rows((-0.5, "written", 11556, 4), (0.002, "key", x_ms, 10),
                       (0.003, "clip", 5778, 10), (0.214, "written", 11556, 6)), None,
             "X server 1 ms, window's thread 2 ms, clip handed over 3 ms (0 pages read from "
             "disk), written 214 ms (2 pages read from disk since the previous write)"),
            # The next key's rows are its own.
            (self.rows((0.002, "key", x_ms, 10), (0.402, "key", x_ms + 400, 10),
                       (0.403, "clip", 5778, 10)), self.SENT + 0.4,
             "X server 1 ms, window's thread 2 ms, no clip handed over"),
            (self.rows((-0.3, "key", x_ms - 300, 10), (-0.29, "clip", 5778, 10)), None,
             "the window never had the key"),
        ]
        for trace, following, said in rows:
            with self.subTest(said):
                self.assertEqual(vc.journey(trace, self.SENT, following), said)


if __name__ == "__main__":
    unittest.main()
