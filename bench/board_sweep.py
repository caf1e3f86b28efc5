#!/usr/bin/python3
"""Boards of every size, each against its own whole draw: the cost a frame of a board waiting for
a move and of a board in play, as a multiple of the same board with every frame drawn in full.

    /usr/bin/python3 bench/board_sweep.py [--exe build/quiltora] [--reps 3] [--sizes 5x5,30x20,...]
                                          [--shots DIR]

Each board is a three-colour picture made here (cells drawn by a Park-Miller generator, in
short runs, so that its lines hold many clue numbers), played from a level file (--play-level),
its cells the largest of the game's sizes that fit the window (a board past 30 x 20 does not fit
at the smallest, and is drawn cut by the window's edge). "waiting": the pointer away, 240 frames
once the tiles have flown in. "in play": a line of cells uncovered every MOVE_EVERY frames (the
first colour's runs row by row, then the second's: the board is never solved), up to 240 frames.
Every run is paced at 60 frames a second with the fixed clock (--fixed-delta --paced), and the
figure is the whole process's CPU time a frame (every thread, the software renderer's included),
from the game's --timings lines. One repetition runs every board and way, the game's own drawing
("now") beside the same board drawn whole every frame (--no-buffer-age --no-frame-cache), so each
ratio is of two runs next to each other in time; printed: the median ratio and its spread over the
repetitions, both medians (ms), the draw calls of the last frame and the share of the window drawn
again a frame. Goal: every board at most its whole draw (a ratio of at most 1). A run that prints
an error or warning line, or ends on a blank frame, stops the benchmark (bench/gamerun.py). Run it
with /usr/bin/python3 (the board is found on a screenshot with the cairo module).
"""
import argparse
import os
import re
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import make_screenshots as shots  # noqa: E402  (clicks, drags, the covered cells' colour)
from cpu_per_frame import WHOLE, load_average  # noqa: E402
from frame_cpu import COLOURS_10, level_text, random_board  # noqa: E402
from gamerun import measured, run_game  # noqa: E402

SIZES = [(5, 5), (10, 10), (15, 15), (20, 15), (20, 20), (30, 20), (30, 30), (40, 40)]
PANEL_LEFT = 1175  # the game panel's left edge in the window, beyond any board
FLOWN_IN = 420  # frames after the main menu when the board's tiles have flown in (a multiple of 60)
MEASURED = 240
MOVE_EVERY = 6
GRID_SIZES = [float(v) for v in open(os.path.join(ROOT, "data", "Game", "PlayField", "GridSizes.txt")).read().split()]


def size_index(cols, rows):
    """The largest cells that fit the board in the picture (the smallest when none do)."""
    fits = [i for i, g in enumerate(GRID_SIZES) if g * rows <= 540 and g * cols <= 720]
    return max(fits) if fits else 0


def board_corner(exe, level, work):
    """The bottom right corner of the board's cells (picture units), found on a screenshot of the
    board with every cell covered."""
    shot = os.path.join(work, "corner.png")
    measured(run_game, exe, ["--fixed-delta", "--from-menu", "--play-level", level, "--menu-frames",
                             str(FLOWN_IN - 40), "--frames", "100000", "--screenshot", shot], label="board " + level)
    import cairo
    img = cairo.ImageSurface.create_from_png(shot)
    w, h, stride, data = img.get_width(), img.get_height(), img.get_stride(), img.get_data()
    right = bottom = -1
    for y in range(h):
        for x in range(min(w, PANEL_LEFT)):
            p = y * stride + 4 * x
            if all(abs(data[p + 2 - c] - shots.COVER[c]) < 12 for c in range(3)):
                right, bottom = max(right, x), max(bottom, y)
    if right < 0:
        sys.exit("no covered cell on the board of " + level)
    return right - shots.WINDOW_X + 1, bottom + 1


def play_events(rows_cells, g, corner):
    """Drags over the first colour's runs row by row, then the second's, each MOVE_EVERY frames
    apart from FLOWN_IN on (frames from the main menu), on the rows the window shows."""
    cols, rows = len(rows_cells[0]), len(rows_cells)
    right, bottom = corner

    def cell(x, y):
        return round(right - (cols - x - 0.5) * g), round(bottom - (rows - y - 0.5) * g)

    events, f = [], FLOWN_IN
    for k, colour in enumerate("12"):
        if k > 0:
            events += shots.click(f, shots.PANEL_COLOURS3[k])
            f += MOVE_EVERY
        for y in range(rows):
            if cell(0, y)[1] < g:
                continue  # above the window's top
            x = 0
            while x < cols:
                if rows_cells[y][x] != colour:
                    x += 1
                    continue
                end = x
                while end + 1 < cols and rows_cells[y][end + 1] == colour:
                    end += 1
                events += shots.drag(f, cell(x, y), cell(end, y))
                f += MOVE_EVERY
                x = end + 1
    return events, f


def run_cpu(exe, level, work, options, events, last, shot=None):
    """(CPU ms a frame from FLOWN_IN to last, draw calls of the last frame, share of the window
    drawn again a frame, shapes asked a frame) of one paced run."""
    script = os.path.join(work, "sweep.input")
    with open(script, "w") as f:
        for frame, event in sorted(events, key=lambda e: e[0]):
            f.write("%d %s\n" % (frame, event))
    out, _ = measured(run_game, exe, ["--fixed-delta", "--paced", "--from-menu", "--input", script, "--play-level",
                                      level, "--menu-frames", str(last), "--frames", "100000"] + options +
                      (["--screenshot", shot] if shot else []), label="%s %s" % (level, " ".join(options)))
    menu = int(re.search(r"^timing main-menu \S+ (\d+)$", out, re.M).group(1))
    marks = {}
    for line in out.splitlines():
        parts = line.split()
        if parts[:1] == ["frames"]:
            marks[int(parts[1]) - menu] = (float(parts[3]), float(parts[5]), float(parts[7]) if len(parts) > 7 else 0.0)
    if FLOWN_IN not in marks or last not in marks:
        sys.exit("%s: no CPU figures for frames %d and %d after the main menu:\n%s" % (level, FLOWN_IN, last, out))
    frames = last - FLOWN_IN
    cpu = (marks[last][0] - marks[FLOWN_IN][0]) / frames
    redrawn = (marks[last][1] - marks[FLOWN_IN][1]) / frames
    shapes = (marks[last][2] - marks[FLOWN_IN][2]) / frames
    draws = re.search(r"^draws (\d+)", out, re.M)
    return cpu, int(draws.group(1)) if draws else 0, redrawn, shapes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "quiltora"))
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--sizes", help="e.g. 5x5,30x20 (default: %s)" % ",".join("%dx%d" % s for s in SIZES))
    parser.add_argument("--shots", help="write the last frame of each board's first runs there")
    args = parser.parse_args()
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",")] if args.sizes else SIZES
    with tempfile.TemporaryDirectory() as work:
        cases = []  # (label, level file, events, last frame)
        for cols, rows in sizes:
            cells = random_board(cols, rows)
            size = size_index(cols, rows)
            level = os.path.join(work, "Board-%dx%d.PACLevel" % (cols, rows))
            with open(level, "w") as f:
                f.write(level_text(cells, COLOURS_10, size))
            g = GRID_SIZES[size]
            events, end = play_events(cells, g, board_corner(args.exe, level, work))
            away = [(FLOWN_IN - 60, "move %d %d" % shots.AWAY)]
            cases.append(("%dx%d waiting" % (cols, rows), level, away, FLOWN_IN + MEASURED))
            played = min(MEASURED, max(60, (end - FLOWN_IN) // 60 * 60))
            cases.append(("%dx%d in play" % (cols, rows), level, events, FLOWN_IN + played))
        results = {c[0]: {"now": [], "whole": []} for c in cases}
        start = time.time()
        for rep in range(args.reps):
            for label, level, events, last in cases:
                for way, options in (("now", []), ("whole", WHOLE)):
                    shot = None
                    if args.shots and rep == 0:
                        os.makedirs(args.shots, exist_ok=True)
                        shot = os.path.join(args.shots, "%s-%s.png" % (label.replace(" ", "-"), way))
                    results[label][way].append(run_cpu(args.exe, level, work, options, events, last, shot))
            print("repetition %d of %d (%.0f s): %s" % (rep + 1, args.reps, time.time() - start, ", ".join(
                "%s %.2f" % (c[0], results[c[0]]["now"][-1][0] / results[c[0]]["whole"][-1][0]) for c in cases)),
                flush=True)
        load = load_average()
        print("\nCPU a frame against the same board drawn whole every frame, medians of %d interleaved repetitions "
              "(load average now %s); goal: at most 1" % (args.reps, load))
        worst = 0.0
        for label, _, _, _ in cases:
            now, whole = results[label]["now"], results[label]["whole"]
            ratios = [n[0] / w[0] for n, w in zip(now, whole)]
            ratio = statistics.median(ratios)
            worst = max(worst, ratio)
            print("  %-16s %.2f x its whole draw (spread %.2f to %.2f; %.2f against %.2f ms), %d calls against %d, "
                  "%.1f%% of the window drawn again" % (
                      label, ratio, min(ratios), max(ratios), statistics.median(n[0] for n in now),
                      statistics.median(w[0] for w in whole), now[-1][1], whole[-1][1],
                      100 * statistics.median(n[2] for n in now)))
        print("worst: %.2f x its whole draw (%s)" % (worst, "met" if worst <= 1.0 else "not met"))


if __name__ == "__main__":
    main()
