#!/usr/bin/python3
"""The performance guard: the ratios that hold the speed and memory goals, measured on this build
with bounds, the run failed when one is missed (CI runs it: .ci/run).

    /usr/bin/python3 bench/guard.py [--exe build/quiltora] [--only boards,screens,switches,memory]
                                    [--game-arg ARG]... [--jobs 4]
    /usr/bin/python3 bench/guard.py --self-test

Each ratio is a figure against a reference measured in the same run, next to it in time:
- boards: every size of bench/board_sweep.py, waiting and in play, against the same board drawn
  whole every frame (goal: at most 1), and that whole draw against the floor (bench/floor), so
  that a build whose every frame costs more shows too;
- screens: the main menu, the level summary standing and while its effects fly in, the stages
  map and the kingdom, against the floor (their goal is at
  most a clearing frame, the floor cleared only, which is told beside: but a clearing frame's own
  cost halves on a loaded machine, where its renderer's threads wake on cores already awake, so
  the ratio to it doubles with the load and cannot bound a regression of twice; the ratio to the
  floor, whose cost is pixels as theirs is, held from a quiet machine to 16 busy loops, each run
  with one renderer thread: with one a core the floor was charged more of the load);
- switches: build/bench/switch_frames, three playthroughs started apart, the main thread's
  costliest frame of each switch (the least of the runs) against a fixed work the game does on
  the same thread beside it, the costliest of them; and each switch's making frame (where it
  prepares its new screen) against the same work, the main thread's CPU and the whole
  process's, each against its own bound, so that a cost added to one switch that is not the
  costliest (the switch to the kingdom) shows, on whichever thread it runs
  (switch_frames' own goal, 50 ms of the process's CPU, is told);
- memory: the main menu, a board and the stages map of a player with 99 levels won, resident,
  against the floor's peak;
- shapes: the shapes a frame asks to be drawn, each board waiting and in play and each screen
  (the same runs' counts, ShapesAsked in platform/Graphics.h): a part drawn again (the board a
  second time a frame, the main menu twice) shows there whatever its share of the frame's time,
  and a count no load moves.
A ratio's bound is its figure on the build that set it (REFERENCE, measured on a quiet machine;
the screens' on a processor that reads them otherwise, REFERENCE_BY_PROCESSOR) times its part's margin (BOARD_MARGIN, WHOLE_DRAW_MARGIN, SCREEN_MARGIN, SWITCH_MARGIN,
MEMORY_MARGIN), past what the
noise of a machine at twice its cores' load reached (docs/PERFORMANCE.md, "The performance
guard"), and under twice the figure: a build twice as costly in any of them fails (the screens'
also beside busy loops, where their ratios fall). Runs go JOBS at a time (the game paced at 60 frames
a second waits most of the time; the ratios are of runs side by side). --game-arg passes ARG to
every run of the game ("--plant-frame-cost 100" makes every frame twice as costly: the guard must
fail; with "--plant-screen MainMenu,Kingdom" only those screens' frames). --self-test checks that:
with a slow frame planted in every switch switch_frames fails and tells it in every switch, with a
switch's own cost again planted in every switch the switches' ratio misses its bound, with
SWITCH_ALONE_MS planted in the switch to the kingdom alone that switch's ratio misses its bound
and no other switch's does (on the main thread its main thread's ratio; SWITCH_ALONE_THREAD_WORK on
a thread of its own, its whole process's), and with
some screens' frames twice as costly (PLANTED_TOGETHER, every screen in one pass, the board's too)
the ratios that name those screens miss their bounds and the others of their part keep within
theirs, and with each screen, and the smallest and the largest board, drawn twice a frame
(--plant-draw-twice) its shapes a frame miss their bound, and the boards whose bound is BOARD_CAP
drawn whole every frame (no frame cache) miss it. Exit status 0 when every
ratio is within its bound, 1 when one is not.
"""
import argparse
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import board_sweep  # noqa: E402
import floor_ratios  # noqa: E402
import memory  # noqa: E402
import make_screenshots as shots  # noqa: E402
from cpu_per_frame import WHOLE, floor_cpu, load_average  # noqa: E402
from frame_cpu import COLOURS_10, data_copy, level_text, random_board  # noqa: E402

FLOOR = memory.FLOOR  # build/bench/floor, or the FLOOR variable's program
SWITCHES = os.environ.get("SWITCH_FRAMES", os.path.join(ROOT, "build", "bench", "switch_frames"))
MEASURED = 120  # frames of a board measured
# The bounds' margins over REFERENCE: a board's ratio of one run moved up to 1.66 times its
# reference at a load of 28 to 43 (four to five times the cores), the memory 1.03 times. The
# screens and their floor run with one renderer thread each (SCREEN_ENV): with the renderer's
# threads, one a core, the floor's frames were charged more of a busy machine than the screens'
# and their ratios halved beside 16 busy loops, a doubled build's with them. With one they held:
# quiet and beside 16 busy loops the summary 0.12 to 0.14, the map 0.08 to 0.12, and twice as
# costly 0.19 to 0.30 and 0.17 to 0.25, every attempt counted (on 2128c24); in ten turns beside 16
# busy loops on d37bdf0 0.108 to 0.121 and 0.076 to 0.100, twice as costly 0.222 to 0.261 and 0.165
# to 0.195 (docs/PERFORMANCE.md, "The performance guard"); the margin lies between.
BOARD_MARGIN = 1.9
# No board's bound above this share of its whole draw, whatever its reference times the margin
# (30x20 and 40x40 in play would be 1.10 and 1.20): a build that draws every frame whole (no frame
# cache, no buffer age: --game-arg for each) took every board to 0.92 to 1.21 in CI's runs, and
# must fail (0.83 on two cores with six others busy beside them, under a cap of 0.85); the
# unchanged build's costliest board reached 0.64.
BOARD_CAP = 0.80
SCREEN_MARGIN = 1.45
# The boards' whole draw against the floor: 2.05 to 2.43 beside 16 busy loops, every frame twice
# as costly 3.98 to 4.46, the board drawn twice a frame (a second draw of the level) 3.35 where the
# build measured 1.67 quiet. A bound of twice the reference would let that board through; this one
# lies between.
WHOLE_DRAW_MARGIN = 1.45
SCREEN_ENV = {"LP_NUM_THREADS": "1"}
MEMORY_MARGIN = 1.08
# The switches' margin: the costliest switch frame of the main thread (each switch's least run)
# took 0.23 to 0.36 of the reference work on this build, quiet, with a switch's own cost again
# planted in every switch (--plant-switch-cost SWITCH_SIZED_MS) 0.68 (docs/PERFORMANCE.md,
# "The performance guard"); the bound lies between.
SWITCH_MARGIN = 1.4
SWITCH_SIZED_MS = 16  # about the costliest switch frame's own CPU on the main thread (11 to 16 ms)
# Planted in the frame that makes the kingdom in its switch alone (some 5 to 7 ms of the main
# thread's CPU there, not the costliest switch's): the costliest switch's ratio does not see it,
# that switch's making frame does.
SWITCH_ALONE_MS = 10
# The same on a thread of its own, judged on the whole process: the kingdom's making frame there
# is some 0.14 to 0.33 of the reference work unchanged (8 to 14 ms). Planted as a share (percent)
# of the reference work itself (--plant-switch-work), which a loaded machine slows as it slows the
# reference, so that its ratio holds on any machine: a plant of fixed CPU time read low on a loaded
# one (in CI 10 ms reached only 0.328 and 16 ms 0.363 against a bound of 0.392).
SWITCH_ALONE_THREAD_WORK = 40
# The shapes a frame asks to be drawn (each board waiting and in play, each screen), counted as
# asked (before the batch leaves any out or the frame cache takes any from its copy): a count no
# machine's speed or load moves, so its bound need only pass what the runs' own differences give
# (the effects' particles, where a click or the clock lands) and stop a part drawn again. The board
# drawn a second time a frame adds its shapes to its screen's (DOUBLED_SHAPES).
SHAPES_MARGIN = 1.15
# Each ratio's figure on the build that set the bounds (quiet machine; see the docstring).
REFERENCE = {
    "board 5x5 waiting / its whole draw": 0.24, "board 5x5 in play / its whole draw": 0.34,
    "board 10x10 waiting / its whole draw": 0.28, "board 10x10 in play / its whole draw": 0.33,
    "board 15x15 waiting / its whole draw": 0.29, "board 15x15 in play / its whole draw": 0.32,
    "board 20x15 waiting / its whole draw": 0.33, "board 20x15 in play / its whole draw": 0.37,
    "board 20x20 waiting / its whole draw": 0.26, "board 20x20 in play / its whole draw": 0.35,
    "board 30x20 waiting / its whole draw": 0.40, "board 30x20 in play / its whole draw": 0.58,
    "board 30x30 waiting / its whole draw": 0.41, "board 30x30 in play / its whole draw": 0.43,
    "board 40x40 waiting / its whole draw": 0.36, "board 40x40 in play / its whole draw": 0.63,
    "boards' whole draw / the floor": 2.0,
    # The screens against the floor, measured on e07fa43: 0.16, 0.10 to 0.11, 0.33 to 0.34, 0.07 and
    # 0.17 to 0.18, on eight cores and on two alike; twice as costly 0.34 to 0.35, 0.21, 0.68, 0.14
    # to 0.15 and 0.36. The figures set on 055189d on another machine (0.21, 0.17, 0.45, 0.13, 0.24)
    # put the bounds of the summary and the map above their doubled figures here. A processor whose
    # figures differ has its own (REFERENCE_BY_PROCESSOR).
    "main menu / the floor": 0.17, "level summary / the floor": 0.12, "summary effects / the floor": 0.38,
    "stages map / the floor": 0.08, "kingdom / the floor": 0.20,
    "main menu / the floor's memory": 1.25, "board / the floor's memory": 1.31,
    "map, 99 won / the floor's memory": 1.40,
    "costliest switch / the reference work": 0.30,
    # Each switch's making frame, the top of what five runs gave quiet (what it makes varies with
    # what the decoding worker has ready: 0.026 to 0.039 the least, 0.058 to 0.140 the widest; the
    # second switch to a board reached 0.061 in the guard's own run);
    # the switch to the kingdom 0.123 to 0.151, with SWITCH_ALONE_MS planted there 0.32 to 0.35.
    "switch 1, Loading_Screen -> MainMenu, making frame / the reference work": 0.16,
    "switch 2, MainMenu -> Stages, making frame / the reference work": 0.16,
    "switch 3, Stages -> GameScreen, making frame / the reference work": 0.14,
    "switch 4, GameScreen -> Level_Summary, making frame / the reference work": 0.32,
    "switch 5, Level_Summary -> Kingdom, making frame / the reference work": 0.15,
    "switch 6, Kingdom -> Stages, making frame / the reference work": 0.13,
    "switch 7, Stages -> GameScreen, making frame / the reference work": 0.06,
    "switch 8, GameScreen -> MainMenu, making frame / the reference work": 0.045,
    "switch 9, MainMenu -> GameScreen, making frame / the reference work": 0.14,
    # The same frames' whole-process CPU (the renderer's threads and the decoding worker with the
    # main thread), the top of five quiet runs on cf695f9 (the summary's, 0.735, of the guard's own
    # run after them): the switch to the kingdom 0.213 to 0.238, but 0.187 to 0.280 in seventeen
    # later guard runs (its reference 0.28, their top) and 0.327 in CI's, with 10 ms planted
    # there on a thread of its own 0.448 and 0.523 (0.328 in CI); on two cores
    # (taskset -c 0,1) every switch lower.
    "switch 1, Loading_Screen -> MainMenu, making frame's whole process / the reference work": 0.22,
    "switch 2, MainMenu -> Stages, making frame's whole process / the reference work": 0.21,
    "switch 3, Stages -> GameScreen, making frame's whole process / the reference work": 0.43,
    "switch 4, GameScreen -> Level_Summary, making frame's whole process / the reference work": 0.74,
    "switch 5, Level_Summary -> Kingdom, making frame's whole process / the reference work": 0.28,
    "switch 6, Kingdom -> Stages, making frame's whole process / the reference work": 0.20,
    "switch 7, Stages -> GameScreen, making frame's whole process / the reference work": 0.42,
    "switch 8, GameScreen -> MainMenu, making frame's whole process / the reference work": 0.11,
    "switch 9, MainMenu -> GameScreen, making frame's whole process / the reference work": 0.42,
    # Counts, not ratios, the same in every run of a build on any machine (bounds SHAPES_MARGIN over):
    "board 5x5 waiting: shapes a frame": 124.9, "board 5x5 in play: shapes a frame": 134.9,
    "board 10x10 waiting: shapes a frame": 260.7, "board 10x10 in play: shapes a frame": 272.3,
    "board 15x15 waiting: shapes a frame": 480.3, "board 15x15 in play: shapes a frame": 507.9,
    "board 20x15 waiting: shapes a frame": 654.1, "board 20x15 in play: shapes a frame": 648.5,
    "board 20x20 waiting: shapes a frame": 791.8, "board 20x20 in play: shapes a frame": 833.2,
    "board 30x20 waiting: shapes a frame": 1131.2, "board 30x20 in play: shapes a frame": 1185.8,
    "board 30x30 waiting: shapes a frame": 1731.2, "board 30x30 in play: shapes a frame": 1683.3,
    "board 40x40 waiting: shapes a frame": 3016.9, "board 40x40 in play: shapes a frame": 2402.4,
    "main menu: shapes a frame": 143.1, "level summary: shapes a frame": 162.0,
    "summary effects: shapes a frame": 162.9, "stages map: shapes a frame": 310.0, "kingdom: shapes a frame": 199.9,
}
# The screens against the floor on processors where they read otherwise, the game's code the same:
# the floor is all pixels, a screen's frame mostly the game's own work and the renderer's set-up,
# and processors weigh the two differently. By (vendor, family) as /proc/cpuinfo gives them; each
# replaces REFERENCE's figure on such a processor.
REFERENCE_BY_PROCESSOR = {
    # AMD Zen 3 (and 4): the top of ten runs on 2466541 beside a two-core CI run, the unchanged build
    # (the main menu 0.21 to 0.22, the summary 0.15 to 0.17, its effects 0.39 to 0.42, the map 0.11
    # to 0.12, the kingdom 0.23 to 0.25; CI's own run of 23659bc read the same); twice as costly,
    # in the self-test's runs, 0.40 to 0.43, 0.31, 0.81, 0.23, 0.48. With REFERENCE's figures the
    # map's and the summary's bounds (0.116, 0.174) lay under these unchanged ones.
    ("AuthenticAMD", "25"): {
        "main menu / the floor": 0.22, "level summary / the floor": 0.16, "summary effects / the floor": 0.42,
        "stages map / the floor": 0.12, "kingdom / the floor": 0.25,
    },
}


def processor():
    """(vendor, family) of this machine's processors, as /proc/cpuinfo gives them; empty where it
    does not say."""
    fields = {}
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                key, _, value = line.partition(":")
                fields.setdefault(key.strip(), value.strip())
                if not line.strip():
                    break
    except OSError:
        pass
    return (fields.get("vendor_id", ""), fields.get("cpu family", ""))


PROCESSOR = processor()
REFERENCE.update(REFERENCE_BY_PROCESSOR.get(PROCESSOR, {}))
GAME_ARGS = []
BUSY = []  # ["--busy", "16"]: the switches measured beside busy loops (calibrating the bound)


def margin(name):
    if name.endswith(": shapes a frame"):
        return SHAPES_MARGIN
    if "memory" in name:
        return MEMORY_MARGIN
    if name.startswith("boards' whole draw"):
        return WHOLE_DRAW_MARGIN
    if name.startswith("board"):
        return BOARD_MARGIN
    if name.startswith("costliest switch") or name.startswith("switch "):
        return SWITCH_MARGIN
    return SCREEN_MARGIN


def bound(name):
    if name.startswith("board ") and name.endswith(" / its whole draw"):
        return min(REFERENCE[name] * margin(name), BOARD_CAP)
    return REFERENCE[name] * margin(name)


def parallel(jobs, calls):
    """The results of calls (functions of no argument), JOBS at a time, in order."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda call: call(), calls))


def boards(exe, jobs, work, sizes=None, now_args=()):
    """{ratio name: value}: each board against its whole draw, and the whole draws against the
    floor (the median of the boards' ratios to the floor runs beside them). `sizes`: those boards
    alone (all of board_sweep.SIZES when None); `now_args`: game arguments of the measured run
    alone, not of its whole draw (the floor then left out)."""
    sizes = sizes or board_sweep.SIZES
    cases = []
    corners = parallel(jobs, [lambda c=c, r=r: make_board(exe, c, r, work) for c, r in sizes])
    for (cols, rows), (level, events, end) in zip(sizes, corners):
        away = [(board_sweep.FLOWN_IN - 60, "move %d %d" % shots.AWAY)]
        played = min(MEASURED, max(60, (end - board_sweep.FLOWN_IN) // 60 * 60))
        cases.append(("board %dx%d waiting" % (cols, rows), level, away, board_sweep.FLOWN_IN + MEASURED))
        cases.append(("board %dx%d in play" % (cols, rows), level, events, board_sweep.FLOWN_IN + played))
    calls = []
    for label, level, events, last in cases:
        for options in (list(now_args), WHOLE):
            sub = tempfile.mkdtemp(dir=work)
            calls.append(lambda l=level, e=events, t=last, o=options, w=sub:
                         board_sweep.run_cpu(exe, l, w, o + GAME_ARGS, e, t))
    if not now_args:
        calls += [lambda: (floor_cpu(FLOOR, "opaque", 300),)] * 4
    results = parallel(jobs, calls)
    figures, wholes = {}, []
    for k, (label, _, _, _) in enumerate(cases):
        now, whole = results[2 * k], results[2 * k + 1]
        figures[label + " / its whole draw"] = now[0] / whole[0]
        figures[label + ": shapes a frame"] = now[3]
        wholes.append(whole[0])
    if now_args:
        return figures
    floor = statistics.median(r[0] for r in results[2 * len(cases):])
    figures["boards' whole draw / the floor"] = statistics.median(wholes) / floor
    return figures


def make_board(exe, cols, rows, work):
    """A board's level file, its moves in play and the frame they end at."""
    cells = random_board(cols, rows)
    size = board_sweep.size_index(cols, rows)
    level = os.path.join(work, "Board-%dx%d.PACLevel" % (cols, rows))
    with open(level, "w") as f:
        f.write(level_text(cells, COLOURS_10, size))
    sub = tempfile.mkdtemp(dir=work)
    corner = board_sweep.board_corner(exe, level, sub)
    events, end = board_sweep.play_events(cells, board_sweep.GRID_SIZES[size], corner)
    return level, events, end


# The screens the guard measures, and the game's name of the screen each is (for --plant-screen).
SCREENS = {"main menu": "MainMenu", "level summary": "Level_Summary", "summary effects": "Level_Summary",
           "stages map": "Stages", "kingdom": "Kingdom"}


def screens(exe, jobs, work):
    """{ratio name: value}: the screens against a clearing frame and against the floor, three runs
    each beside three of each (medians), all with one renderer thread (SCREEN_ENV)."""
    names = list(SCREENS)
    game = floor_ratios.Screens(exe, work, data_copy(work), played=False)
    calls = []
    for _ in range(3):
        for name in names:
            calls.append(lambda n=name: game.cpu(n, exe, GAME_ARGS, 300, env=SCREEN_ENV))
        calls.append(lambda: (floor_cpu(FLOOR, "clear", 300, env=SCREEN_ENV),))
        calls.append(lambda: (floor_cpu(FLOOR, "opaque", 300, env=SCREEN_ENV),))
    results = parallel(jobs, calls)
    step = len(names) + 2
    clear = statistics.median(r[0] for r in results[len(names)::step])
    floor = statistics.median(r[0] for r in results[len(names) + 1::step])
    figures = {}
    for k, name in enumerate(names):
        ms = statistics.median(r[0] for r in results[k::step])
        figures[name + " / a clearing frame"] = ms / clear
        figures[name + " / the floor"] = ms / floor
        figures[name + ": shapes a frame"] = statistics.median(r[5] for r in results[k::step])
    return figures


def memory_figures(exe):
    """{ratio name: value}: resident memory at three places against the floor's peak."""
    places = {"main menu": "main menu", "board": "board", "map, 99 won": "map, 99 won"}
    results, floors = memory.measure([exe], list(places))
    floor = statistics.median(floors)
    return {name + " / the floor's memory": results[(exe, place)][0][0] / floor for name, place in places.items()}


def switch_name(number, line, whole=False):
    """The name of a switch's ratio: its place on the way (a switch can come twice) and its
    screens, from switch_frames' line for it; the main thread's making frame, or (whole) the whole
    process's."""
    words = line.split()
    return "switch %d, %s -> %s, making frame%s / the reference work" % (
        number, words[0], words[2], "'s whole process" if whole else "")


SWITCH_RUNS = 3  # the switches' runs, at once


def switches_beside(jobs):
    """True where the cores hold the switches' runs beside the other parts' `jobs`; on fewer they
    run after them: on two cores, beside the boards' four runs, the same switches missed their
    bounds in the first attempt of every turn and kept within them measured again alone."""
    return len(os.sched_getaffinity(0)) >= jobs + SWITCH_RUNS


def switches(exe, game_args):
    """(the costliest switch's ratio, {each switch's making frame's ratio name: its ratio}, the
    benchmark's output): each switch's making frame is its line's last two figures ("making x ref"
    on the main thread, "making all x ref" on the whole process: work handed to another thread,
    the renderer's or a worker's, shows there; each the least of the runs); switch_frames'
    costliest switch on
    the main thread (the least over its three runs of each switch's costliest frame, the thread's
    CPU) against the main thread's median frame of the same runs. A frame's CPU time grows with the
    machine's load (this machine's processors are virtual: a busy host runs them slower, and the
    time is charged as the thread's own), the costliest switch from 49 to 99 ms of the process's
    CPU beside 16 busy loops; the same thread's median frame, measured over the same runs, grows
    with it. switch_frames' own status (its goal of 50 ms, an absolute figure for a quiet machine)
    is told, not judged here."""
    runs = str(SWITCH_RUNS)
    args = [SWITCHES, runs, "--jobs", runs, "--exe", exe] + BUSY
    for arg in game_args:
        args += ["--game-arg", arg]
    ran = subprocess.run(args, capture_output=True, text=True, errors="replace")
    if ran.returncode not in (0, 1):
        sys.exit("switch_frames failed (status %d):\n%s%s" % (ran.returncode, ran.stdout, ran.stderr))
    found = re.search(r"costliest switch on the main thread against the reference .*: (\S+) times", ran.stdout)
    if not found:
        sys.exit("switch_frames told no costliest switch on the main thread:\n%s" % ran.stdout)
    lines = [line for line in ran.stdout.splitlines() if line.split()[1:2] == ["->"]]
    each = {}
    for k, line in enumerate(lines):
        each[switch_name(k + 1, line)] = float(line.split()[-2])
        each[switch_name(k + 1, line, whole=True)] = float(line.split()[-1])
    return float(found.group(1)), each, ran.stdout.rstrip()


PART_OF = {"board": "boards", "boards'": "boards", "level": "screens", "stages": "screens", "main": "screens",
           "summary": "screens", "kingdom": "screens", "costliest": "switches", "switch": "switches"}
ATTEMPTS = 3  # a part whose ratio missed its bound is measured again, up to this many times in all


def part_of(name):
    return "memory" if "memory" in name else PART_OF[name.split()[0].rstrip(":")]


def measure(exe, parts, jobs):
    """{ratio name: value} of the parts, measured once."""
    figures = {}
    with tempfile.TemporaryDirectory(prefix="quiltora-guard-") as work:
        # The switches' figure is a ratio of the main thread's CPU to its own, each switch's the
        # least of its runs.
        beside = switches_beside(jobs)
        with concurrent.futures.ThreadPoolExecutor(max_workers=1) as side:
            switched = side.submit(switches, exe, GAME_ARGS) if "switches" in parts and beside else None
            if "boards" in parts:
                figures.update(boards(exe, jobs, work))
            if "screens" in parts:
                figures.update(screens(exe, jobs, work))
            if "memory" in parts:
                figures.update(memory_figures(exe))
            if "switches" in parts:
                ratio, each, out = switched.result() if switched else switches(exe, GAME_ARGS)
                print(out)
                figures.update(each)
                figures["costliest switch / the reference work"] = ratio
    return figures


def guard(exe, parts, jobs):
    """Runs the parts; prints every ratio against its bound; True when all are within. A part with
    a ratio past its bound is measured again, up to ATTEMPTS times in all, and fails only when
    that ratio is past its bound every time: a regression stays, a machine's passing noise (a
    host's burst, a run on a processor slowed by others) does not come back three times."""
    start = time.time()
    missed, figures = {}, {}
    todo = list(parts)
    for attempt in range(1, ATTEMPTS + 1):
        measured = measure(exe, todo, jobs)
        if attempt == 1:
            figures = measured
        again = set()
        for name, value in measured.items():
            if name not in REFERENCE:
                continue
            if value <= bound(name):
                missed.pop(name, None)
                figures[name] = value
            elif attempt == 1 or name in missed:
                missed.setdefault(name, []).append(value)
                again.add(part_of(name))
        todo = [part for part in parts if part in again]
        if not todo or attempt == ATTEMPTS:
            break
        print("guard: measured again (attempt %d of %d): %s" % (attempt + 1, ATTEMPTS, ", ".join(sorted(missed))))
    print("\nthe guard's ratios (load average now %s, %.0f s; references of %s):" % (
        load_average(), time.time() - start,
        "this processor, %s family %s" % PROCESSOR if PROCESSOR in REFERENCE_BY_PROCESSOR else "the table"))
    for name, value in figures.items():
        if name not in REFERENCE:
            print("  %-42s %6.2f  (told, not bounded)" % (name, value))
            continue
        tries = missed.get(name, [])
        if len(tries) > 1:
            value = min(tries)
        digits = 3 if name.startswith("switch ") else 2  # (figures of a few hundredths)
        print("  %-42s %6.*f  bound %5.*f (%.*f x %.2f)  %s" % (
            name, digits, value, digits, bound(name), digits, REFERENCE[name], margin(name),
            "ok" if name not in missed else "MISSED (%s)" % ", ".join("%.2f" % t for t in tries)))
    passed = not missed
    print("guard: %s" % ("every ratio within its bound" if passed else "a ratio MISSED its bound every time"))
    return passed


# The screens made twice as costly together in one pass of the self-test, and the part that
# measures them: every screen is in one pass, and each pass leaves others unplanted, which must
# keep within their bounds. The board's screen doubled shows in the boards' whole draw against the
# floor, and each board against its own whole draw keeps within its bound (both halves doubled).
PLANTED_TOGETHER = (("screens", ("MainMenu", "Stages")), ("screens", ("Level_Summary", "Kingdom")),
                    ("boards", ("GameScreen",)))


def planted_ratios(part, planted):
    """The ratios a pass planting cost in the screens `planted` must make miss their bounds."""
    if part == "boards":
        return ["boards' whole draw / the floor"] if "GameScreen" in planted else []
    return ["%s / the floor" % name for name in SCREENS if SCREENS[name] in planted]


def planted_caught(exe, jobs, part, planted):
    """Measures the part with GAME_ARGS planting cost in the screens named `planted`: True when
    every ratio of a planted screen misses its bound and every other ratio of the part keeps
    within its own (one past it is measured again, up to ATTEMPTS times, as the guard does)."""
    hit = planted_ratios(part, planted)
    for attempt in range(1, ATTEMPTS + 1):
        figures = measure(exe, [part], jobs)
        names = [n for n in figures if n in REFERENCE]
        stray = [n for n in names if n not in hit and figures[n] > bound(n)]
        print("self-test: %s made twice as costly (attempt %d): %s" % (", ".join(planted), attempt, ", ".join(
            "%s %.2f (bound %.2f)" % (n.split(" / ")[0], figures[n], bound(n)) for n in names)))
        missed = [n for n in hit if figures[n] <= bound(n)]
        if missed:
            print("self-test FAILED: %s twice as costly must miss the bound of %s" % (
                ", ".join(planted), ", ".join(missed)))
            return False
        if not stray:
            return True
    print("self-test FAILED: %s twice as costly must leave the others within their bounds, not %s" % (
        ", ".join(planted), ", ".join(stray)))
    return False


def shapes_caught(exe, jobs):
    """True when every screen the guard measures, and the smallest and the largest board, drawn a
    second time a frame (--plant-draw-twice, that screen alone) misses the bound of its shapes a
    frame. (Unplanted, the guard's own run holds them within.) Each is one run of its own."""
    planted = ["--plant-draw-twice", "--plant-screen"]
    calls, names = [], []
    with tempfile.TemporaryDirectory(prefix="quiltora-guard-") as work:
        game = floor_ratios.Screens(exe, work, data_copy(work), played=False)
        for name, screen in SCREENS.items():
            names.append(name + ": shapes a frame")
            calls.append(lambda n=name, p=planted + [screen]: game.cpu(n, exe, p, 60)[5])
        for cols, rows in (board_sweep.SIZES[0], board_sweep.SIZES[-1]):
            level, _, _ = make_board(exe, cols, rows, work)
            sub = tempfile.mkdtemp(dir=work)
            away = [(board_sweep.FLOWN_IN - 60, "move %d %d" % shots.AWAY)]
            names.append("board %dx%d waiting: shapes a frame" % (cols, rows))
            calls.append(lambda l=level, w=sub, a=away: board_sweep.run_cpu(
                exe, l, w, planted + ["GameScreen"], a, board_sweep.FLOWN_IN + 60)[3])
        counts = parallel(jobs, calls)
    ok = True
    for name, count in zip(names, counts):
        caught = count > bound(name)
        print("self-test: drawn twice, %-36s %8.1f  bound %8.1f  %s" % (name, count, bound(name),
                                                                    "caught" if caught else "NOT CAUGHT"))
        ok = ok and caught
    if not ok:
        print("self-test FAILED: a screen or a board drawn twice a frame must miss the bound of its shapes a frame")
    return ok


def alone_caught(exe, on_thread=False):
    """True when SWITCH_ALONE_MS planted in the switch to the kingdom alone makes that switch's
    ratio miss its bound and leaves every other switch's within its own (one past it is measured
    again, up to ATTEMPTS times, as the guard does). Planted on the main thread, the main thread's
    ratio must miss; SWITCH_ALONE_THREAD_WORK percent of the reference work on a thread of its own
    that the main thread waits for (on_thread), the whole process's."""
    if on_thread:
        planted = ["--plant-switch-work", str(SWITCH_ALONE_THREAD_WORK), "--plant-on-thread"]
        what = "%d%% of the reference work planted" % SWITCH_ALONE_THREAD_WORK
    else:
        planted = ["--plant-switch-cost", str(SWITCH_ALONE_MS)]
        what = "%d ms planted" % SWITCH_ALONE_MS
    planted += ["--plant-screen", "Kingdom"]
    where = "on a thread of its own" if on_thread else "on the main thread"
    for attempt in range(1, ATTEMPTS + 1):
        _, each, out = switches(exe, planted)
        hit = [n for n in each if "-> Kingdom," in n and ("whole process" in n) == on_thread]
        print("self-test: %s in the switch to the kingdom alone, %s (attempt %d): %s" % (
            what, where, attempt, ", ".join(
                "%s %.3f (bound %.3f)" % (n.split(" / ")[0], each[n], bound(n)) for n in each)))
        if len(each) != 18 or len(hit) != 1 or each[hit[0]] <= bound(hit[0]):
            print(out)
            print("self-test FAILED: %s in the switch to the kingdom alone, %s, must miss that switch's "
                  "bound" % (what, where))
            return False
        stray = [n for n in each if "-> Kingdom," not in n and each[n] > bound(n)]
        if not stray:
            return True
    print("self-test FAILED: %s in the switch to the kingdom alone, %s, must leave the other switches "
          "within their bounds, not %s" % (what, where, ", ".join(stray)))
    return False


# The boards whose bound is BOARD_CAP (their reference times BOARD_MARGIN above it), drawn whole
# every frame in the measured run too: what a frame cache that does nothing on them gives.
CAPPED_BOARDS = [(30, 20), (40, 40)]


def cache_off_caught(exe, jobs):
    """True when the boards of CAPPED_BOARDS, waiting and in play, each drawn whole every frame
    (--no-buffer-age --no-frame-cache) in the run measured as in the one it is judged against, miss
    their bounds: a board's bound is at most its whole draw less a margin, whatever its reference."""
    with tempfile.TemporaryDirectory(prefix="quiltora-guard-") as work:
        figures = boards(exe, jobs, work, CAPPED_BOARDS, WHOLE)
    ok = True
    for name in sorted(n for n in figures if n.endswith(" / its whole draw")):
        caught = figures[name] > bound(name)
        print("self-test: drawn whole, no frame cache, %-32s %5.2f  bound %5.2f  %s" % (
            name.split(" / ")[0], figures[name], bound(name), "caught" if caught else "NOT CAUGHT"))
        ok = ok and caught
    if not ok:
        print("self-test FAILED: a board drawn whole every frame must miss its bound")
    return ok


def self_test(exe, jobs):
    """The guard's own test: what it must stop is stopped (True when so). A slow frame of 80 ms
    planted in every switch fails switch_frames and shows in every switch's median; a switch's own
    cost again (SWITCH_SIZED_MS) planted in every switch misses the switches' bound; SWITCH_ALONE_MS
    planted in the switch to the kingdom alone misses that switch's bound and no other; each screen's
    frames made twice as costly, some screens at a time (PLANTED_TOGETHER), miss the bounds of the
    ratios that name those screens and of no other (the switches beside it where the cores hold
    both, else after it); the boards whose bound is BOARD_CAP, drawn whole every frame, miss it."""
    global GAME_ARGS
    ok = True
    # The switch checks run after the other parts where the cores do not hold both (as in measure):
    # the kingdom's checks also ask that no other switch miss its bound.
    beside = switches_beside(jobs)

    def switch_checks(side):
        return (side.submit(switches, exe, ["--plant-switch-cost", "80"]),
                side.submit(switches, exe, ["--plant-switch-cost", str(SWITCH_SIZED_MS)]),
                side.submit(alone_caught, exe), side.submit(alone_caught, exe, True))

    with concurrent.futures.ThreadPoolExecutor(max_workers=1) as side:
        checks = switch_checks(side) if beside else None
        for part, planted in PLANTED_TOGETHER:
            GAME_ARGS = ["--plant-frame-cost", "100", "--plant-screen", ",".join(planted)]
            if not planted_caught(exe, jobs, part, planted):
                ok = False
        GAME_ARGS = []
        if not shapes_caught(exe, jobs):
            ok = False
        if not cache_off_caught(exe, jobs):
            ok = False
        slow_switches, doubled_switches, alone, alone_on_thread = checks or switch_checks(side)
        ratio, _, out = slow_switches.result()
        doubled, _, doubled_out = doubled_switches.result()
        if not alone.result() or not alone_on_thread.result():
            ok = False
    name = "costliest switch / the reference work"
    lines = [line for line in out.splitlines() if line.split()[1:2] == ["->"]]
    slow = [line for line in lines if float(line.split()[3]) >= 80.0]
    print(out)
    print("  %-42s %6.2f  bound %5.2f" % (name, ratio, bound(name)))
    if ratio <= bound(name) or len(lines) != 9 or len(slow) != len(lines):
        print("self-test FAILED: a slow frame of 80 ms planted in every switch must miss the switches' bound and show "
              "in every switch's median (%d of %d switches at 80 ms or more)" % (len(slow), len(lines)))
        ok = False
    print(doubled_out)
    print("  %-42s %6.2f  bound %5.2f  (%d ms planted in every switch)" % (name, doubled, bound(name), SWITCH_SIZED_MS))
    if doubled <= bound(name):
        print("self-test FAILED: a switch made twice as costly (%d ms planted in every switch) must miss the "
              "switches' bound" % SWITCH_SIZED_MS)
        ok = False
    print("self-test: %s" % ("passed" if ok else "FAILED"))
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "quiltora"))
    parser.add_argument("--only", default="boards,screens,switches,memory")
    parser.add_argument("--game-arg", action="append", default=[])
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    global GAME_ARGS
    GAME_ARGS = args.game_arg
    exe = os.path.abspath(args.exe)
    if args.self_test:
        sys.exit(0 if self_test(exe, args.jobs) else 1)
    sys.exit(0 if guard(exe, args.only.split(","), args.jobs) else 1)


if __name__ == "__main__":
    main()
