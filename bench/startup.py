#!/usr/bin/env python3
"""Start-up benchmark: runs the game headless (software renderer, real frame pacing) several
times, each next to a run of the floor (bench/floor --mode clear: a bare window of the same size and
renderer, cleared a frame), and reports, as medians, each figure against a reference measured in
the same run:

  first frame   process start to the first frame shown (the partner splash's first frame), as a
                multiple of the floor's process start to its first frame (the window, the OpenGL
                context and the renderer's libraries, which every program showing a frame pays)
  main menu     process start to the first frame with the main menu current and everything
                loaded, less the partner splash's own display time (its first frame to the
                loading screen's first frame), as a multiple of the time the loading screen's own
                frames take at 60 a second (counted in a run on the fixed clock: it handles one
                item a frame behind its fades, so the start-up cannot be shorter than they are)
  peak memory   the process's peak resident memory at the main menu, in MB and as a multiple of
                the floor's peak (the renderer's code and a window's buffers)

    bench/startup.py [build/quiltora] [runs] [build/bench/floor]

Reads the "--timings" lines of the executable and the floor's own lines; standard library only. A
run that prints an error or warning line, or ends on a blank frame, stops the benchmark
(bench/gamerun.py).
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

from gamerun import help_asked, measured, run_game

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def timings(out):
    """The --timings lines' times and frames by name."""
    marks, frames = {}, {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0] in ("timing", "memory"):
            marks[parts[1]] = float(parts[2])
            if len(parts) >= 4:
                frames[parts[1]] = int(parts[3])
    return marks, frames


def run_once(exe):
    with tempfile.TemporaryDirectory() as user:
        start = time.monotonic() * 1000.0
        out, _ = measured(run_game, exe, ["--frames", "600"], user=user, label="start-up")
    marks, _ = timings(out)
    splash = marks["loading"] - marks["first-frame"]
    return marks["first-frame"] - start, marks["main-menu"] - start - splash, marks["peak-kb"] / 1024.0, splash


def loading_frames_ms(exe):
    """The time the loading screen's frames take at 60 a second, its frames counted on the fixed
    clock (the same every run)."""
    out, _ = measured(run_game, exe, ["--fixed-delta", "--frames", "600"], label="start-up, fixed clock")
    _, frames = timings(out)
    return (frames["main-menu"] - frames["loading"]) * 1000.0 / 60.0


def floor_once(floor):
    start = time.monotonic() * 1000.0
    out = subprocess.run([floor, "--mode", "clear", "--frames", "30", "--warmup", "0"], env=dict(os.environ, SDL_VIDEODRIVER="offscreen"),
                         capture_output=True, text=True, check=True).stdout
    found = re.search(r"first-frame-ms (\S+) peak-kb (\d+)", out)
    return float(found.group(1)) - start, int(found.group(2)) / 1024.0


def main():
    if help_asked(__doc__):
        return
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "quiltora")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    floor = sys.argv[3] if len(sys.argv) > 3 else os.path.join(ROOT, "build", "bench", "floor")
    loading = loading_frames_ms(exe)
    results, floors = [], []
    for _ in range(runs):
        results.append(run_once(exe))
        floors.append(floor_once(floor))
    first, menu, memory, splash = (statistics.median(r[i] for r in results) for i in range(4))
    floor_first, floor_memory = (statistics.median(f[i] for f in floors) for i in range(2))
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    print("runs: %d (medians; load average now %s)" % (runs, load))
    print("first frame:  %.2f x the floor's first frame (%.1f ms against %.1f ms)" % (first / floor_first, first,
                                                                                      floor_first))
    print("main menu:    %.2f x the loading screen's own frames (%.1f ms against %.1f ms; the splash's display of "
          "%.0f ms left out)" % (menu / loading, menu, loading, splash))
    print("peak memory:  %.2f x the floor's peak (%.1f MB against %.1f MB)" % (memory / floor_memory, memory,
                                                                             floor_memory))


if __name__ == "__main__":
    main()
