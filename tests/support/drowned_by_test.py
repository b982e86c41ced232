#!/usr/bin/python3
"""The window tests' check of what a side heard: a tone is heard when it is well above the
others, drowned when another is as loud, and a silent window is reported as silence, never as
one of the other tones (0 is not louder than 20 x 0)."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import drowned_by  # noqa: E402

RATE = 48000


def tones(*parts):
    """Half a second of the given (frequency, amplitude) sines, summed, as 16-bit samples."""
    return [int(sum(a * math.sin(2 * math.pi * hz * i / RATE) for hz, a in parts)) for i in range(RATE // 2)]


class DrownedBy(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("the tone alone is heard", tones((660, 12000)), None),
            ("a faint other tone does not drown it", tones((660, 12000), (880, 300)), None),
            ("another tone as loud drowns it", tones((660, 8000), (880, 8000)), "880 Hz"),
            ("the first drowning tone is named", tones((660, 2000), (440, 9000), (1000, 9000)), "440 Hz"),
            ("digital silence is silence", [0] * (RATE // 2), "silence"),
            ("a hiss far below any tone is silence", tones((880, 20)), "silence"),
            ("an empty window is silence", [], "silence"),
        ]
        for name, samples, expected in cases:
            with self.subTest(name):
                self.assertEqual(drowned_by(samples, RATE, 660.0, (880.0, 440.0, 1000.0)), expected)


if __name__ == "__main__":
    unittest.main()
