#!/usr/bin/python3
"""The layering of App and the host: which area may include or import which.

Every way one of our files can reach another area must follow an edge of the table below, so a
wrong-way arrow fails here rather than in review: an `#include` of our own files (with quotes or
angle brackets), a QML `import Kivo.<Module>`, a QML directory import (`import "../other"`), a
`qrc:/qt/qml/Kivo/<Module>/` address in QML or C++, and a library of ours a CMakeLists.txt links.
An include names its path from app/ unless the file lies in the includer's own folder. A folder
that has no row fails too: a new area decides its place in the table when it is added."""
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
    "core/navigation": BASE | {"core/api", "core/data"},
    # The one recording engine and its player, which the history and the Inbox both play through.
    "core/recording": SERVER | {"core/audio", "core/theme", "core/widgets"},
    "features/shell/liquid_tabs": BASE | {"core/l10n", "core/theme", "core/widgets"},
    "features/onboarding": VIEWS,
    "features/calls": VIEWS,
    "features/call_screen": VIEWS | {"features/calls"},
    "features/shell": VIEWS | {"features/calls", "features/shell/liquid_tabs"},
    "features/history": VIEWS | {"features/calls", "core/recording"},
    "features/inbox": VIEWS | {"features/calls", "core/recording"},
    "features/directory": VIEWS | {"features/calls"},
    # The Calls settings list and pick the media engine's audio devices.
    "features/settings": VIEWS | {"features/calls", "core/sip/media"},
    # The parts of the call history: the Calls list and the caller build on the rooms, and all
    # three on what the history shares at its top, never the other way.
    "features/history/rooms": VIEWS | {"features/calls", "core/recording", "features/history"},
    "features/history/list": VIEWS | {"features/calls", "core/recording", "features/history", "features/history/rooms"},
    "features/history/caller": VIEWS | {"features/calls", "core/recording", "features/history",
                                        "features/history/rooms"},
    "root": VIEWS | {"core/channel", "core/recording", "features/onboarding", "features/calls", "features/call_screen",
                     "features/shell", "features/shell/liquid_tabs", "features/history",
                     "features/inbox", "features/directory", "features/settings"},
    "host": {"core/channel"},
}

# Where each area lives; the longest folder that holds a file names its area.
FOLDERS = {"app/" + area: area for area in ALLOWED if area not in ("root", "host")}
FOLDERS.update({"app/root": "root", "host": "host"})
SOURCES = (".h", ".cpp", ".qml")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ANGLE_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.M)
IMPORT = re.compile(r"^\s*import\s+(Kivo\.\w+)", re.M)
DIRECTORY_IMPORT = re.compile(r'^\s*import\s+"([^"]+)"', re.M)
QRC_MODULE = re.compile(r"qrc:/qt/qml/Kivo/(\w+)/")
URI = re.compile(r"\bURI\s+(Kivo\.\w+)")
# The libraries of ours an area builds: kivo_core_library(name ...) and kivo_qml_module(name ...),
# whose plugin target is the name with "plugin" after it.
LIBRARY = re.compile(r"\b(?:kivo_core_library|kivo_qml_module)\(\s*(\w+)")
CMAKE_WORD = re.compile(r"\b(\w+)\b")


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
    sources, modules, libraries, cmake = [], {}, {}, {}
    for top in ("app", "host"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                if name == "CMakeLists.txt":
                    with open(os.path.join(root, rel), encoding="utf-8") as f:
                        text = re.sub(r"#.*", "", f.read())
                    cmake[rel] = text
                    for uri in URI.findall(text):
                        modules[uri] = area_of(rel, folders)
                    for target in LIBRARY.findall(text):
                        libraries[target] = libraries[target + "plugin"] = area_of(rel, folders)
                elif name.endswith(SOURCES):
                    sources.append(rel)
    for rel, text in sorted(cmake.items()):
        area = area_of(rel, folders)
        for target in sorted(set(CMAKE_WORD.findall(text))):
            other = libraries.get(target)
            if other is not None and other != area and other not in allowed.get(area, set()):
                problems.append(f"{rel}: {area} may not use {other} ({target})")
    for rel in sorted(sources):
        area = area_of(rel, folders)
        if area is None:
            problems.append(f"{rel}: its folder has no row in the table")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        used = []
        for name in QRC_MODULE.findall(text):
            uri = "Kivo." + name
            if uri not in modules:
                problems.append(f"{rel}: names qrc:/qt/qml/Kivo/{name}/, which no area builds")
            else:
                used.append((f"qrc:/qt/qml/Kivo/{name}/", modules[uri]))
        if rel.endswith(".qml"):
            for uri in IMPORT.findall(text):
                if uri not in modules:
                    problems.append(f"{rel}: imports {uri}, which no area builds")
                else:
                    used.append((uri, modules[uri]))
            for path in DIRECTORY_IMPORT.findall(text):
                if path.startswith("qrc:"):
                    continue  # its module was read above
                target = os.path.normpath(os.path.join(os.path.dirname(rel), path)).replace(os.sep, "/")
                used.append((f'"{path}"', area_of(target + "/", folders)))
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
            # Angle brackets are for the system's and libraries' headers; one of ours there is still an edge.
            for name in ANGLE_INCLUDE.findall(text):
                if os.path.isfile(os.path.join(root, "app", name)):
                    used.append((f"<{name}>", area_of("app/" + name, folders)))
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


# The areas whose work crosses threads (GStreamer's streaming threads, the channel's socket, the
# state's file workers): a queued call there is a hand-over to the target's thread. Anywhere else a
# queued call only defers, and deferring has one way, state::deferToNextTurn.
THREADED = {"core/state", "core/channel", "core/sip/ua", "core/sip/media"}
ZERO_TIMER = re.compile(r"\bsingleShot\s*\(\s*0\s*,")
INVOKE = re.compile(r"\binvokeMethod\s*\(")


def statement_at(text, start):
    """The text from `start` to the end of its statement: the `;` outside every bracket."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == ";" and depth <= 0:
            return text[start:i]
    return text[start:]


# Two numbers are one party when their number keys agree, and the key has one home. A function
# anywhere else that keeps only a number's digits (or its last few) is a second key that will
# sooner or later disagree with the first. The ones below keep digits for other ends, each named
# with the reason.
NUMBER_KEY = "app/core/data/number_key."
OTHER_DIGITS = {
    # The caller IDs of the user's own lines, as the server lists them: below the number key's area.
    ("app/core/api/profile.cpp", "CallerId::digits"),
    # The form the server's history search takes; the server compares, not the app.
    ("app/core/api/history_page.cpp", "callerSearchKey"),
    # Search finds the digits typed anywhere inside a number; it tells no two parties apart.
    ("app/features/shell/search_rules.cpp", "collectDigits"),
    ("app/features/shell/search_rules.cpp", "latinDigits"),
}
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
BODY_OPEN = re.compile(r"^\{[ \t]*$", re.M)
BODY_CLOSE = re.compile(r"^\}", re.M)
FUNCTION_NAME = re.compile(r"([A-Za-z_][\w:~]*)\s*\(")
# `if (<condition>) text.append(c)` or `text += c`: something kept when the condition holds.
KEPT_IF = re.compile(r"\bif\s*\(([^;{}]*?)\)\s*\{?\s*[\w.\[\]]+\s*(?:\.append\(|\+=|\.push_back\()")
DIGIT_TEST = re.compile(r"\.isDigit\(\)|\.digitValue\(\)|>=\s*(?:u|QLatin1Char\(\s*u?|QChar\(\s*u?)?'0'")
LAST_FEW = re.compile(r"\.(?:right|last)\(\s*\d+\s*\)")


def top_level_functions(text):
    """Each function whose body's braces stand at the start of a line, as (name, body);
    comments left out."""
    text = COMMENT.sub("", text)
    found = []
    for m in BODY_OPEN.finditer(text):
        close = BODY_CLOSE.search(text, m.end())
        declaration = re.split(r"[;{}]", text[:m.start()])[-1]
        name = FUNCTION_NAME.search(declaration)
        found.append((name.group(1) if name else "?", text[m.end():close.start() if close else len(text)]))
    return found


def number_keys(rel, text):
    """The functions of a file that keep only a number's digits: a character kept when it is a
    digit, and on no other condition."""
    if rel.startswith(NUMBER_KEY):
        return []
    problems = []
    for name, body in top_level_functions(text):
        if (rel, name) in OTHER_DIGITS:
            continue
        digits_only = any(DIGIT_TEST.search(c) and "||" not in c and "!" not in c for c in KEPT_IF.findall(body))
        if digits_only:
            what = "its last digits" if LAST_FEW.search(body) else "its digits alone"
            problems.append(f"{rel}: {name} keeps {what}; numbers are compared by data::numberKey")
    return problems


# A failure travels as a value (an ApiResult, an AsyncValue's error, a completion's
# exception_ptr): nothing throws across the event loop. Outside the client, whose results raise
# their error on request, a throw ends a synchronous step whose own file catches it.
THROWS = re.compile(r"\bthrow\s+[\w:]")
CATCHES = re.compile(r"\bcatch\s*\(")
THROWING_AREA = "app/core/api/"


def uncaught_throws(rel, text):
    text = COMMENT.sub("", text)
    if rel.startswith(THROWING_AREA) or not THROWS.search(text) or CATCHES.search(text):
        return []
    return [f"{rel}: throws, and nothing in it catches (a failure travels as a value)"]


# A view model reports an action's failure one way, and what else an action came to one way, so
# every view shows them alike: a signal with the failure's text, and a toast with the kit's kind.
FAILED = "failed(const QString& text)"
TOAST = "toast(const QString& text, const QVariantMap& kind)"
QML_TYPE = re.compile(r"\bQML_(?:ELEMENT|NAMED_ELEMENT|SINGLETON|UNCREATABLE|ANONYMOUS)\b")
SIGNALS = re.compile(r"^\s*(?:Q_SIGNALS|signals)\s*:(.*?)(?=^\s*(?:public|private|protected)\b[^:\n]*:|^\s*\};)", re.M | re.S)
SIGNAL = re.compile(r"\bvoid\s+(\w+)\s*\(([^)]*)\)\s*;")
FAILURE_NAME = re.compile(r"fail|error", re.I)


def failure_signals(rel, text):
    """The signals of a view model's header that report a failure or a toast in another shape."""
    if not rel.endswith(".h") or not QML_TYPE.search(text):
        return []
    problems = []
    for section in SIGNALS.findall(COMMENT.sub("", text)):
        for name, params in SIGNAL.findall(section):
            signature = f"{name}({' '.join(params.split())})"
            if name == "toast" and signature != TOAST:
                problems.append(f"{rel}: {signature} is not {TOAST}")
            elif FAILURE_NAME.search(name) and not name.endswith("Changed") and signature != FAILED:
                problems.append(f"{rel}: {signature} reports a failure; an action's failure is {FAILED}")
    return problems


def scan_conventions(root, folders):
    """The conventions the tree can be read for: no deferral by a zero timer, no queued call
    outside the threaded areas, no second number key, no throw left to the event loop, and a
    view model's failures and toasts in one shape."""
    problems = []
    for folder, _, names in os.walk(os.path.join(root, "app")):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                text = f.read()
            problems += number_keys(rel, text) + uncaught_throws(rel, text) + failure_signals(rel, text)
            if area_of(rel, folders) in THREADED:
                continue
            if ZERO_TIMER.search(text):
                problems.append(f"{rel}: defers with a zero timer (state::deferToNextTurn)")
            if any("QueuedConnection" in statement_at(text, m.start()) for m in INVOKE.finditer(text)):
                problems.append(f"{rel}: a queued call outside the threaded areas (state::deferToNextTurn)")
    return problems


class IncludeEdges(unittest.TestCase):
    def test_the_tree_follows_the_table(self):
        self.assertTrue(os.path.isdir(os.path.join(SOURCE, "app")), f"no source tree at {SOURCE}")
        problems = scan(SOURCE, ALLOWED, FOLDERS)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_the_tree_defers_one_way_and_keys_numbers_one_way(self):
        problems = scan_conventions(SOURCE, FOLDERS)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_the_convention_scanner_finds_each_kind_of_fault(self):
        rows = [
            ("a zero timer", "app/core/data/a.cpp", "QTimer::singleShot(0, this, [] {});",
             ["app/core/data/a.cpp: defers with a zero timer (state::deferToNextTurn)"]),
            ("a queued call", "app/features/calls/b.cpp",
             "QMetaObject::invokeMethod(\n    this, [x] { f(x); },\n    Qt::QueuedConnection);",
             ["app/features/calls/b.cpp: a queued call outside the threaded areas (state::deferToNextTurn)"]),
            ("a hand-over in a threaded area", "app/core/sip/media/c.cpp",
             "QMetaObject::invokeMethod(owner, [] {}, Qt::QueuedConnection);", []),
            ("a direct call", "app/core/data/d.cpp", 'QMetaObject::invokeMethod(o, "reload");\nauto k = Qt::QueuedConnection;', []),
            ("a timer that waits", "app/core/data/e.cpp", "QTimer::singleShot(400, this, [] {});", []),
            ("a number's last digits", "app/features/history/f.cpp",
             "namespace {\n\n// the last nine agree\nQString lastNine(const QString& n)\n{\n    QString d;\n"
             "    for (QChar c : n) {\n        if (c.isDigit())\n            d += QChar(u'0' + c.digitValue());\n    }\n"
             "    return d.size() > 9 ? d.right(9) : d;\n}\n\n} // namespace\n",
             ["app/features/history/f.cpp: lastNine keeps its last digits; numbers are compared by data::numberKey"]),
            ("a number's digits in a threaded area", "app/core/sip/media/g.cpp",
             "QString Peer::digitsOf(const QString& n) const\n{\n    QString out;\n    for (QChar c : n)\n"
             "        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))\n            out.append(c);\n    return out;\n}\n",
             ["app/core/sip/media/g.cpp: Peer::digitsOf keeps its digits alone; numbers are compared by data::numberKey"]),
            ("digits among other characters", "app/features/calls/h.cpp",
             "QString dialable(const QString& t)\n{\n    QString out;\n    for (QChar c : t) {\n"
             "        if (c.isDigit() || c == u'*')\n            out += c;\n    }\n    return out;\n}\n", []),
            ("the number key itself", "app/core/data/number_key.cpp",
             "void foldedDigits(QStringView n, DigitBuffer& out)\n{\n    for (const QChar c : n) {\n"
             "        if (c >= u'0' && c <= u'9')\n            out.append(c);\n    }\n}\n", []),
            ("a throw left to the caller", "app/features/history/i.cpp",
             "void Model::load()\n{\n    if (!ok)\n        throw std::runtime_error(\"no\");\n}\n",
             ["app/features/history/i.cpp: throws, and nothing in it catches (a failure travels as a value)"]),
            ("a throw caught in its own step", "app/features/history/j.cpp",
             "QImage read()\n{\n    throw PictureError(\"x\");\n}\n\nvoid pick()\n{\n    try {\n        read();\n"
             "    } catch (...) {\n        done(std::current_exception());\n    }\n}\n", []),
            ("the client's results raise on request", "app/core/api/k.cpp", "void ApiError::raise() const\n{\n    throw m_exception;\n}\n", []),
            ("a throw in a comment", "app/core/data/l.cpp", "// a shorter rest would throw away what comes next\n", []),
            ("a failure signal of another shape", "app/features/history/m.h",
             "class M : public QObject {\n    Q_OBJECT\n    QML_ELEMENT\nQ_SIGNALS:\n    void changed();\n"
             "    // the server's words\n    void failed(const QString& message);\n    void loadError(const QString&);\n"
             "    void errorChanged();\n\nprivate:\n    void fail(const QString& why);\n};\n",
             ["app/features/history/m.h: failed(const QString& message) reports a failure; an action's failure is "
              "failed(const QString& text)",
              "app/features/history/m.h: loadError(const QString&) reports a failure; an action's failure is "
              "failed(const QString& text)"]),
            ("a toast that says whether it failed", "app/features/calls/n.h",
             "class N : public QObject {\n    Q_OBJECT\n    QML_NAMED_ELEMENT(Pad)\nsignals:\n"
             "    void toast(const QString& text, bool error);\n};\n",
             ["app/features/calls/n.h: toast(const QString& text, bool error) is not "
              "toast(const QString& text, const QVariantMap& kind)"]),
            ("the one shape", "app/features/calls/o.h",
             "class O : public QObject {\n    Q_OBJECT\n    QML_ELEMENT\nQ_SIGNALS:\n    void failed(const QString& text);\n"
             "    void toast(const QString& text,\n               const QVariantMap& kind);\n};\n", []),
            ("a failure below the views", "app/core/sip/media/p.h",
             "class P : public QObject {\n    Q_OBJECT\nQ_SIGNALS:\n    void failed(const QString& error);\n};\n", []),
            ("a reason given", "app/core/api/history_page.cpp",
             "QString callerSearchKey(const QString& number)\n{\n    QString digits;\n    for (QChar c : number) {\n"
             "        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))\n            digits.append(c);\n    }\n"
             "    return digits.right(10);\n}\n", []),
        ]
        folders = {"app/core/data": "core/data", "app/features/calls": "features/calls",
                   "app/core/sip/media": "core/sip/media", "app/features/history": "features/history",
                   "app/core/api": "core/api"}
        for what, path, text, expected in rows:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, os.path.dirname(path)))
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
                self.assertEqual(scan_conventions(root, folders), expected)

    def test_the_table_points_one_way(self):
        self.assertIsNone(cycle(ALLOWED))
        self.assertEqual(cycle({"a": {"b"}, "b": {"c"}, "c": {"a"}}), ["a", "b", "c", "a"])

    def test_the_scanner_finds_each_kind_of_fault(self):
        # A small tree: "low" may be used by "high", never the other way.
        files = {
            "app/core/low/CMakeLists.txt": "kivo_qml_module(low_qml URI Kivo.Low)",
            "app/core/high/CMakeLists.txt": "kivo_qml_module(high_qml URI Kivo.High)\nkivo_core_library(kivo_high_core)",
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
            ("wrong-way include in angle brackets", "app/core/low/angle.cpp", "#include <core/high/user.h>\n",
             ["app/core/low/angle.cpp: core/low may not use core/high (<core/high/user.h>)"]),
            ("a library's header in angle brackets", "app/core/low/lib.cpp", "#include <QObject>\n#include <vector>\n", []),
            ("wrong-way directory import", "app/core/low/Dir.qml", 'import QtQuick\nimport "../high" as High\n',
             ['app/core/low/Dir.qml: core/low may not use core/high ("../high")']),
            ("wrong-way qrc address", "app/core/low/Icon.qml", 'Image { source: "qrc:/qt/qml/Kivo/High/icons/a.svg" }\n',
             ["app/core/low/Icon.qml: core/low may not use core/high (qrc:/qt/qml/Kivo/High/)"]),
            ("wrong-way qrc address from C++", "app/core/low/load.cpp", 'QUrl u("qrc:/qt/qml/Kivo/High/View.qml");\n',
             ["app/core/low/load.cpp: core/low may not use core/high (qrc:/qt/qml/Kivo/High/)"]),
            ("qrc address of no module", "app/core/high/Gone.qml", 'Image { source: "qrc:/qt/qml/Kivo/Gone/a.svg" }\n',
             ["app/core/high/Gone.qml: names qrc:/qt/qml/Kivo/Gone/, which no area builds"]),
            ("wrong-way library link", "app/core/low/CMakeLists.txt",
             "kivo_qml_module(low_qml URI Kivo.Low)\ntarget_link_libraries(low_qml PRIVATE high_qmlplugin)\n",
             ["app/core/low/CMakeLists.txt: core/low may not use core/high (high_qmlplugin)"]),
            ("a link in a comment", "app/core/low/CMakeLists.txt",
             "kivo_qml_module(low_qml URI Kivo.Low)\n# once linked kivo_high_core here\n", []),
            ("the right way", "app/core/high/CMakeLists.txt",
             "kivo_qml_module(high_qml URI Kivo.High)\nkivo_core_library(kivo_high_core LIBS low_qml)\n", []),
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
