#!/usr/bin/env python3
"""Generates the application icons and the tray icon from the brand mark.

Every icon is the brand star (assets/brand/make_brand.py) with its accent dot on the rounded
face of Kivo's own icon (assets/app_icon/kivo.svg); the icons differ in their colours and in a
few touches of their own (stars of the Great Bear, lacquer gloss, grass, pomegranate seeds, a
crescent). QtSvg draws SVG Tiny, so no filters: glows are layered strokes.

Writes <id>.svg here for every icon and renders <id>.png (the settings' picker, 192 px) and
<id>_mac.png (the icon the host shows, 512 px); writes ../tray/tray.svg and tray_template.svg
and renders tray_macos.png (a one-colour template, 36 px) and tray.png (the coloured badge
the Linux tray shows, 44 px).

  cmake --build build --target kivo-render-svg
  python3 assets/app_icons/make_app_icons.py build/bin/kivo-render-svg"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "brand"))
import make_brand  # noqa: E402

STAR = make_brand.star_paths(0.85)
DOT = (64.85, -87.57, 29.32 / 2)
NAVY = "#1A1C4A"
ORANGE = "#FF9F0A"


def star(fill, opacity=None, dx=0.0, dy=0.0):
    op = f' fill-opacity="{opacity}"' if opacity is not None else ""
    shift = f' transform="translate({dx} {dy})"' if dx or dy else ""
    return f'<g{shift}>' + "".join(f'<path d="{p}" fill="{fill}"{op}/>' for p in STAR) + "</g>"


def star_outline(colour, width, opacity):
    return "".join(f'<path d="{p}" fill="none" stroke="{colour}" stroke-width="{width}" '
                   f'stroke-opacity="{opacity}" stroke-linejoin="round"/>' for p in STAR)


def dot(fill):
    x, y, r = DOT
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}"/>'


def crescent(fill):
    x, y, r = DOT
    big = r * 1.15
    hx, hy = big * math.cos(math.radians(55)), big * math.sin(math.radians(55))
    return (f'<path d="M{x + hx:.2f} {y - hy:.2f}A{big:.2f} {big:.2f} 0 1 0 {x + hx:.2f} {y + hy:.2f}'
            f'A{big * 0.8:.2f} {big * 0.8:.2f} 0 1 1 {x + hx:.2f} {y - hy:.2f}Z" fill="{fill}"/>')


def face(top, bottom, stroke=NAVY, stroke_opacity=0.12, mid=None):
    stops = f'<stop offset="0" stop-color="{top}"/>'
    if mid:
        stops += f'<stop offset="0.55" stop-color="{mid}"/>'
    stops += f'<stop offset="1" stop-color="{bottom}"/>'
    return (f'<defs><linearGradient id="face" x1="0" y1="0" x2="0" y2="1">{stops}</linearGradient></defs>'
            '<rect x="12" y="12" width="232" height="232" rx="52" fill="url(#face)"/>'
            f'<rect x="12.5" y="12.5" width="231" height="231" rx="51.5" fill="none" stroke="{stroke}" '
            f'stroke-opacity="{stroke_opacity}"/>')


def mark(body):
    """The star group placed on the face as in Kivo's own icon."""
    return f'<g transform="translate(128 132) scale(0.8)">{body}</g>'


def twinkles(points, colour, opacity=1.0):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" fill-opacity="{opacity}"/>'
                   for x, y, r in points)


def icon_default():
    return face("#FFFFFF", "#E4E6F4") + mark(star(NAVY) + dot(ORANGE))


def icon_ursa():
    # The seven stars of the Great Bear across the sky behind the mark.
    dipper = [(46, 62, 3.2), (70, 52, 2.8), (92, 58, 2.8), (110, 70, 3.0), (112, 92, 2.6), (140, 100, 2.8),
              (150, 80, 3.0)]
    lines = "".join(f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}" stroke="#9FB4FF" stroke-opacity="0.28" '
                    f'stroke-width="1.2"/>' for a, b in zip(dipper, dipper[1:] + [dipper[3]]))
    dust = [(200, 48, 1.2), (214, 120, 1.0), (36, 150, 1.1), (60, 210, 1.0), (196, 204, 1.3), (170, 36, 0.9)]
    return (face("#1B2658", "#0A0F2C", stroke="#FFFFFF", stroke_opacity=0.10) + lines
            + twinkles(dipper, "#FFFFFF", 0.9) + twinkles(dust, "#FFFFFF", 0.5)
            + mark(star("#FFFFFF") + dot("#FFD36B")))


def icon_lacquer():
    gloss = ('<path d="M24 96C60 58 150 34 232 52V64C232 38 218 24 192 24H64C40 24 24 40 24 64Z" '
             'fill="#FFFFFF" fill-opacity="0.16"/>')
    return (face("#C8312F", "#6E0E14", stroke="#3A0508", stroke_opacity=0.35) + gloss
            + mark(star("#3A0508", 0.35, 0, 3) + star("#F2C46B") + dot("#FFE6A8")))


def icon_winter():
    flakes = [(42, 58, 2.4), (214, 70, 2.0), (50, 196, 1.8), (206, 190, 2.6), (180, 40, 1.5), (32, 120, 1.4)]
    return (face("#E2F0FC", "#9CC2E8", stroke="#3A5F8A", stroke_opacity=0.18) + twinkles(flakes, "#FFFFFF")
            + mark(star("#2E5580", 0.35, 0, 4) + star("#FFFFFF") + dot("#3E8FD8")))


def icon_gold():
    return (face("#FBE9A8", "#B8860B", stroke="#6B4A05", stroke_opacity=0.30, mid="#E0B33F")
            + mark(star("#FFF4CC", 0.55, 0, 2.5) + star("#3B2A06") + dot("#FFF6D8")))


def icon_neon():
    # The glow is drawn around each blade and the filled star covers where blades overlap.
    glow = star_outline("#FF3CAC", 16, 0.10) + star_outline("#FF3CAC", 9, 0.22) + star("#FF5FC8")
    x, y, r = DOT
    halo = (f'<circle cx="{x}" cy="{y}" r="{r + 8}" fill="#3CF2FF" fill-opacity="0.12"/>'
            f'<circle cx="{x}" cy="{y}" r="{r + 4}" fill="#3CF2FF" fill-opacity="0.22"/>')
    return face("#1A1030", "#07060D", stroke="#FF3CAC", stroke_opacity=0.25) + mark(glow + halo + dot("#8CF8FF"))


def icon_paper():
    rules = "".join(f'<line x1="30" y1="{y}" x2="226" y2="{y}" stroke="#B9AE96" stroke-opacity="0.22" '
                    f'stroke-width="1"/>' for y in range(56, 232, 22))
    return (face("#FCF9F1", "#EDE4D0", stroke="#6B5E45", stroke_opacity=0.20) + rules
            + mark(star("#2B2B2B") + dot("#D9472B")))


def icon_dark():
    return face("#2E3046", "#12131C", stroke="#FFFFFF", stroke_opacity=0.10) + mark(star("#FFFFFF") + dot(ORANGE))


def icon_nowruz():
    grass = "".join(f'<path d="M{x} 244L{x + 5} {206 - (i % 3) * 9}L{x + 10} 244Z" fill="#2F8F3A" fill-opacity="0.55"/>'
                    for i, x in enumerate(range(30, 226, 12)))
    blossoms = twinkles([(46, 56, 4), (58, 44, 3), (206, 60, 3.5), (196, 44, 2.5)], "#FFD1DC", 0.95)
    clip = ('<defs><clipPath id="round"><rect x="12" y="12" width="232" height="232" rx="52"/></clipPath></defs>')
    return (face("#DFF7C8", "#6CC46E", stroke="#1F5E27", stroke_opacity=0.20) + clip
            + f'<g clip-path="url(#round)">{grass}</g>' + blossoms
            + mark(star("#1F5E27", 0.25, 0, 3) + star("#FFFFFF") + dot("#E63946")))


def icon_yalda():
    seeds = "".join(f'<ellipse cx="{x}" cy="{y}" rx="4.2" ry="5.6" transform="rotate({a} {x} {y})" fill="#E0243A"/>'
                    f'<ellipse cx="{x - 1.2}" cy="{y - 1.8}" rx="1.2" ry="1.8" transform="rotate({a} {x} {y})" '
                    f'fill="#FFFFFF" fill-opacity="0.5"/>'
                    for x, y, a in [(40, 206, -20), (54, 216, 15), (200, 210, 30), (214, 196, -10), (188, 222, 5)])
    return (face("#4C1640", "#1D0A24", stroke="#FFFFFF", stroke_opacity=0.10) + seeds
            + mark(star("#F6E7C1") + dot("#C1121F")))


def icon_mehregan():
    leaves = "".join(f'<path d="M{x} {y}c6 -10 18 -10 22 -2c-8 8 -18 10 -22 2Z" fill="#B5451B" fill-opacity="0.55" '
                     f'transform="rotate({a} {x} {y})"/>' for x, y, a in [(34, 206, -30), (196, 40, 40), (200, 206, 10)])
    return (face("#FFD980", "#E2761B", stroke="#5A2A0C", stroke_opacity=0.25) + leaves
            + mark(star("#5A2A0C") + dot("#FFF3B8")))


def icon_ramadan():
    lights = twinkles([(44, 60, 1.6), (206, 196, 1.4), (40, 188, 1.2), (210, 64, 1.1), (180, 40, 1.3)], "#F2D27A", 0.7)
    return (face("#174A6B", "#0B2238", stroke="#F2D27A", stroke_opacity=0.18) + lights
            + mark(star("#F2D27A") + crescent("#FFE9A8")))


ICONS = {
    "default": icon_default, "ursa": icon_ursa, "lacquer": icon_lacquer, "winter": icon_winter,
    "gold": icon_gold, "neon": icon_neon, "paper": icon_paper, "dark": icon_dark,
    "nowruz": icon_nowruz, "yalda": icon_yalda, "mehregan": icon_mehregan, "ramadan": icon_ramadan,
}


def svg(body, label, size=256):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="{size}" height="{size}">'
            f"<title>{label}</title>{body}</svg>\n")


def tray_template():
    # One colour with alpha: desktops that tint tray icons (and macOS) colour it themselves.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="-120 -120 240 240" width="36" height="36">'
            f"<title>Kivo</title>{star('#000000')}{dot('#000000')}</svg>\n")


def tray_badge():
    # Linux trays draw icons as they are, on light and dark panels alike: a white disc keeps
    # the navy star readable on both.
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="-120 -120 240 240" width="44" height="44">'
            '<title>Kivo</title><circle cx="0" cy="0" r="116" fill="#FFFFFF"/>'
            '<circle cx="0" cy="0" r="115" fill="none" stroke="#1A1C4A" stroke-opacity="0.25" stroke-width="2"/>'
            f'<g transform="translate(0 6) scale(0.86)">{star(NAVY)}{dot(ORANGE)}</g></svg>\n')


def render(renderer, source, target, size):
    subprocess.run([renderer, source, target, str(size)], check=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    renderer = sys.argv[1]
    for icon_id, draw in ICONS.items():
        source = os.path.join(HERE, f"{icon_id}.svg")
        with open(source, "w", encoding="utf-8") as f:
            f.write(svg(draw(), icon_id))
        render(renderer, source, os.path.join(HERE, f"{icon_id}.png"), 192)
        render(renderer, source, os.path.join(HERE, f"{icon_id}_mac.png"), 512)
    tray = os.path.join(HERE, "..", "tray")
    for name, text, png, size in (("tray_template.svg", tray_template(), "tray_macos.png", 36),
                                  ("tray.svg", tray_badge(), "tray.png", 44)):
        with open(os.path.join(tray, name), "w", encoding="utf-8") as f:
            f.write(text)
        render(renderer, os.path.join(tray, name), os.path.join(tray, png), size)


if __name__ == "__main__":
    main()
