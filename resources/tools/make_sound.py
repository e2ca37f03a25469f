#!/usr/bin/env python3
"""Synthesises the refill alarm, sounds/drumroll.wav: a snare roll that speeds up and
swells, closed by one accented hit. 16-bit PCM, mono, 22050 Hz, about 1.5 seconds.
Standard library only; the same seed gives the same file.

Run from anywhere: python3 resources/tools/make_sound.py
"""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050
LENGTH = 1.5


def hit(buf, start, gain, rng, decay=0.045, body_hz=190.0):
    """One snare stroke: a burst of filtered noise over a short drum-head tone."""
    n = int(RATE * decay * 6)
    low = 0.0
    for i in range(n):
        j = start + i
        if j >= len(buf):
            break
        t = i / RATE
        env = math.exp(-t / decay)
        noise = rng.uniform(-1, 1)
        low += 0.35 * (noise - low)          # soften the hiss a little
        snare = noise - 0.6 * low
        body = math.sin(2 * math.pi * body_hz * t) * math.exp(-t / (decay * 0.7))
        buf[j] += gain * env * (0.65 * snare + 0.55 * body)


def main():
    rng = random.Random(7002)
    total = int(RATE * LENGTH)
    buf = [0.0] * total
    t, gap = 0.0, 0.085
    roll_end = 1.15
    while t < roll_end:
        swell = 0.35 + 0.55 * (t / roll_end)
        hit(buf, int(t * RATE), swell * rng.uniform(0.85, 1.0), rng, decay=0.03)
        t += gap
        gap = max(0.032, gap * 0.93)
    hit(buf, int(1.2 * RATE), 1.0, rng, decay=0.09, body_hz=150.0)
    peak = max(abs(v) for v in buf) or 1.0
    scale = 0.89 * 32767 / peak
    # a short fade at the very end so the file stops without a click
    fade = int(RATE * 0.02)
    for i in range(fade):
        buf[total - fade + i] *= 1 - i / fade
    frames = b"".join(struct.pack("<h", int(max(-32767, min(32767, v * scale)))) for v in buf)
    path = os.path.join(HERE, "..", "sounds", "drumroll.wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    main()
