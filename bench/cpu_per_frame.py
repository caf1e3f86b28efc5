"""The measure shared by the per-frame CPU benchmarks (bench/screen_cpu.py, bench/frame_cpu.py,
bench/floor_ratios.py): the game run headless on the software renderer (Mesa's llvmpipe), paced at
60 frames per second, twice for each figure, ending at two frame counts; the difference of the two
runs' CPU time (user and system, every thread of the process, the renderer's included) over the
frames between is the cost of a frame, without the start-up. The references are measured in the
same run: the floor (bench/floor: a window cleared and covered by one opaque picture a frame, or
only cleared), and the game itself drawing every frame whole; a figure is given as a multiple of
each, with the spread of the repetitions."""
import os
import re
import statistics
import subprocess

from gamerun import measured, run_game

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLOOR = os.path.join(ROOT, "build", "bench", "floor")
WHOLE = ["--no-buffer-age", "--no-frame-cache"]  # every frame drawn whole


def process_cpu(exe, data, args):
    """CPU seconds of one run of the game on data with args, in a fresh per-user folder (the
    benchmark stops when the run measured nothing: bench/gamerun.py)."""
    return measured(run_game, exe, args, data=data, label=" ".join(args))[1]


def frame_cost(exe, data, args_ending_at, first, last):
    """Milliseconds of CPU a frame between frame first and frame last; args_ending_at(frames)
    gives the game's arguments for a run that ends there."""
    short = process_cpu(exe, data, args_ending_at(first))
    long = process_cpu(exe, data, args_ending_at(last))
    return (long - short) / (last - first) * 1000.0


def floor_cpu(floor, mode="opaque", frames=300, video="offscreen", env=None):
    """The floor's whole-process CPU milliseconds a frame (bench/floor --mode clear, opaque or
    blended), paced at 60 frames a second, with the variables of env (a dict) added."""
    env = dict(os.environ, SDL_VIDEODRIVER=video, **(env or {}))
    out = subprocess.run([floor, "--mode", mode, "--frames", str(frames)], env=env, capture_output=True,
                         text=True, check=True).stdout
    return float(re.search(r"cpu-ms (\S+)", out).group(1))


def ratios(values, references):
    """The median of values over the median of references, and the spread of the repetitions'
    own ratios (each value against the reference measured next to it)."""
    each = [v / r for v, r in zip(values, references)]
    return statistics.median(values) / statistics.median(references), min(each), max(each)


def report(label, values, references, width):
    """One line: the median ms a frame, then its multiple of each reference (name: values)."""
    parts = []
    for name, refs in references:
        ratio, low, high = ratios(values, refs)
        parts.append("%.2f x %s (%.2f to %.2f)" % (ratio, name, low, high))
    print("%-*s %s; %.2f ms CPU a frame (median of %d; runs %s)" % (
        width, label, ", ".join(parts), statistics.median(values), len(values),
        ", ".join("%.2f" % v for v in values)))


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])
