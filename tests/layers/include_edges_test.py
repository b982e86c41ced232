#!/usr/bin/python3
"""The layering of App and the host: which area may include or import which.

Every `#include "..."` of our own files and every `import Kivo.<Module>` in app/ and host/ must
follow an edge of the table below, so a wrong-way arrow fails here rather than in review. An
include names its path from app/ unless the file lies in the includer's own folder. A folder that
has no row fails too: a new area decides its place in the table when it is added."""
import os
import re
import tempfile
import unittest

SOURCE = os.environ.get("KIVO_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Beside its own files, an area may use the areas listed for it (and nothing above them).
# Plain logic at the bottom; the server, the session and its data; the call engine; the desktop
# around calls; the kit; the navigation; screens; the root that puts them together.
BASE = {"core/state"}
SERVER = BASE | {"core/net", "core/l10n", "core/api", "core/session", "core/data", "core/sip", "core/platform"}
VIEWS = SERVER | {"core/theme", "core/widgets", "core/audio", "core/call_ui", "core/navigation"}
ALLOWED = {
    "core/state": set(),
    "core/channel": set(),
    "core/sip/ua": set(),
    "core/sip/media": {"core/sip/ua"},
    "core/net": BASE,
    "core/l10n": BASE,
    "core/theme": BASE | {"core/l10n"},
    "core/api": BASE | {"core/net"},
    "core/platform": BASE | {"core/channel", "core/l10n", "core/net"},
    "core/sip": BASE | {"core/sip/ua", "core/sip/media"},
    "core/session": BASE | {"core/api", "core/sip", "core/l10n", "core/platform"},
    "core/data": BASE | {"core/api", "core/session", "core/sip", "core/l10n"},
    "core/audio": SERVER | {"core/sip/media"},
    "core/call_ui": SERVER | {"core/channel"},
    "core/widgets": BASE | {"core/l10n", "core/theme"},
    "core/navigation": BASE | {"core/data"},
    "features/shell/liquid_tabs": BASE | {"core/l10n", "core/theme", "core/widgets"},
    "features/onboarding": VIEWS,
    "features/calls": VIEWS,
    "features/call_screen": VIEWS | {"features/calls"},
    "features/shell": VIEWS | {"features/calls", "features/shell/liquid_tabs"},
    "features/recents": VIEWS | {"features/calls"},
    "features/voicemail": VIEWS | {"features/calls", "features/recents"},
    "features/directory": VIEWS | {"features/calls"},
    # The Calls settings list and pick the media engine's audio devices.
    "features/settings": VIEWS | {"features/calls", "core/sip/media"},
    "root": VIEWS | {"core/channel", "features/onboarding", "features/calls", "features/call_screen",
                     "features/shell", "features/shell/liquid_tabs", "features/recents",
                     "features/voicemail", "features/directory", "features/settings"},
    "host": {"core/channel"},
}

# Where each area lives; the longest folder that holds a file names its area.
FOLDERS = {"app/" + area: area for area in ALLOWED if area not in ("root", "host")}
FOLDERS.update({"app/root": "root", "host": "host"})
SOURCES = (".h", ".cpp", ".qml")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
IMPORT = re.compile(r"^\s*import\s+(Kivo\.\w+)", re.M)
URI = re.compile(r"\bURI\s+(Kivo\.\w+)")


def area_of(rel, folders):
    if os.path.dirname(rel) == "app":
        return "root"  # the entry point
    best = None
    for folder, area in folders.items():
        if rel.startswith(folder + "/") and (best is None or len(folder) > len(best[0])):
            best = (folder, area)
    return best[1] if best else None


def scan(root, allowed, folders):
    """Every problem found, as text: an edge the table does not allow, an include that names no
    file of ours, a file outside every area, a module no area builds."""
    problems = []
    sources, modules = [], {}
    for top in ("app", "host"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                if name == "CMakeLists.txt":
                    with open(os.path.join(root, rel), encoding="utf-8") as f:
                        for uri in URI.findall(f.read()):
                            modules[uri] = area_of(rel, folders)
                elif name.endswith(SOURCES):
                    sources.append(rel)
    for rel in sorted(sources):
        area = area_of(rel, folders)
        if area is None:
            problems.append(f"{rel}: its folder has no row in the table")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        used = []
        if rel.endswith(".qml"):
            for uri in IMPORT.findall(text):
                if uri not in modules:
                    problems.append(f"{rel}: imports {uri}, which no area builds")
                else:
                    used.append((uri, modules[uri]))
        else:
            for name in INCLUDE.findall(text):
                if name.endswith(".moc"):
                    continue
                beside = os.path.normpath(os.path.join(os.path.dirname(rel), name)).replace(os.sep, "/")
                if os.path.isfile(os.path.join(root, beside)):
                    target = beside
                elif os.path.isfile(os.path.join(root, "app", name)):
                    target = "app/" + name
                else:
                    problems.append(f"{rel}: includes \"{name}\", neither beside it nor a path from app/")
                    continue
                used.append((name, area_of(target, folders)))
        for what, other in used:
            if other != area and other not in allowed.get(area, set()):
                problems.append(f"{rel}: {area} may not use {other} ({what})")
    return problems


def cycle(allowed):
    """One cycle of the table as a list of areas, or None."""
    state = {}

    def visit(area, path):
        state[area] = "open"
        for other in sorted(allowed.get(area, ())):
            if state.get(other) == "open":
                return path[path.index(other):] + [other]
            if other not in state:
                found = visit(other, path + [other])
                if found:
                    return found
        state[area] = "done"
        return None

    for area in sorted(allowed):
        if area not in state:
            found = visit(area, [area])
            if found:
                return found
    return None


class IncludeEdges(unittest.TestCase):
    def test_the_tree_follows_the_table(self):
        self.assertTrue(os.path.isdir(os.path.join(SOURCE, "app")), f"no source tree at {SOURCE}")
        problems = scan(SOURCE, ALLOWED, FOLDERS)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_the_table_points_one_way(self):
        self.assertIsNone(cycle(ALLOWED))
        self.assertEqual(cycle({"a": {"b"}, "b": {"c"}, "c": {"a"}}), ["a", "b", "c", "a"])

    def test_the_scanner_finds_each_kind_of_fault(self):
        # A small tree: "low" may be used by "high", never the other way.
        files = {
            "app/core/low/CMakeLists.txt": "kivo_qml_module(low_qml URI Kivo.Low)",
            "app/core/high/CMakeLists.txt": "kivo_qml_module(high_qml URI Kivo.High)",
            "app/core/low/thing.h": "#pragma once\n",
            "app/core/high/user.h": '#include "core/low/thing.h"\n#include "user_part.h"\n',
            "app/core/high/user_part.h": "",
            "app/core/high/View.qml": "import QtQuick\nimport Kivo.Low\n",
        }
        rows = [
            ("wrong-way include", "app/core/low/bad.cpp", '#include "core/high/user.h"\n',
             ["app/core/low/bad.cpp: core/low may not use core/high (core/high/user.h)"]),
            ("wrong-way import", "app/core/low/Bad.qml", "import Kivo.High\n",
             ["app/core/low/Bad.qml: core/low may not use core/high (Kivo.High)"]),
            ("bare name from another folder", "app/core/low/bare.cpp", '#include "user.h"\n',
             ['app/core/low/bare.cpp: includes "user.h", neither beside it nor a path from app/']),
            ("module nobody builds", "app/core/high/Odd.qml", "import Kivo.Nowhere\n",
             ["app/core/high/Odd.qml: imports Kivo.Nowhere, which no area builds"]),
            ("folder without a row", "app/core/new/x.h", "", ["app/core/new/x.h: its folder has no row in the table"]),
            ("moc output", "app/core/low/item.cpp", '#include "item.moc"\n', []),
        ]
        for what, path, text, expected in rows:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for rel, content in {**files, path: text}.items():
                    os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                    with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                        f.write(content)
                table = {"core/low": set(), "core/high": {"core/low"}}
                self.assertEqual(scan(root, table, {"app/" + a: a for a in table}), expected)


if __name__ == "__main__":
    unittest.main()
