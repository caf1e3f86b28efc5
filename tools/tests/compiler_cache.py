"""The compiler cache shared between checkouts (tools/CompilerCache.cmake): a second checkout of
the same files in another folder builds every object from the first one's entries, as CI's fresh
clone does after a developer's build, also when it builds with every warning an error (which a
warning still fails, its object compiled or cached); a path of the checkout compiled into an
object (a definition naming the folder) makes that object its checkout's own, and the build's own
compile commands hold none but in the two files of the tests that hand their folders out."""
import json
import os
import shlex
import shutil
import subprocess
import sys

import citest

SOURCES = {
    "a.cpp": '#include "inc/a.h"\nint A() { return kA + 1; }\n'
             '#ifdef WHERE\nconst char* Where() { return WHERE; }\n#endif\n',
    "b.cpp": '#include <cassert>\n#include "inc/a.h"\nint B(int x) { assert(x > 0); return x * kA; }\n'
             '#ifdef WHERE\nconst char* Here() { return WHERE; }\n#endif\n',
    "inc/a.h": "#pragma once\ninline constexpr int kA = 3;\n",
}
LISTS = """cmake_minimum_required(VERSION 3.20)
project(cached LANGUAGES CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
include(tools/CompilerCache.cmake)
add_compile_options(-g -O1)
add_library(cached STATIC a.cpp b.cpp)
target_include_directories(cached PUBLIC ${CMAKE_SOURCE_DIR})
"""
# What a change that compiles the checkout's folder into an object looks like.
PATH_DEFINED = 'target_compile_definitions(cached PRIVATE WHERE="${CMAKE_SOURCE_DIR}")\n'
# The files that may be compiled with the checkout's path: they hand the tests their folders.
HANDING_OUT = ("tests/support/TestSupport.cpp", "tests/support/TestMain.cpp")


def checkout(at, lists, plain_launcher=False, sources=None):
    """A checkout at AT (of SOURCES, or SOURCES's); with PLAIN_LAUNCHER, its compiler cache put in
    front of the compiler as it comes (paths and the working folder in every key)."""
    with open(os.path.join(citest.ROOT, "tools", "CompilerCache.cmake")) as f:
        cache = f.read()
    if plain_launcher:
        cache = "set(CMAKE_CXX_COMPILER_LAUNCHER ccache)\n"
    citest.write(at, dict(sources or SOURCES, **{"CMakeLists.txt": lists, "tools/CompilerCache.cmake": cache}))
    shutil.copy2(os.path.join(citest.ROOT, "tools", "warnings-fail"), os.path.join(at, "tools", "warnings-fail"))
    return at


def build(at, env, werror=False):
    """Configures and builds AT (with every warning an error: WERROR); the cache's hits and misses in
    that build, None when it failed."""
    subprocess.run(["ccache", "-z"], env=env, check=True, stdout=subprocess.DEVNULL)
    configure = ["cmake", "-S", at, "-B", os.path.join(at, "build"), "-G", "Ninja"]
    if werror:
        configure.append("-DQUILTORA_WERROR=ON")
    for command in (configure, ["cmake", "--build", os.path.join(at, "build")]):
        done = citest.run(command, env=env)
        if done.returncode != 0:
            return None, done.stdout
    stats = subprocess.run(["ccache", "--print-stats"], env=env, check=True, stdout=subprocess.PIPE, text=True).stdout
    counts = dict(line.split("\t") for line in stats.splitlines() if "\t" in line)
    hits = int(counts.get("direct_cache_hit", 0)) + int(counts.get("preprocessed_cache_hit", 0))
    return (hits, int(counts.get("cache_miss", 0))), stats


def leaks(build_dir):
    """The compile commands of BUILD_DIR that hold the checkout's folder where the cache cannot make
    it relative (anywhere but an include folder or the source file itself), less HANDING_OUT's."""
    root = os.path.realpath(os.path.join(build_dir, ".."))
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    found = []
    for entry in entries:
        file = os.path.relpath(os.path.realpath(os.path.join(entry["directory"], entry["file"])), root)
        if file in HANDING_OUT:
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        rest = [a for a in args[1:] if a != entry["file"] and not a.startswith(("-I", "-isystem"))
                and not a.startswith(os.path.join(root, ""))]
        if any(root in a for a in rest):
            found.append(file)
    return entries, found


def main():
    cases = citest.Cases()
    if not shutil.which("ccache"):
        cases.expect("ccache is installed (tools/install-deps installs it)", False)
        cases.done()
    with citest.temp_dir() as tmp:
        env = citest.plain_env(CCACHE_DIR=os.path.join(tmp, "cache"))
        env.pop("CCACHE_DISABLE", None)
        first, said = build(checkout(os.path.join(tmp, "first"), LISTS), env)
        cases.expect("a first checkout builds through the cache", first == (0, 2), said)
        second, said = build(checkout(os.path.join(tmp, "elsewhere", "second"), LISTS), env)
        cases.expect("a second checkout elsewhere takes every object from the cache", second == (2, 0), said)

        build(checkout(os.path.join(tmp, "plain1"), LISTS, plain_launcher=True), env)
        plain, said = build(checkout(os.path.join(tmp, "plain2"), LISTS, plain_launcher=True), env)
        cases.expect("(the cache as it comes shares nothing between the two)", plain == (0, 2), said)

        # Every warning an error (CI's WERROR=1): its build takes the objects of a build without,
        # and a warning fails it whether its object is compiled or taken from the cache.
        strict, said = build(checkout(os.path.join(tmp, "strict"), LISTS), env, werror=True)
        cases.expect("a build with every warning an error takes every object of one without from the cache",
                     strict == (2, 0), said)
        warned = dict(SOURCES, **{"w.cpp": "int W() { int unused = 1; return 0; }\n"})
        lists = LISTS.replace("add_compile_options(-g -O1)", "add_compile_options(-g -O1 -Wall)").replace(
            "b.cpp)", "b.cpp w.cpp)")
        cold, said = build(checkout(os.path.join(tmp, "warned1"), lists, sources=warned), env, werror=True)
        cases.expect("a compile that warns fails a build with every warning an error",
                     cold is None and "warnings-fail: the compiler warned" in said, said)
        build(checkout(os.path.join(tmp, "warned2"), lists, sources=warned), env)
        cached, said = build(checkout(os.path.join(tmp, "warned3"), lists, sources=warned), env, werror=True)
        cases.expect("and fails it with the warning's object in the cache",
                     cached is None and "warnings-fail: the compiler warned" in said and "unused" in said, said)
        cases.expect("(a build without takes it as it is)",
                     build(checkout(os.path.join(tmp, "warned4"), lists, sources=warned), env)[0] is not None)

        third, said = build(checkout(os.path.join(tmp, "third"), LISTS + PATH_DEFINED), env)
        fourth, said = build(checkout(os.path.join(tmp, "fourth"), LISTS + PATH_DEFINED), env)
        cases.expect("an object that holds its checkout's folder is not shared", fourth == (0, 2), said)

        with open(os.path.join(tmp, "third", "build", "compile_commands.json")) as f:
            planted = json.load(f)
        _, found = leaks(os.path.join(tmp, "third", "build"))
        cases.expect("the check of the compile commands names a file compiled with its checkout's folder",
                     sorted(found) == ["a.cpp", "b.cpp"] and len(planted) == 2, str(found))
        _, found = leaks(os.path.join(tmp, "first", "build"))
        cases.expect("and passes a checkout whose objects hold no folder of it", found == [], str(found))

    # This build's own compile commands: the build folder of the test program given.
    build_dir = os.path.dirname(os.path.dirname(os.path.abspath(sys.argv[1])))
    entries, found = leaks(build_dir)
    cases.expect("no object of this build holds the checkout's folder (%d compile commands)" % len(entries),
                 entries and not found, "\n".join(found))
    cases.done()


if __name__ == "__main__":
    main()
