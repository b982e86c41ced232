#!/usr/bin/python3
"""Every text size of a view follows the desktop's text size setting.

A view that gives a text a pixel size of its own (`font.pixelSize: 14`, or a style's unscaled
`KivoTheme.bodyMedium.size`) keeps it at the desktop's default while the theme's styles grow
with the setting: at 1.5 the headings grow and the row under them does not, and a subtitle ends
larger than its title. A size goes through the theme's scale (`KivoTheme.scaled(px)`, a factor
of `KivoTheme.textScale`) or comes from a style's font (`KivoTheme.bodyMedium.font.pixelSize`,
already scaled), or from a property of the view that is itself set that way (`line.pixelSize`).
A size drawn to fit a shape or a box (the initials in an avatar's circle, a number shrunk to its
field) says so with `// fits its box` on its line."""
import os
import re
import tempfile
import unittest

SOURCE = os.environ.get("KIVO_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# A size set on a font or a text size property of a view: `font.pixelSize: …` or a
# `pixelSize: …` of its own (a property handed on to a font, as SteadyText's).
SIZE = re.compile(r"(?<![\w.])(?:font\.)?pixelSize\s*:\s*(.+)$")
SCALED = re.compile(r"KivoTheme\.scaled\(|KivoTheme\.textScale|\.font\.pixelSize|\b\w+\.pixelSize\b")
FITS = "// fits its box"


def fixed_sizes(root):
    """(file, line number, line) of every text size in the views under app/ that does not go
    through the theme's scale."""
    found = []
    for folder, _, names in os.walk(os.path.join(root, "app")):
        for name in sorted(names):
            if not name.endswith(".qml"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    code = line.split("//", 1)[0]
                    for part in code.split(";"):
                        m = SIZE.search(part.strip())
                        if not m:
                            continue
                        if SCALED.search(m.group(1)) or FITS in line:
                            continue
                        found.append((os.path.relpath(path, root), number, line.strip()))
    return found


class TextSizesFollowTheDesktop(unittest.TestCase):
    def test_no_view_sets_a_fixed_text_size(self):
        found = fixed_sizes(SOURCE)
        self.assertEqual(found, [], "text sizes that do not follow the desktop's text size (use "
                         "KivoTheme.scaled(px) or a style's font):\n" + "\n".join(f"{p}:{n}: {l}" for p, n, l in found))

    def test_the_check_finds_what_it_must(self):
        cases = [
            ("font.pixelSize: 14", True),
            ("font.pixelSize: KivoTheme.labelSmall.size", True),
            ("Text { font.pixelSize: 12; elide: Text.ElideRight }", True),
            ("property real pixelSize: 16", True),
            ("font.pixelSize: compact ? 26 : 30", True),
            ("font.pixelSize: KivoTheme.scaled(14)", False),
            ("font.pixelSize: 30 * KivoTheme.textScale", False),
            ("font.pixelSize: KivoTheme.bodyMedium.font.pixelSize", False),
            ("font.pixelSize: line.pixelSize", False),
            ("font.pixelSize: root.diameter * 0.42 // fits its box", False),
            ("lineHeight: 1.25 * font.pixelSize", False),
            ("font: KivoTheme.bodySmall.font", False),
        ]
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "app"))
            for i, (line, _) in enumerate(cases):
                with open(os.path.join(root, "app", f"View{i}.qml"), "w", encoding="utf-8") as f:
                    f.write("import QtQuick\nText {\n    " + line + "\n}\n")
            flagged = {int(p[len("app/View"):-len(".qml")]) for p, _, _ in fixed_sizes(root)}
            for i, (line, fixed) in enumerate(cases):
                with self.subTest(line=line):
                    self.assertEqual(i in flagged, fixed)


if __name__ == "__main__":
    unittest.main(verbosity=2)
