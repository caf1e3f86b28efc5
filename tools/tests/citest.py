"""What the CI scripts' tests (the other files here, each a ctest test run with the test program
support/CheckFixture.cpp as its argument) share: cases that print "ok" or "FAIL" with what they
saw, a run of a script with the environment of a plain shell, and a small tree of the project's
own files for a script to check."""
import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def refused_patterns():
    """The names and patterns of what the caller's environment may not bring into a run
    (tools/refused-env.txt)."""
    with open(os.path.join(ROOT, "tools", "refused-env.txt")) as f:
        patterns = [line.split("#", 1)[0].strip() for line in f]
    return [p for p in patterns if p]


def refused(name):
    return any(fnmatch.fnmatchcase(name, p) for p in refused_patterns())


class Cases:
    """Each case prints one line; the test fails when any case did."""

    def __init__(self):
        self.failed = False

    def expect(self, label, ok, shown=""):
        print("%s %s" % ("ok  " if ok else "FAIL", label))
        if not ok and shown:
            print("    " + shown.strip().replace("\n", "\n    "))
        self.failed |= not ok

    def expect_run(self, label, result, passed, *texts):
        """The run passed (exit status 0) or failed (any other) as PASSED says, and its output
        holds each of TEXTS."""
        ended = (result.returncode == 0) == passed
        missing = [t for t in texts if t not in result.stdout]
        self.expect(label, ended and not missing,
                    "status %d%s:\n%s" % (result.returncode, "; not said: %s" % missing if missing else "",
                                          result.stdout[-3000:]))

    def done(self):
        sys.exit(1 if self.failed else 0)


def plain_env(**extra):
    """The environment of a plain shell: without what `make test`'s own run puts in it (the time
    scale, the records of the tests) or a shell may hold, which the scripts under test refuse,
    would be narrowed by or would write to (all of it named in tools/refused-env.txt)."""
    env = {k: v for k, v in os.environ.items() if not refused(k)}
    env.update(extra)
    return env


def run(command, cwd=None, env=None, timeout=600):
    """Runs COMMAND; its output and error stream together in .stdout."""
    return subprocess.run(command, cwd=cwd, env=env if env is not None else plain_env(), timeout=timeout,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def temp_dir():
    return tempfile.TemporaryDirectory(prefix="citest-")


def tree(at, tools=(), files=None):
    """A tree at AT with the root's configuration files, the named scripts of tools/ (links, so
    that each works from AT as from the root) and FILES ({path: text})."""
    os.makedirs(os.path.join(at, "tools"), exist_ok=True)
    for name in (".clang-format", ".clang-tidy"):
        shutil.copy(os.path.join(ROOT, name), os.path.join(at, name))
    for name in tools:
        os.symlink(os.path.join(ROOT, "tools", name), os.path.join(at, "tools", name))
    write(at, files or {})
    return at


def write(at, files):
    for path, text in files.items():
        full = os.path.join(at, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
