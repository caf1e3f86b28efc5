#!/usr/bin/python3
"""The keys of clang-tidy's clean results, one a source file (tools/run-tidy).

    tools/tidy_cache.py keys BUILD JOBS CONFIG < files    prints "KEY FILE" for each file named

A file's key is a hash of everything clang-tidy's verdict on it rests on: the file's compile
command from BUILD/compile_commands.json, its preprocessed text (the file and every header it
reads, the system's too), its name, the checks' configuration CONFIG and clang-tidy's version
(less the line naming the machine's processor).
Paths below the checkout are hashed relative to it, so that a second checkout of one commit, or
CI's fresh clone in another folder, finds the keys the first one left. tools/run-tidy runs
clang-tidy only on the files whose key no clean run has left in the cache, and leaves the keys of
a clean run there.

A file whose preprocessing fails gets no key (printed as "- FILE"): clang-tidy runs on it and says
why.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def relative(text):
    """`text` with the checkout's own path taken out."""
    return text.replace(ROOT + "/", "<root>/").replace(ROOT, "<root>")


def preprocess_command(entry):
    """The entry's compile command turned into one that writes the preprocessed text to stdout: its
    object file and dependency file dropped, -E -P added (no line markers: they name paths)."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg not in ("-c", "-MD", "-MMD"):
            out.append(arg)
    return out + ["-E", "-P"]


def key(entry, base):
    command = preprocess_command(entry)
    done = subprocess.run(command, cwd=entry["directory"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if done.returncode != 0:
        return None
    digest = hashlib.sha256(base)
    # (-Werror changes no clean verdict: a file with no warning has no error. Left out, the keys of
    # `make tidy` serve `make tidy WERROR=1`, as CI runs it, and the other way round.)
    digest.update(relative(" ".join(arg for arg in command if arg != "-Werror")).encode())
    digest.update(b"\0")
    digest.update(relative(entry["directory"]).encode())
    digest.update(b"\0")
    digest.update(relative(done.stdout.decode("utf-8", "surrogateescape")).encode("utf-8", "surrogateescape"))
    return digest.hexdigest()


def main():
    if len(sys.argv) != 5 or sys.argv[1] != "keys":
        print(__doc__, file=sys.stderr)
        return 2
    build, jobs, config = sys.argv[2], int(sys.argv[3]), sys.argv[4]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = {os.path.realpath(os.path.join(e["directory"], e["file"])): e for e in json.load(f)}
    # clang-tidy's version, less the line naming this machine's processor ("Host CPU: znver3"), which
    # changes nothing clang-tidy says: with it, every key changed from one CI machine to the next.
    version = b"\n".join(line for line in subprocess.run(["clang-tidy", "--version"], stdout=subprocess.PIPE,
                                                          check=True).stdout.splitlines()
                         if not line.strip().startswith(b"Host CPU:"))
    with open(config, "rb") as f:
        base = version + b"\0" + f.read() + b"\0"
    files = [line.strip() for line in sys.stdin if line.strip()]

    def one(name):
        entry = entries.get(os.path.realpath(name))
        made = key(entry, base + relative(os.path.abspath(name)).encode() + b"\0") if entry else None
        return made or "-", name

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for made, name in pool.map(one, files):
            print(made, name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
