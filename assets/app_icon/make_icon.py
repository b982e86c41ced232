#!/usr/bin/env python3
"""Generates the application icon kivo.svg: the brand mark on a light rounded square, the
form desktops show beside other applications' icons in launchers, task bars and switchers.

Run from this folder after the mark changes: python3 make_icon.py"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
MARK = os.path.join(HERE, "..", "brand", "kivo-mark.svg")

with open(MARK, encoding="utf-8") as f:
    mark = f.read()
body = re.search(r"<svg[^>]*>(.*)</svg>", mark, re.S).group(1)
body = re.sub(r"<title>.*?</title>", "", body)

icon = (
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">'
    "<title>Kivo</title>"
    '<defs><linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#E4E6F4"/>'
    "</linearGradient></defs>"
    '<rect x="12" y="12" width="232" height="232" rx="52" fill="url(#face)"/>'
    '<rect x="12.5" y="12.5" width="231" height="231" rx="51.5" fill="none" stroke="#1A1C4A" '
    'stroke-opacity="0.12"/>'
    f'<g transform="translate(128 132) scale(0.8)">{body}</g>'
    "</svg>\n"
)
with open(os.path.join(HERE, "kivo.svg"), "w", encoding="utf-8") as f:
    f.write(icon)
