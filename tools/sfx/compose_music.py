"""Writes assets/sounds/Music.json, the background tune, from the score below.

    python3 tools/sfx/compose_music.py

C major at 96 beats a minute, seven sections of eight bars (56 bars, 224 beats, 140 s): the theme,
its answer, a gentler verse in A minor, the theme again, a bridge, the verse with a counter-melody,
and the answer once more, which ends on G so that the loop falls back into the theme. A music box
plays the tune over a plucked bass, soft off-beat chords and a light shaker; a breathy flute joins in
the middle sections. The clock wraps, so nothing clicks where the loop closes.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BPM = 96

# Triads (low to high) and bass roots of the chords used.
CHORDS = {"C": (["C4", "E4", "G4"], "C3", "G2"), "G": (["B3", "D4", "G4"], "G2", "D3"),
          "Am": (["A3", "C4", "E4"], "A2", "E3"), "F": (["A3", "C4", "F4"], "F2", "C3"),
          "Dm": (["A3", "D4", "F4"], "D3", "A2"), "Em": (["B3", "E4", "G4"], "E3", "B2"),
          "G7": (["B3", "F4", "G4"], "G2", "D3")}

# Each section: eight bars of (chord, [(beats, note or None), ...] summing to four beats).
THEME = [("C", [(1, "E5"), (1, "G5"), (1, "G5"), (1, "E5")]), ("G", [(1, "D5"), (1, "G5"), (2, "B4")]),
         ("Am", [(1, "C5"), (1, "E5"), (1, "A5"), (1, "G5")]), ("F", [(1, "A5"), (1, "G5"), (2, "F5")]),
         ("C", [(1, "E5"), (1, "G5"), (1, "C6"), (1, "G5")]), ("G", [(1, "B5"), (0.5, "A5"), (0.5, "G5"), (2, "D5")]),
         ("F", [(1, "C5"), (1, "F5"), (1, "A5"), (1, "F5")]), ("G", [(3, "G5"), (1, None)])]
ANSWER = [("Am", [(1, "A5"), (1, "G5"), (1, "E5"), (1, "C5")]), ("F", [(1, "F5"), (1, "E5"), (2, "D5")]),
          ("G", [(1, "D5"), (1, "F5"), (1, "B4"), (1, "D5")]), ("C", [(3, "C5"), (1, None)]),
          ("F", [(1, "A4"), (1, "C5"), (1, "F5"), (1, "A5")]), ("G", [(1, "G5"), (1, "F5"), (1, "E5"), (1, "D5")]),
          ("Em", [(1, "E5"), (1, "G5"), (1, "B5"), (1, "G5")]), ("C", [(3, "C5"), (1, None)])]
VERSE = [("Am", [(1, "A4"), (1, "C5"), (1, "E5"), (1, "C5")]), ("F", [(1, "F4"), (1, "A4"), (2, "C5")]),
         ("C", [(1, "G4"), (1, "C5"), (1, "E5"), (1, "G5")]), ("G", [(1, "G5"), (1, "F5"), (1, "E5"), (1, "D5")]),
         ("Am", [(1, "A4"), (1, "C5"), (1, "E5"), (1, "A5")]), ("F", [(1, "F5"), (1, "E5"), (1, "D5"), (1, "C5")]),
         ("Dm", [(1, "D5"), (1, "E5"), (1, "F5"), (1, "D5")]), ("G", [(3, "B4"), (1, None)])]
BRIDGE = [("F", [(1, "C5"), (1, "D5"), (1, "E5"), (1, "F5")]), ("G", [(1, "D5"), (1, "E5"), (1, "F5"), (1, "G5")]),
          ("Em", [(1, "E5"), (1, "D5"), (1, "C5"), (1, "B4")]), ("Am", [(3, "A4"), (1, "C5")]),
          ("Dm", [(1, "F5"), (1, "E5"), (1, "D5"), (1, "F5")]), ("G", [(1, "D5"), (1, "C5"), (1, "B4"), (1, "D5")]),
          ("C", [(1, "C5"), (1, "E5"), (1, "G5"), (1, "E5")]), ("C", [(3, "C5"), (1, None)])]
# The last answer turns to G, so that the loop falls back into the theme's C.
TURN = ANSWER[:6] + [("Dm", [(1, "F5"), (1, "E5"), (1, "D5"), (1, "F5")]), ("G7", [(2, "D5"), (1, "B4"), (1, "G4")])]
FORM = [("theme", THEME), ("answer", ANSWER), ("verse", VERSE), ("theme", THEME), ("bridge", BRIDGE),
        ("verse", VERSE), ("answer", TURN)]
# The flute's long notes (one a bar, or none) over the verse and the bridge.
FLUTE = {"verse": ["E5", "C5", "E5", "D5", "C5", "A4", "F4", "G4"],
         "bridge": ["A4", "B4", "G4", "E4", "F4", "G4", "E4", "G4"]}


def score():
    melody, bass, chords, flute = [], [], [], []
    beat = 0
    for section_index, (name, bars) in enumerate(FORM):
        # The second verse carries the flute; the first one plays without it.
        with_flute = name == "bridge" or (name == "verse" and section_index > 2)
        for bar_index, (chord, notes) in enumerate(bars):
            triad, root, fifth = CHORDS[chord]
            at = beat
            for i, (length, note) in enumerate(notes):
                if note:
                    # The first beat of a bar leans a little; the others are lighter.
                    melody.append([at, length, note, 1.0 if at == beat else (0.85 if i % 2 == 0 else 0.75)])
                at += length
            assert at - beat == 4, (name, bar_index)
            bass.append([beat, 1.5, root])
            bass.append([beat + 2, 1.5, fifth, 0.85])
            chords.append([beat + 1, 0.5, triad])
            chords.append([beat + 3, 0.5, triad, 0.85])
            if with_flute:
                flute.append([beat, 3.8, FLUTE[name][bar_index], 0.9])
            beat += 4
    return beat, melody, bass, chords, flute


def recipe():
    beats, melody, bass, chords, flute = score()
    seconds = beats * 60.0 / BPM
    eighths = int(beats * 2)
    return {
        "about": "The background tune: %d bars in C major at %d beats a minute (%g s), seven sections "
                 "(theme, answer, verse, theme, bridge, verse with flute, answer turning to G), written by "
                 "tools/sfx/compose_music.py. Notes ringing past the end carry on into the start." %
                 (beats // 4, BPM, seconds),
        "length": seconds,
        "loop": True,
        "peak": -10,
        "lowpass": 6000,
        "layers": [
            {"type": "tone", "about": "music box melody", "gain": 0.5,
             "partials": [[1, 1], [2, 0.25, 0.4], [3, 0.1, 0.2], [4, 0.05, 0.1]],
             "envelope": {"type": "decay", "attack": 0.004, "decay": 0.6, "release": 0.15},
             "sequence": {"bpm": BPM, "notes": melody}},
            {"type": "tone", "about": "plucked bass", "gain": 0.55,
             "partials": [[1, 1], [2, 0.3, 0.3]],
             "envelope": {"type": "decay", "attack": 0.006, "decay": 0.45, "release": 0.12},
             "sequence": {"bpm": BPM, "notes": bass}},
            {"type": "tone", "about": "off-beat chords", "wave": "triangle", "maxHarmonic": 1500, "gain": 0.16,
             "envelope": {"type": "decay", "attack": 0.005, "decay": 0.18, "release": 0.08},
             "sequence": {"bpm": BPM, "notes": chords}},
            {"type": "tone", "about": "breathy flute over the second verse and the bridge", "gain": 0.14,
             "wave": "triangle", "maxHarmonic": 2500, "vibrato": {"rate": 5, "depth": 0.12, "delay": 0.3},
             "envelope": {"attack": 0.35, "decay": 0.4, "sustain": 0.7, "release": 0.5},
             "sequence": {"bpm": BPM, "notes": flute}},
            {"type": "noise", "about": "shaker on the eighths", "duration": 0.05, "gain": 0.05,
             "envelope": {"type": "decay", "attack": 0.004, "decay": 0.012},
             "filters": [{"type": "bandpass", "freq": 3500, "q": 1}],
             "repeat": {"count": eighths, "interval": 30.0 / BPM, "jitter": {"gain": 0.4}}},
        ],
    }


if __name__ == "__main__":
    path = os.path.join(ROOT, "assets", "sounds", "Music.json")
    with open(path, "w") as f:
        f.write(json.dumps(recipe(), indent=1) + "\n")
    print("wrote", path)
