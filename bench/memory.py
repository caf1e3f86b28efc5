#!/usr/bin/python3
"""Where the memory is: runs the game headless (software renderer, fixed clock) to the places a
player reaches, one run each, and prints the "memory-parts" line each run ends with (see
"--timings" in game/startup/Harness.h), in MB: at the main menu; in the kingdom; on the stages
map after it; on a board after that (the player left the game in the kingdom after level 1, the
helps seen, so each run goes Play, Continue (the kingdom), Play (the map), Play (level 2)); and on
the stages map of a player who has won 0, 50 and 99 levels (left on the map at the next level:
Play, Continue); each map read once it has scrolled to the current level and stood.

    /usr/bin/python3 bench/memory.py [--places NAME,...] [build/quiltora ...]

The reference, measured in the same run before each place: the floor (build/bench/floor, or the
FLOOR variable's program), a window of the game's size on the same renderer drawing one
full-window picture a frame, whose peak resident memory is what any program showing such a window
pays (the renderer's libraries, the window's buffers, one picture); each place's resident memory
is also given as a multiple of it.

With several executables the runs are interleaved, each place once per executable in turn.
The players' files are written as tools/make_screenshots.py writes them (run it with
/usr/bin/python3, which has its cairo module). A run that prints an error or warning line, or ends on a blank frame, stops
the benchmark (bench/gamerun.py); the memory is read before the last frame is read back for that.
"""
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import make_screenshots as shots  # noqa: E402  (the players' files)
from gamerun import help_asked, measured, run_game  # noqa: E402

# The clicks of the way from the main menu, (frame, x, y): Play, Continue, the kingdom's Play,
# the map's Play.
CLICKS = [(50, 512, 374), (102, 512, 356), (250, 870, 700), (400, 919, 722)]


def kingdom_player():
    """Left in the kingdom after level 1."""
    return shots.profile("Kim", 2, "Kingdom", [(1, 3)], score=46)


def map_player(won):
    """Left on the stages map with the first `won` levels won (three stars, two every fourth)."""
    passed = [(n, 2 if n % 4 == 0 else 3) for n in range(1, won + 1)]
    return shots.profile("Kim", won + 1, "Stages", passed, score=25 * won)


# (place, the player, frames after the main menu came at which the run ends, clicks of the way)
PLACES = [("main menu", kingdom_player, 120, 0), ("kingdom", kingdom_player, 222, 2),
          ("stages map", kingdom_player, 460, 3), ("board", kingdom_player, 700, 4),
          ("map, 0 won", lambda: map_player(0), 390, 2), ("map, 50 won", lambda: map_player(50), 390, 2),
          ("map, 99 won", lambda: map_player(99), 390, 2)]
PARTS = ["rss", "renderer-code", "textures", "pictures", "fonts", "sounds", "heap", "anonymous"]
FLOOR = os.environ.get("FLOOR", os.path.join(ROOT, "build", "bench", "floor"))


def floor_mb():
    """The floor's peak resident memory in MB (its run on the offscreen driver, 120 frames)."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    process = subprocess.Popen([FLOOR, "--mode", "opaque", "--warmup", "30", "--frames", "120"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    err = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        sys.exit("the floor (%s) failed with status %d:\n%s" % (FLOOR, process.returncode, err))
    return usage.ru_maxrss / 1024.0


def run(exe, body, frames, clicks):
    """The memory-parts of one run to a place (MB, in the order of PARTS)."""
    with tempfile.TemporaryDirectory() as base:
        user = shots.new_user(base, "bench")
        shots.write_players(user, [("Kim", body)], "Kim")
        script = os.path.join(base, "input.txt")
        with open(script, "w") as f:
            for frame, x, y in CLICKS[:clicks]:
                f.write("%d move %d %d\n%d down 1\n%d up 1\n" % (frame, x, y, frame, frame + 2))
        out, _ = measured(run_game, exe, ["--fixed-delta", "--from-menu", "--menu-frames", str(frames),
                                          "--input", script], user=user, label="%d frames from the menu" % frames)
    rss = None
    for line in out.splitlines():
        fields = line.split()
        if fields and fields[0] == "memory-parts":
            values = dict(zip(fields[1::2], fields[2::2]))
            return [int(values[p]) / 1024.0 for p in PARTS]
        if fields and fields[0] == "frames":
            rss = int(fields[4]) / 1024.0
    # A build from before the parts were told: its resident memory at its last "frames" line.
    if rss is None:
        raise RuntimeError("no memory line:\n" + out)
    return [rss] + [float("nan")] * (len(PARTS) - 1)


def measure(exes, places, reps=1):
    """{(exe, place): [memory-parts of each repetition]} and the floor's peaks: each repetition
    runs, for each place, the floor and then every executable."""
    if not os.access(FLOOR, os.X_OK):
        sys.exit("no floor to measure against: %s (make build, or set FLOOR)" % FLOOR)
    chosen = [p for p in PLACES if p[0] in places]
    results = {(exe, p[0]): [] for exe in exes for p in chosen}
    floors = []
    for _ in range(reps):
        for place, body, frames, clicks in chosen:
            floors.append(floor_mb())
            for exe in exes:
                results[(exe, place)].append(run(exe, body(), frames, clicks))
    return results, floors


def picked_places(listed):
    """The places a comma-separated list names, and the pieces that name none. A place's own name
    may hold a comma ("map, 99 won"): pieces are joined back while they are the start of one."""
    known = [p[0] for p in PLACES]
    places, unknown, held = [], [], ""
    for piece in listed.split(","):
        held = (held + "," + piece) if held else piece
        name = held.strip()
        if name in known:
            places.append(name)
            held = ""
        elif not any(k.startswith(name + ",") for k in known):
            unknown.append(name)
            held = ""
    if held.strip():
        unknown.append(held.strip())
    return places, unknown


def main():
    if help_asked(__doc__):
        return
    args = sys.argv[1:]
    places = [p[0] for p in PLACES]
    if args[:1] == ["--places"] and len(args) > 1:
        places, unknown = picked_places(args[1])
        if unknown:
            sys.exit("no place %s (places: %s)" % (", ".join(unknown), ", ".join(p[0] for p in PLACES)))
        args = args[2:]
    exes = args or [os.path.join(ROOT, "build", "quiltora")]
    results, floors = measure(exes, places)
    floor = statistics.median(floors)
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    print("the floor's peak resident memory: %.1f MB (median of %d runs, %.1f to %.1f); load average now %s" % (
        floor, len(floors), min(floors), max(floors), load))
    for exe in exes:
        print(exe)
        print("%-11s " % "MB" + " ".join("%13s" % p for p in PARTS) + " %13s" % "x the floor")
        for place in places:
            values = results[(exe, place)][0]
            print("%-11s " % place + " ".join("%13.1f" % v for v in values) + " %13.2f" % (values[0] / floor))


if __name__ == "__main__":
    main()
