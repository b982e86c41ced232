#!/usr/bin/python3
"""One authenticated HTTP path: the user's token goes to the server only through KivoApi.

No file of App or kivoctl outside app/core/api writes a bearer token or an HTTP Authorization
header, or asks KivoApi for its authorisation headers; and HTTP clients are made only where the
requests go through the one exchange routine (app/core/net), so every request keeps the same
limits and the same redirect rule. QML makes no request of its own: no XMLHttpRequest, and
nothing hands the QML engine a network manager. The SIP user agent's digest Authorization is another
protocol and lies outside this rule."""
import os
import re
import tempfile
import unittest

SOURCE = os.environ.get("KIVO_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

TOPS = ("app", "tools/kivoctl")
SOURCES = (".h", ".cpp", ".qml", ".js")
# (what, pattern, folders or files where it may appear)
RULES = [
    ("the bearer token", re.compile(r"Bearer"), ("app/core/api/",)),
    ("an Authorization header", re.compile(r'"(Proxy-)?Authorization"'), ("app/core/api/", "app/core/sip/ua/")),
    ("the client's authorisation headers", re.compile(r"\bauthHeaders\s*\("), ("app/core/api/",)),
    ("an HTTP client", re.compile(r"\bQNetworkAccessManager\b"),
     ("app/core/net/", "app/core/api/kivo_api.", "app/core/platform/updater.")),
    # QML's own HTTP paths: a request from a view, and the engine's manager that loads network
    # addresses given to images and other QML sources.
    ("a request from QML", re.compile(r"\bXMLHttpRequest\b"), ()),
    ("the QML engine's network manager",
     re.compile(r"\b(networkAccessManager|setNetworkAccessManagerFactory)\s*\(|\bQQmlNetworkAccessManagerFactory\b"), ()),
]


def scan(root):
    problems = []
    for top in TOPS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for what, pattern, allowed in RULES:
                    if pattern.search(text) and not rel.startswith(allowed):
                        problems.append(f"{rel}: {what} outside its place")
    return sorted(problems)


class OneHttpPath(unittest.TestCase):
    def test_the_tree_keeps_the_token_in_the_client(self):
        self.assertTrue(os.path.isdir(os.path.join(SOURCE, "app")), f"no source tree at {SOURCE}")
        problems = scan(SOURCE)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_the_scanner_finds_each_kind_of_fault(self):
        rows = [
            ("a header built by hand", "app/core/audio/relay.cpp", 'r.setRawHeader("Authorization", "Bearer " + t);',
             ["app/core/audio/relay.cpp: an Authorization header outside its place",
              "app/core/audio/relay.cpp: the bearer token outside its place"]),
            ("headers borrowed from the client", "tools/kivoctl/ops.cpp", "for (auto h : api->authHeaders())",
             ["tools/kivoctl/ops.cpp: the client's authorisation headers outside its place"]),
            ("an HTTP client of its own", "app/core/data/fetch.h", "QNetworkAccessManager m_net;",
             ["app/core/data/fetch.h: an HTTP client outside its place"]),
            ("inside the client", "app/core/api/kivo_api.cpp", 'return {{"Authorization", "Bearer " + t}};', []),
            ("SIP digest", "app/core/sip/ua/ua_core.cpp", 'const QByteArray n = "Authorization";', []),
            ("a test fixture", "tests/core/api/fixture.cpp", '"Bearer " + token', []),
            ("a request from a view", "app/features/directory/Photo.qml", "var r = new XMLHttpRequest()",
             ["app/features/directory/Photo.qml: a request from QML outside its place"]),
            ("a request from a script", "app/core/widgets/fetch.js", "const r = new XMLHttpRequest();",
             ["app/core/widgets/fetch.js: a request from QML outside its place"]),
            ("the engine's manager", "app/root/root_view.cpp", "auto* nam = engine.networkAccessManager();",
             ["app/root/root_view.cpp: the QML engine's network manager outside its place"]),
            ("a manager factory for the engine", "app/main.cpp", "class Nam : public QQmlNetworkAccessManagerFactory {};",
             ["app/main.cpp: the QML engine's network manager outside its place"]),
        ]
        for what, path, text, expected in rows:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "app"))
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
                self.assertEqual(scan(root), expected)


if __name__ == "__main__":
    unittest.main()
