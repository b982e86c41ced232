#!/usr/bin/python3
"""Prints Kamailio config lines that add the SIP users of a JSON file (every "sip" object with a
"username" and a "password", e.g. the sample lines of the local Kivo server) to the test
registrar's credential table, and on stderr the WebSocket ports their wssUrl values name.
Names and passwords outside [A-Za-z0-9._-] are skipped: they would have to be escaped in the
config."""
import json
import re
import sys
from urllib.parse import urlparse

SAFE = re.compile(r"^[A-Za-z0-9._-]{1,64}$")


def sip_objects(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "sip" and isinstance(value, dict):
                yield value
            yield from sip_objects(value)
    elif isinstance(node, list):
        for value in node:
            yield from sip_objects(value)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    seen = set()
    for sip in sip_objects(data):
        user, password = str(sip.get("username", "")), str(sip.get("password", ""))
        if not SAFE.match(user) or not SAFE.match(password):
            print(f"skipping SIP user {user!r}: unusual characters", file=sys.stderr)
            continue
        if user not in seen:
            seen.add(user)
            print(f'    $sht(creds=>{user}) = "{password}";')
        url = urlparse(str(sip.get("wssUrl", "")))
        if url.scheme in ("ws", "wss") and url.port:
            print(f"{url.scheme.upper()}_PORT={url.port}", file=sys.stderr)


if __name__ == "__main__":
    main()
