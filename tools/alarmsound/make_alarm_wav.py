#!/usr/bin/env python3
"""Writes the alarm sound: a 44-byte RIFF WAV header, then one second of a two-tone alarm as
8000 Hz mono unsigned 8-bit samples (960 Hz and 770 Hz, a quarter second each, twice).

Usage: make_alarm_wav.py <output file>
"""
import math
import struct
import sys

RATE = 8000


def samples():
    out = bytearray()
    for tone in (960, 770, 960, 770):
        count = RATE // 4
        for i in range(count):
            # A short fade at both ends of each tone keeps the joins free of clicks.
            fade = min(1.0, i / 80.0, (count - 1 - i) / 80.0)
            value = 128 + 100 * fade * math.sin(2 * math.pi * tone * i / RATE)
            out.append(max(0, min(255, int(round(value)))))
    return bytes(out)


def wav(data):
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(data))
    assert len(header) == 44
    return header + data


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(sys.argv[1], "wb") as f:
        f.write(wav(samples()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
