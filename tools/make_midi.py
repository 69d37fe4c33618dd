#!/usr/bin/env python3
"""Writes the game's two tunes as General MIDI Standard MIDI Files:
sounds/tavrelgame1.mid (the tune played during a game, about a minute) and
sounds/tavrelgame2.mid (the short victory fanfare)."""
import os
import struct

PPQ = 480
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    base = NAMES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        base, rest = base + 1, rest[1:]
    elif rest[0] == "b":
        base, rest = base - 1, rest[1:]
    return 12 * (int(rest) + 1) + base


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


class Track:
    def __init__(self, name, channel=None, program=None):
        self.events = []  # (tick, order, bytes); note-offs sort before note-ons
        self.channel = channel
        self.meta(0, 0x03, name.encode("ascii"))
        if program is not None:
            self.events.append((0, 1, bytes([0xC0 | channel, program])))

    def meta(self, tick, kind, data):
        self.events.append((tick, 1, bytes([0xFF, kind]) + vlq(len(data)) + data))

    def note(self, beat, length, key, velocity):
        on, off = round(beat * PPQ), round((beat + length) * PPQ)
        self.events.append((on, 2, bytes([0x90 | self.channel, key, velocity])))
        self.events.append((off, 0, bytes([0x80 | self.channel, key, 0])))

    def chunk(self, end_tick):
        body, now = b"", 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(end_tick - now) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body


def write_song(path, bpm, tracks, end_beat):
    conductor = Track("tempo")
    conductor.meta(0, 0x51, struct.pack(">I", round(60_000_000 / bpm))[1:])
    conductor.meta(0, 0x58, bytes([4, 2, 24, 8]))
    end_tick = round(end_beat * PPQ)
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, PPQ)
    for t in [conductor] + tracks:
        data += t.chunk(end_tick)
    with open(path, "wb") as f:
        f.write(data)


def play_line(track, start, line, velocity, shift=0):
    """line: (note name or None for a rest, beats) pairs; returns the end beat."""
    beat = start
    for name, length in line:
        if name:
            track.note(beat, length * 0.92, pitch(name) + shift, velocity)
        beat += length
    return beat


CHORDS = {  # root for the bass, notes for the accompaniment
    "C": ("C3", ["C4", "E4", "G4"]), "G": ("G2", ["B3", "D4", "G4"]),
    "Am": ("A2", ["C4", "E4", "A4"]), "F": ("F2", ["C4", "F4", "A4"]),
    "Em": ("E2", ["B3", "E4", "G4"]), "Dm": ("D3", ["D4", "F4", "A4"]),
    "G7": ("G2", ["B3", "D4", "F4"]),
}


def game_tune(path):
    h, q, e = 2, 1, 0.5
    verse = [  # eight bars, over C G Am F C G F-G C
        ("E5", e), ("G5", e), ("C6", q), ("G5", e), ("E5", e), ("G5", q),
        ("D5", e), ("G5", e), ("B5", q), ("A5", e), ("G5", e), ("D5", q),
        ("C5", e), ("E5", e), ("A5", q), ("G5", e), ("A5", e), ("E5", q),
        ("F5", q), ("A5", e), ("G5", e), ("F5", q), ("E5", e), ("D5", e),
        ("E5", e), ("G5", e), ("C6", q), ("D6", e), ("C6", e), ("G5", q),
        ("B5", e), ("A5", e), ("G5", q), ("D5", q), ("G5", q),
        ("A5", q), ("F5", e), ("A5", e), ("G5", q), ("B5", q),
        ("C6", h), ("G5", q), (None, q),
    ]
    bridge = [  # eight bars, over F G Em Am Dm G C G7
        ("A5", e), ("C6", e), ("A5", e), ("F5", e), ("A5", q), ("C6", q),
        ("B5", e), ("D6", e), ("B5", e), ("G5", e), ("B5", q), ("D6", q),
        ("G5", e), ("B5", e), ("E6", q), ("D6", e), ("B5", e), ("G5", q),
        ("A5", 1.5), ("C6", e), ("E6", q), ("C6", q),
        ("D6", e), ("C6", e), ("A5", e), ("F5", e), ("A5", q), ("D6", q),
        ("B5", q), ("G5", e), ("B5", e), ("D6", q), ("B5", q),
        ("C6", e), ("E6", e), ("G6", q), ("E6", e), ("C6", e), ("G5", q),
        ("F5", q), ("G5", e), ("A5", e), ("B5", q), ("D6", q),
    ]
    verse_chords = [("C", 4), ("G", 4), ("Am", 4), ("F", 4), ("C", 4), ("G", 4),
                    ("F", 2), ("G", 2), ("C", 4)]
    bridge_chords = [("F", 4), ("G", 4), ("Em", 4), ("Am", 4), ("Dm", 4), ("G", 4),
                     ("C", 4), ("G7", 4)]

    lead = Track("melody", 0, 80)      # square lead
    keys = Track("chords", 1, 4)       # electric piano
    bass = Track("bass", 2, 33)        # finger bass
    drums = Track("drums", 9)          # GM percussion channel
    beat = 0
    for part, (line, chords) in enumerate([(verse, verse_chords), (bridge, bridge_chords)] * 2):
        # the second time round a soft echo an octave lower joins the melody,
        # so the repeat does not sound like a loop
        play_line(lead, beat, line, 100)
        if part >= 2:
            play_line(lead, beat + 0.25, line, 45, shift=-12)
        drums.note(beat, 1, 49, 90)  # crash at each section
        b = beat
        for chord, length in chords:
            root, notes = CHORDS[chord]
            for i in range(int(length)):
                for n in notes:  # off-beat stabs
                    keys.note(b + i + 0.5, 0.35, pitch(n), 70)
                bass.note(b + i, 0.9, pitch(root) + (7 if i % 2 else 0), 95)
            b += length
        for i in range(32):
            drums.note(beat + i, 0.5, 36 if i % 2 == 0 else 38, 100 if i % 2 == 0 else 85)
            drums.note(beat + i, 0.25, 42, 60)
            drums.note(beat + i + 0.5, 0.25, 42, 45)
        beat += 32
    # closing bar: one held C major chord
    lead.note(beat, 3.5, pitch("C6"), 100)
    for n in CHORDS["C"][1]:
        keys.note(beat, 3.5, pitch(n), 80)
    bass.note(beat, 3.5, pitch("C2"), 100)
    drums.note(beat, 2, 49, 100)
    drums.note(beat, 1, 36, 100)
    write_song(path, 132, [lead, keys, bass, drums], beat + 4)


def fanfare(path):
    t = 1 / 3
    line = [
        ("G4", t), ("G4", t), ("G4", t), ("C5", 1.5), ("E5", 0.5), ("G5", 1),
        ("A5", 1), ("F5", 0.5), ("A5", 0.5), ("C6", 2),
        ("B5", t), ("B5", t), ("B5", t), ("D6", 1), ("B5", 0.5), ("G5", 0.5), ("D6", 1),
        ("E6", 1.5), ("D6", 0.5), ("C6", 1), ("G5", 1),
        ("A5", 1), ("C6", 1), ("F6", 1), ("E6", 0.5), ("D6", 0.5),
        ("D6", t), ("D6", t), ("D6", t), ("E6", 1), ("F6", 1), ("D6", 1),
        ("C6", 4),
    ]
    chords = ["C", "F", "G", "C", "F", "G", "C"]
    trumpet = Track("trumpet", 0, 56)
    brass = Track("brass", 1, 61)
    tuba = Track("tuba", 2, 58)
    timpani = Track("timpani", 3, 47)
    drums = Track("drums", 9)
    play_line(trumpet, 0, line, 110)
    for bar, chord in enumerate(chords):
        root, notes = CHORDS[chord]
        start = bar * 4
        held = 4 if bar < 6 else 3.8
        for n in notes:
            brass.note(start, held, pitch(n), 75)
        tuba.note(start, 2, pitch(root), 90)
        tuba.note(start + 2, 2 if bar < 6 else 1.8, pitch(root), 85)
        timpani.note(start, 1, pitch(root), 100)
        drums.note(start, 1.5, 49, 80 if bar else 100)
    for i in range(16):  # snare roll into the final chord
        drums.note(23 + i / 16, 1 / 16, 38, 50 + 3 * i)
    drums.note(24, 3, 57, 110)
    write_song(path, 120, [trumpet, brass, tuba, timpani, drums], 28)


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sounds")
    os.makedirs(out, exist_ok=True)
    game_tune(os.path.join(out, "tavrelgame1.mid"))
    fanfare(os.path.join(out, "tavrelgame2.mid"))
