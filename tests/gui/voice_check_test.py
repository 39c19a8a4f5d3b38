#!/usr/bin/python3
"""voice_check.py's clip matcher on two pieces of one PipeWire recording (unsigned 8-bit, 22050 Hz,
mono) of key "1" pressed under a full CPU load: one played whole, one the server played broken
(a different shape for 120 ms, then a 10 ms hole). Each must be found where its sound begins and
ends with its own length, within 15 ms (a correct match is within one period of the voice; the
broken one was once found 32 ms early, which failed the checker's stretch and wholeness checks).
Between clips the recording is digital silence, so its first and last non-zero samples are where
the clip's sound begins and ends."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import voice_check as vc  # noqa: E402

CLIP = os.path.join(HERE, "..", "..", "resources", "voice", "S1.wav")
# piece, the key's moment in it, samples the recording lost in the 300 ms after the key
PIECES = [("clean-clip.raw", 0.1875, 0.0), ("broken-clip.raw", 0.2403, 0.0053)]
NEAR = 0.015


class ClipMatcher(unittest.TestCase):
    def test_the_clip_is_found_where_its_sound_begins(self):
        clip = vc.Clip(CLIP)
        for name, key, lost in PIECES:
            with self.subTest(name):
                with open(os.path.join(HERE, "recordings", name), "rb") as f:
                    recording = np.frombuffer(f.read(), np.uint8).astype(float) - 128
                sample, _ = vc.find(recording, clip, key - 0.03 - lost, key + vc.SEARCH)
                self.assertIsNotNone(sample)
                onset = sample / vc.RATE
                sound = np.nonzero(recording)[0] / vc.RATE
                start = np.nonzero(clip.samples)[0][0] / vc.RATE
                self.assertLessEqual(abs(onset + start - sound[0]), NEAR, (onset, sound[0]))
                self.assertLessEqual(abs(onset + clip.length - sound[-1]), NEAR, (onset, sound[-1]))


if __name__ == "__main__":
    unittest.main()
