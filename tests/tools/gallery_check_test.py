"""kivo-gallery --check fails a view that is blank or has a text overflowing its box, names
the shot and the text, and passes views whose texts fit (elided, wrapped or clipped)."""
import json
import os
import subprocess
import tempfile
import unittest

GALLERY = os.environ["KIVO_GALLERY"]
FAULTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gallery_faults")


class GalleryCheck(unittest.TestCase):
    def check(self, view):
        with tempfile.TemporaryDirectory() as out:
            fixture = os.path.join(out, f"{view.lower()}.json")
            with open(fixture, "w") as f:
                json.dump({"view": "file://" + os.path.join(FAULTS, f"{view}.qml")}, f)
            run = subprocess.run([GALLERY, "--check", "--size", "300x200", "--language", "en,fa", "--theme", "dark",
                                  "--form", "plain", "--out", out, fixture], capture_output=True, text=True, timeout=120)
            return run.returncode, run.stderr

    def test_faults_are_named_with_their_shot(self):
        for view, problem in [("Blank", "the view is blank"),
                              ("Overflow", 'tooNarrow "A text far wider than its box"')]:
            with self.subTest(view):
                code, said = self.check(view)
                self.assertEqual(code, 2, said)
                for language in ("en", "fa"):
                    self.assertIn(f"{view.lower()}-300x200-{language}-dark-plain.png: {problem}", said)

    def test_texts_that_fit_pass(self):
        code, said = self.check("Fits")
        self.assertEqual(code, 0, said)


if __name__ == "__main__":
    unittest.main(verbosity=2)
