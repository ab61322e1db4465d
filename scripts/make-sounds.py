#!/usr/bin/env python3
"""Synthesises Vekkaro's own sounds into resources/sounds (run by hand; the files are committed).

The alarm sounds last several seconds each, long enough to wake someone when
played as an alarm's song; they are mono 16-bit at a modest rate to keep the
repository small. beep.wav is the short system beep.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 16000
BEEP_RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(length_seconds, events):
    """Adds each (start seconds, samples) into one track of the given length."""
    track = [0.0] * int(RATE * length_seconds)
    for start, samples in events:
        offset = int(RATE * start)
        for i, s in enumerate(samples):
            if offset + i < len(track):
                track[offset + i] += s
    return track


def strike(partials, seconds, decay, rate=RATE, attack=0.004, fade=0.02):
    """A struck tone: partials (frequency, amplitude, own decay factor) fading exponentially."""
    n = int(rate * seconds)
    out = []
    for i in range(n):
        t = i / rate
        onset = min(1.0, t / attack)
        tail = min(1.0, (n - i) / (rate * fade))
        v = 0.0
        for f, a, d in partials:
            v += a * math.exp(-decay * d * t) * math.sin(2 * math.pi * f * t)
        out.append(v * onset * tail)
    return out


def temple():
    # A deep temple bell struck three times, each left to ring into the next.
    base = 392.0
    partials = [(base * r, a, d) for r, a, d in
                [(0.5, 0.6, 0.6), (1.0, 1.0, 1.0), (1.19, 0.5, 1.6), (1.56, 0.35, 2.0), (2.0, 0.3, 2.4), (2.74, 0.15, 3.0)]]
    hit = strike(partials, 3.0, 1.1)
    return mix(7.0, [(0.0, hit), (2.2, hit), (4.4, hit)])


def chime():
    # A four-note chime rising, twice, then the top note alone.
    notes = [659.26, 830.61, 987.77, 1318.51]
    events = []
    for round_start in (0.0, 2.4):
        for k, f in enumerate(notes):
            events.append((round_start + 0.35 * k, strike([(f, 1.0, 1.0), (2 * f, 0.3, 1.8), (3 * f, 0.1, 2.5)], 1.6, 2.2)))
    events.append((4.6, strike([(1318.51, 1.0, 1.0), (2637.0, 0.3, 1.8)], 1.4, 2.0)))
    return mix(6.0, events)


def bell():
    # An alarm-clock bell: the hammer beats the bell 18 times a second for a
    # second, then rests, four times over.
    partials = [(1480.0, 1.0, 1.0), (2220.0, 0.5, 1.4), (3560.0, 0.25, 2.0)]
    tap = strike(partials, 0.12, 14.0)
    events = []
    for ring in range(4):
        for k in range(18):
            events.append((ring * 1.5 + k / 18.0, tap))
    return mix(6.0, events)


def drop():
    # Water drops falling at an uneven pace, each a quick downward glide.
    rng = random.Random(7)
    events = []
    t = 0.0
    while t < 4.6:
        f0 = rng.uniform(900.0, 1500.0)
        events.append((t, glide(f0, f0 * 0.3, 0.25)))
        t += rng.uniform(0.3, 0.55)
    return mix(5.0, events)


def glide(f0, f1, seconds):
    samples, phase = [], 0.0
    n = int(RATE * seconds)
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        samples.append(math.sin(phase) * math.exp(-14 * i / RATE) * min(1.0, i / (RATE * 0.002)) *
                       min(1.0, (n - i) / (RATE * 0.01)))
    return samples


def pulse():
    # The digital alarm clock: four short beeps, a rest, every second.
    beep = [math.sin(2 * math.pi * 880.0 * i / RATE) * min(1.0, i / 40, (int(RATE * 0.09) - i) / 40)
            for i in range(int(RATE * 0.09))]
    events = []
    for second in range(5):
        for k in range(4):
            events.append((second + 0.13 * k, beep))
    return mix(5.0, events)


def system_beep():
    return strike([(1000.0, 1.0, 1.0)], 0.15, 8.0, rate=BEEP_RATE, attack=0.005, fade=0.01)


def pcm(samples, big_endian):
    peak = max(1e-9, max(abs(s) for s in samples))
    fmt = ">h" if big_endian else "<h"
    return b"".join(struct.pack(fmt, int(s / peak * 0.7 * 32767)) for s in samples)


def extended(value):
    """The 80-bit IEEE 754 extended float AIFF uses for the sample rate."""
    exponent = int(math.floor(math.log2(value)))
    mantissa = int(value * (1 << (63 - exponent)))
    return struct.pack(">HQ", 16383 + exponent, mantissa)


def write_aiff(name, samples):
    data = pcm(samples, True)
    comm = struct.pack(">hIh", 1, len(samples), 16) + extended(RATE)
    ssnd = struct.pack(">II", 0, 0) + data
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"FORM" + struct.pack(">I", len(body)) + body)


def write_wav(name, samples, rate):
    with wave.open(os.path.join(OUT, name), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(pcm(samples, False))


def main():
    os.makedirs(OUT, exist_ok=True)
    write_aiff("Temple.aiff", temple())
    write_aiff("Chime.aiff", chime())
    write_aiff("Bell.aiff", bell())
    write_aiff("Drop.aiff", drop())
    write_aiff("Pulse.aiff", pulse())
    write_wav("beep.wav", system_beep(), BEEP_RATE)
    return 0


if __name__ == "__main__":
    sys.exit(main())
