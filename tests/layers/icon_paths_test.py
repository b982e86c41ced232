#!/usr/bin/python3
"""Icons named by path reach a module that exists.

Views and models name a module's icons by path: `qrc:/qt/qml/Kivo/History/icons/group.svg`, or
`../../History/icons/group` relative to the kit's own icon folder. Nothing checks such a string
when the app is built or run: a renamed or moved module leaves the icon blank on screen and a
warning in the log. Every such path must name a QML module of the app, and a whole file name
must be an icon in that module's folder."""
import os
import re
import tempfile
import unittest

SOURCE = os.environ.get("KIVO_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

TOPS = ("app", "tools")
SOURCES = (".h", ".cpp", ".qml", ".js")
MODULE = re.compile(r"kivo_qml_module\(\s*\S+\s+URI\s+Kivo\.(\w+)")
# The module, and the icon's name when the literal holds one (it may end at the folder, for a
# name joined on at run time).
ICON_PATH = re.compile(r'"(?:qrc:/qt/qml/Kivo/|\.\./\.\./)(\w+)/icons/([\w.-]*)"')


def modules(root):
    """Kivo.X module name -> its folder."""
    found = {}
    for folder, _, names in os.walk(os.path.join(root, "app")):
        if "CMakeLists.txt" in names:
            with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
                for name in MODULE.findall(f.read()):
                    found[name] = folder
    return found


def scan(root):
    known = modules(root)
    problems = []
    for top in TOPS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        for module, icon in ICON_PATH.findall(line):
                            if module not in known:
                                problems.append(f"{rel}:{number}: no module Kivo.{module} holds icons/{icon}")
                                continue
                            if not icon:
                                continue
                            file = icon if icon.endswith(".svg") else icon + ".svg"
                            if not os.path.isfile(os.path.join(known[module], "icons", file)):
                                problems.append(f"{rel}:{number}: Kivo.{module} has no icons/{file}")
    return problems


class IconPaths(unittest.TestCase):
    def test_every_icon_path_names_a_module_and_its_icon(self):
        self.assertEqual(scan(SOURCE), [])

    def test_planted_paths_are_caught(self):
        cases = [
            ("a module that was renamed", 'icon: "../../Recents/icons/group"', "no module Kivo.Recents"),
            ("a full address to a gone module", 'source: "qrc:/qt/qml/Kivo/Voicemail/icons/"', "no module Kivo.Voicemail"),
            ("an icon the module lacks", 'icon: "../../Demo/icons/nothing"', "Kivo.Demo has no icons/nothing.svg"),
            ("a file name the module lacks", 'source: "qrc:/qt/qml/Kivo/Demo/icons/gone.svg"', "has no icons/gone.svg"),
        ]
        for what, line, expected in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                module = os.path.join(root, "app", "features", "demo")
                os.makedirs(os.path.join(module, "icons"))
                with open(os.path.join(module, "CMakeLists.txt"), "w") as f:
                    f.write("kivo_qml_module(kivo_demo_qml URI Kivo.Demo\n  QML_FILES Demo.qml)\n")
                with open(os.path.join(module, "icons", "here.svg"), "w") as f:
                    f.write("<svg/>")
                with open(os.path.join(module, "Demo.qml"), "w") as f:
                    f.write('Item {\n    icon: "../../Demo/icons/here"\n    ' + line + "\n}\n")
                problems = scan(root)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])
                self.assertIn("Demo.qml:3", problems[0])


if __name__ == "__main__":
    unittest.main()
