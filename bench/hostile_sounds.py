#!/usr/bin/env python3
"""Hostile sounds: data folders whose main menu holds many sound objects, each sound within its own
cap, so that only the budget of all sounds together bounds them; each folder is run beside the
unchanged one, in turns, in the same run. For each it prints the peak resident memory at the main
menu and the time from the start to the main menu as ratios to the unchanged folder's (medians of
the turns), and how many lines the game printed (refusals, and report lines in all).

    bench/hostile_sounds.py [build/quiltora [TURNS]]

The folders: 100 and 300 effects, each its own copy of a 3.9 KB file that decodes to 4.1 MB (just
under an effect's cap); 24 music objects, each its own copy of a 13 KB track of four minutes at
48 kHz in stereo (a music track's cap: 46 MB decoded whole); one 3.9 KB effect named 100 ways
("Sound/sfx/m0.ogg", "Sound/sfx/./m0.ogg", "Sound/sfx/././m0.ogg", ...). The goal: a peak of at
most 1.5 times the unchanged folder's and the menu within 2 times its time. Needs
build/bench/ogg_silence (make build); standard library otherwise.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from gamerun import DATA, EXE, REPORT_LINE, data_copy, help_asked

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OGG_SILENCE = os.path.join(ROOT, "build", "bench", "ogg_silence")
MENU = os.path.join("Screens", "MainMenu", "MainMenu.AppScreen")
REFUSED = "needs more than all sounds together may hold"
# The effect: 5.4 seconds in eight channels at 48 kHz, 4,147,200 bytes of samples; the track:
# four minutes in stereo at 48 kHz, 46,080,000.
EFFECT = (5.4, 48000, 8)
TRACK = (240, 48000, 2)


def sound_object(n, url, music):
    return ('\tGameObject{\n\t\tBasic{\n\t\t\tName = "Hostile%d"\n\t\t\tId = %d\n\t\t\tType = 8\n\t\t\tEnabled = 1\n'
            '\t\t}\n\t\tOwnData{\n\t\t\tSoundUrl = "%s"\n\t\t\tisLooped = %d\n\t\t\tisMusic = %d\n\t\t}\n\t}\n'
            % (n, 9000 + n, url, music, music))


def hostile_folder(base, name, silence, urls, music):
    """data/ with the main menu holding a sound object for each url ("#BDIR#"-relative), each
    sound file named there a copy of silence (the same url more than once: one file)."""
    with open(os.path.join(DATA, MENU), encoding="latin-1") as f:
        menu = f.read()
    objects = "".join(sound_object(n, "#BDIR#" + url, music) for n, url in enumerate(urls))
    menu = menu.replace("Objects{\n", "Objects{\n" + objects, 1)
    folder = data_copy(os.path.join(base, name), {MENU: menu})
    for url in urls:
        target = os.path.normpath(os.path.join(folder, url))
        if not os.path.exists(target):
            shutil.copyfile(silence, target)
    return folder


def start(exe, data):
    """(peak resident kB at the main menu, ms from the start to it, refusal lines, report lines)."""
    with tempfile.TemporaryDirectory(prefix="quiltora-bench-") as user:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        done = subprocess.run([exe, "--data", data, "--user-dir", user, "--timings", "--fixed-delta", "--menu-frames",
                               "30", "--frames", "3000"], env=env, capture_output=True, text=True, errors="replace",
                              timeout=900)
    out = done.stdout + done.stderr
    peak = re.search(r"^memory peak-kb (\d+)", out, re.M)
    began = re.search(r"^timing main (\S+)", out, re.M)
    menu = re.search(r"^timing main-menu (\S+)", out, re.M)
    if done.returncode != 0 or not (peak and began and menu):
        sys.exit("%s: the game did not reach the main menu (status %d)\n%s" % (data, done.returncode, out[-3000:]))
    lines = out.splitlines()
    return (int(peak.group(1)), float(menu.group(1)) - float(began.group(1)),
            sum(REFUSED in line for line in lines), sum(bool(REPORT_LINE.match(line)) for line in lines))


def main():
    if help_asked(__doc__):
        return
    exe = sys.argv[1] if len(sys.argv) > 1 else EXE
    turns = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory(prefix="quiltora-hostile-sounds-") as base:
        effect, track = os.path.join(base, "effect.ogg"), os.path.join(base, "track.ogg")
        for path, (seconds, hertz, channels) in ((effect, EFFECT), (track, TRACK)):
            subprocess.run([OGG_SILENCE, path, str(seconds), str(hertz), str(channels)], check=True)
        cases = [
            ("100 effects", effect, ["Sound/sfx/h%d.ogg" % n for n in range(100)], 0),
            ("300 effects", effect, ["Sound/sfx/h%d.ogg" % n for n in range(300)], 0),
            ("24 music tracks", track, ["Sound/Music/h%d.ogg" % n for n in range(24)], 1),
            ("one effect named 100 ways", effect, ["Sound/sfx/" + "./" * n + "m0.ogg" for n in range(100)], 0),
        ]
        print("%s, %d turns; effect %d bytes, track %d bytes" % (exe, turns, os.path.getsize(effect),
                                                                 os.path.getsize(track)))
        print("%-27s %12s %10s %10s %10s %9s %8s" % ("case", "peak MB", "of clean", "menu ms", "of clean", "refused",
                                                     "reports"))
        for name, silence, urls, music in cases:
            folder = hostile_folder(base, name.replace(" ", "-"), silence, urls, music)
            clean, hostile = [], []
            for _ in range(turns):
                clean.append(start(exe, DATA))
                hostile.append(start(exe, folder))
            peak = statistics.median(h[0] for h in hostile)
            ms = statistics.median(h[1] for h in hostile)
            clean_peak = statistics.median(c[0] for c in clean)
            clean_ms = statistics.median(c[1] for c in clean)
            print("%-27s %12.1f %10.2f %10.0f %10.2f %9d %8d" % (name, peak / 1024.0, peak / clean_peak, ms,
                                                                 ms / clean_ms, hostile[0][2], hostile[0][3]))
            shutil.rmtree(folder)
        print("clean: peak %.1f MB, menu after %.0f ms (the last case's turns)" % (clean_peak / 1024.0, clean_ms))


if __name__ == "__main__":
    main()
