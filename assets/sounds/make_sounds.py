#!/usr/bin/env python3
"""Generates Kivo's sounds from synthesis: keypad clicks and DTMF tones, the in-call cues,
the ringback tone and the three ringtones.

Cues and the ringback are 16-bit mono WAV files; the ringtones are AAC in an MP4 container
(.m4a), encoded by GStreamer (gst-launch-1.0 with voaacenc and mp4mux, from
gstreamer1.0-tools and gstreamer1.0-plugins-bad).

Run from anywhere: python3 assets/sounds/make_sounds.py [--out DIR]. Output is deterministic
apart from the MP4 container's timestamps."""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 48000  # the sound server's own rate: cues need no resampling on their way out
TAU = 2 * math.pi


# ------------------------------------------------------------------ building blocks

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(dst, src, at=0.0, gain=1.0):
    """Adds src into dst starting at `at` seconds, growing dst when needed."""
    start = int(at * RATE)
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def ramp(samples, attack=0.004, release=0.004):
    """Raised-cosine edges, so no tone starts or stops with a click."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(min(a, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    return samples


def tone(freqs, seconds, level=1.0):
    """A steady sum of sines (telephone signalling tones), each at `level`."""
    n = int(seconds * RATE)
    steps = [TAU * f / RATE for f in freqs]
    return [level * sum(math.sin(s * i) for s in steps) for i in range(n)]


def struck(freq, seconds, partials, attack=0.002, level=1.0):
    """A struck or plucked note: partials of (ratio, amplitude, decay time in s), each dying
    away exponentially, after a short attack."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        step = TAU * f / RATE
        k = math.exp(-1.0 / (decay * RATE))
        g = amp * level
        for i in range(n):
            out[i] += g * math.sin(step * i)
            g *= k
    a = max(1, int(attack * RATE))
    for i in range(min(a, n)):
        out[i] *= i / a
    return ramp(out, attack=0.0, release=0.01)


MARIMBA = [(1.0, 1.0, 0.45), (3.93, 0.30, 0.07), (9.8, 0.06, 0.02)]
BELL = [(1.0, 1.0, 1.2), (2.0, 0.25, 0.7), (2.76, 0.35, 0.5), (5.4, 0.12, 0.25), (8.93, 0.05, 0.12)]
GLASS = [(1.0, 1.0, 0.22), (2.0, 0.18, 0.12), (3.0, 0.06, 0.06)]
CHIME = [(1.0, 1.0, 0.6), (2.0, 0.2, 0.35), (3.01, 0.12, 0.2), (4.2, 0.05, 0.1)]


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    letter, rest = name[0], name[1:]
    semis = names[letter]
    if rest.startswith('#'):
        semis += 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def reverb(samples, mix_level=0.18, seconds=1.2):
    """A small room: four damped comb filters in parallel, then two all-pass filters."""
    tail = samples + [0.0] * int(seconds * RATE)
    wet = [0.0] * len(tail)
    for delay_ms, feedback in ((29.7, 0.80), (37.1, 0.78), (41.1, 0.76), (43.7, 0.74)):
        d = int(delay_ms * RATE / 1000)
        buf = [0.0] * len(tail)
        low = 0.0
        for i, x in enumerate(tail):
            y = buf[i - d] if i >= d else 0.0
            low = 0.6 * y + 0.4 * low  # damping: highs die first, as in a real room
            buf[i] = x + feedback * low
            wet[i] += y * 0.25
    for delay_ms, g in ((5.0, 0.7), (1.7, 0.7)):
        d = int(delay_ms * RATE / 1000)
        out = [0.0] * len(wet)
        for i, x in enumerate(wet):
            xd = wet[i - d] if i >= d else 0.0
            yd = out[i - d] if i >= d else 0.0
            out[i] = -g * x + xd + g * yd
        wet = out
    return [d + mix_level * w for d, w in zip(tail, wet)]


def trim_tail(samples, floor=0.003):
    """Cuts the inaudible end of a reverb tail (about 50 dB down) and fades what is left."""
    top = max(abs(v) for v in samples) or 1.0
    end = len(samples)
    while end > 0 and abs(samples[end - 1]) < floor * top:
        end -= 1
    return ramp(samples[:end], attack=0.0, release=0.03)


def normalize(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def write_wav(path, samples, rate=RATE):
    frames = bytearray()
    for v in samples:
        frames += struct.pack('<h', max(-32767, min(32767, int(round(v * 32767)))))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def resample_for_rate(samples, rate):
    """Linear decimation for tones without content near the new Nyquist frequency."""
    if rate == RATE:
        return samples
    step = RATE / rate
    return [samples[int(i * step)] for i in range(int(len(samples) / step))]


# ------------------------------------------------------------------ keypad

DTMF_ROWS = {'1': 697, '2': 697, '3': 697, '4': 770, '5': 770, '6': 770,
             '7': 852, '8': 852, '9': 852, 'star': 941, '0': 941, 'hash': 941}
DTMF_COLS = {'1': 1209, '2': 1336, '3': 1477, '4': 1209, '5': 1336, '6': 1477,
             '7': 1209, '8': 1336, '9': 1477, 'star': 1209, '0': 1336, 'hash': 1477}


def dtmf(key):
    # The high group a little louder than the low one ("twist"), as telephones send it.
    n = int(0.14 * RATE)
    lo, hi = TAU * DTMF_ROWS[key] / RATE, TAU * DTMF_COLS[key] / RATE
    s = [0.8 * math.sin(lo * i) + 1.0 * math.sin(hi * i) for i in range(n)]
    return normalize(ramp(s, 0.005, 0.012), 0.42)


def click(body_hz, body_decay, noise_decay, seed, length=0.045, peak=0.38):
    """A key click: a short burst of filtered noise for the contact, over a damped ring of
    the key's body."""
    rng = random.Random(seed)
    n = int(length * RATE)
    out = [0.0] * n
    prev = 0.0
    g = 1.0
    k = math.exp(-1.0 / (noise_decay * RATE))
    for i in range(n):
        white = rng.uniform(-1.0, 1.0)
        hp = white - prev  # brighten: the contact is a tick, not a hiss
        prev = white
        out[i] += 0.55 * hp * g
        g *= k
    mix(out, struck(body_hz, length, [(1.0, 1.0, body_decay), (2.31, 0.35, body_decay * 0.5)], attack=0.0005))
    return normalize(ramp(out, 0.0005, 0.008), peak)


# ------------------------------------------------------------------ cues

def phrase(notes, partials, level=1.0, length=None):
    """Notes as (start s, note name, seconds, gain)."""
    out = []
    for at, name, seconds, gain in notes:
        mix(out, struck(note_hz(name), seconds, partials), at, gain * level)
    if length:
        out.extend([0.0] * max(0, int(length * RATE) - len(out)))
    return out


def cue(notes, partials, peak, room=0.12):
    return normalize(trim_tail(reverb(phrase(notes, partials), room, 0.6)), peak)


def beeps(freqs, on, off, count, peak):
    out = []
    for i in range(count):
        mix(out, ramp(tone(freqs, on), 0.006, 0.01), i * (on + off))
    return normalize(out, peak)


CUES = {
    'kivo_call_connected': lambda: cue([(0.0, 'C6', 0.35, 0.8), (0.09, 'G6', 0.5, 1.0)], GLASS, 0.45),
    'kivo_call_ended': lambda: cue([(0.0, 'G5', 0.35, 1.0), (0.14, 'C5', 0.6, 0.9)], GLASS, 0.45),
    # The far end's busy pair, three short bursts: something went wrong, not a normal goodbye.
    'kivo_call_failed': lambda: beeps([480, 620], 0.12, 0.1, 3, 0.35),
    'kivo_mute': lambda: cue([(0.0, 'A5', 0.18, 0.9), (0.06, 'E5', 0.25, 1.0)], GLASS, 0.35, 0.05),
    'kivo_unmute': lambda: cue([(0.0, 'E5', 0.18, 0.9), (0.06, 'A5', 0.25, 1.0)], GLASS, 0.35, 0.05),
    'kivo_hold': lambda: cue([(0.0, 'F#5', 0.3, 1.0), (0.12, 'C#5', 0.45, 0.9)], CHIME, 0.38),
    'kivo_resume': lambda: cue([(0.0, 'C#5', 0.3, 0.9), (0.12, 'F#5', 0.45, 1.0)], CHIME, 0.38),
    'kivo_transfer': lambda: cue([(0.0, 'G5', 0.2, 0.8), (0.07, 'B5', 0.2, 0.9), (0.14, 'D6', 0.4, 1.0)],
                                 GLASS, 0.42),
    'kivo_notification_in_app': lambda: cue([(0.0, 'A5', 0.6, 0.9), (0.11, 'E6', 0.8, 1.0)], MARIMBA, 0.5, 0.16),
    # Two short 440 Hz beeps: the tone people know from a second call knocking.
    'kivo_call_waiting': lambda: beeps([440], 0.16, 0.14, 2, 0.3),
}


# ------------------------------------------------------------------ ringback and ringtones

def ringback():
    # 425 Hz, one second on and four off: what a caller hears from the phone network here.
    on = ramp(tone([425], 1.0), 0.01, 0.01)
    return normalize(on, 0.3) + silence(4.0)


def ringtone_kivo():
    # A friendly marimba figure in C major pentatonic, played twice, then a pause.
    beat = 0.2
    figure = ['E5', 'G5', 'C6', 'G5', 'A5', 'G5', 'E5', None, 'D5', 'E5', 'G5', 'E5', 'D5', 'C5', None, None]
    out = []
    for rep in range(2):
        base = rep * len(figure) * beat
        mix(out, struck(note_hz('C3' if rep == 0 else 'G2'), 1.6, MARIMBA), base, 0.45)
        for i, n in enumerate(figure):
            if n:
                mix(out, struck(note_hz(n), 0.9, MARIMBA), base + i * beat, 0.9 if i % 4 == 0 else 0.7)
    out = reverb(out, 0.2, 1.0)
    return normalize(out, 0.85) + silence(1.2)


def ringtone_soft():
    # Slow bell arpeggios over two chords with a warm low note: calm, but still a ring.
    out = []
    chords = [['C5', 'E5', 'G5', 'B5'], ['A4', 'C5', 'E5', 'G5']]
    at = 0.0
    for chord, bass in zip(chords, ['C3', 'A2']):
        mix(out, struck(note_hz(bass), 2.4, BELL, attack=0.02), at, 0.35)
        for i, n in enumerate(chord):
            mix(out, struck(note_hz(n), 1.8, BELL, attack=0.012), at + i * 0.32, 0.6)
        at += 1.6
    out = reverb(out, 0.28, 1.5)
    return normalize(out, 0.7) + silence(1.0)


def ringtone_bright():
    # Quick alternating high notes in two bursts, like an electronic desk phone, rounded off
    # with a chime so it is not shrill.
    out = []
    for burst in range(2):
        base = burst * 1.1
        for i in range(10):
            name = 'B6' if i % 2 == 0 else 'G6'
            mix(out, struck(note_hz(name), 0.16, GLASS, attack=0.001), base + i * 0.065, 0.8)
        mix(out, struck(note_hz('D6'), 0.7, CHIME), base + 0.68, 0.7)
    out = reverb(out, 0.14, 0.8)
    return normalize(out, 0.8) + silence(1.4)


RINGTONES = {
    'kivo_ringtone': ringtone_kivo,
    'kivo_ringtone_soft': ringtone_soft,
    'kivo_ringtone_bright': ringtone_bright,
}


def encode_m4a(samples, path):
    gst = shutil.which('gst-launch-1.0')
    if not gst:
        sys.exit('make_sounds: gst-launch-1.0 is needed for the ringtones (gstreamer1.0-tools)')
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'ringtone.wav')
        write_wav(wav, samples)
        subprocess.run([gst, '-q', 'filesrc', 'location=' + wav, '!', 'wavparse', '!', 'audioconvert', '!',
                        'voaacenc', 'bitrate=128000', '!', 'mp4mux', '!', 'filesink', 'location=' + path],
                       check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=os.path.dirname(os.path.abspath(__file__)))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    def save(name, samples, rate=RATE):
        write_wav(os.path.join(args.out, name + '.wav'), resample_for_rate(samples, rate), rate)

    save('kivo_key_tap', click(2100, 0.006, 0.0018, seed=7))
    save('kivo_key_delete', click(1150, 0.009, 0.0025, seed=11, length=0.06, peak=0.32))
    for key in DTMF_ROWS:
        save('kivo_key_' + key, dtmf(key))
    for name, make in CUES.items():
        save(name, make())
    save('ringback', ringback(), rate=16000)
    for name, make in RINGTONES.items():
        encode_m4a(make(), os.path.join(args.out, name + '.m4a'))


if __name__ == '__main__':
    main()
