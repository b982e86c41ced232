#!/usr/bin/python3
"""The living star of the sign-in screen's brand panel is drawn at its full size in the real
`kivo` window under a window manager (openbox), which opens the window narrow and then gives it
its size: the star, 440 across in the wide layout, reaches far from its middle along the row
through it, in the plain and the glass look."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from sign_in_window_test import Kivo, Screen, change_preferences, wait_for  # noqa: E402

STAR = 440


def star_reach(kivo):
    """How far (in pixels) the star's light reaches from its middle, to the left of it and above
    and a little below (the headline lies further down, the panel's edge to the right). The
    panel's colour changes only from top to bottom: a pixel clearly lighter than its row's colour
    at the panel's start edge is the star's."""
    width, height = kivo.size
    content = min(width - 32, 1360)
    left = (width - content) / 2 + 8
    right = (width - content) / 2 + 11 * (content - 16) / 20
    cx, cy = int(right + 0.3 * STAR - STAR / 2), int(height / 2)
    top, bottom = max(120, cy - 220), cy + 120
    x0 = int(max(left + 1, cx - 230))
    grounds = kivo.region((left, top, 1, bottom - top))
    block = kivo.region((x0, top, cx - x0, bottom - top))
    w = cx - x0
    reach = 0
    for row in range(bottom - top):
        ground = sum(grounds[3 * row:3 * row + 3])
        for col in range(w):
            i = 3 * (row * w + col)
            if sum(block[i:i + 3]) - ground > 24:
                reach = max(reach, ((cx - x0 - col) ** 2 + (cy - top - row) ** 2) ** 0.5)
    return reach


class BrandStarUnderAWindowManager(unittest.TestCase):
    def test_the_star_is_drawn_whole(self):
        for glass in (False, True):
            with self.subTest(glass=glass):
                screen = Screen()
                kivo = None
                try:
                    change_preferences(screen, liquidGlass=glass)
                    kivo = Kivo(screen)
                    self.assertGreaterEqual(kivo.size[0], 900, "the window opened narrow")
                    self.assertTrue(wait_for(kivo.brand_colour, timeout=30), "no sign-in screen:\n" + kivo.output())
                    # The arms turn: the reach is read again until the star has been seen whole.
                    reach = []
                    whole = wait_for(lambda: reach.append(star_reach(kivo)) or reach[-1] >= 0.3 * STAR,
                                     timeout=20, step=0.5)
                    self.assertTrue(whole, f"the star reaches {max(reach)} pixels from its middle, not about "
                                           f"{STAR // 2} (the window: {kivo.shot('brand-star')})")
                finally:
                    if kivo:
                        kivo.close()
                    screen.close()

if __name__ == "__main__":
    unittest.main(verbosity=2)
