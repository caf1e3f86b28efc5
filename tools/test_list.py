#!/usr/bin/env python3
"""The test programs' own lists of their tests, and what a ctest run ran against them.

    tools/test_list.py labels PROGRAM LISTING DISCOVERED PROGRAM_LABEL LABEL FILES OUT
    tools/test_list.py check BUILD JUNIT [--label LABEL] [--except NAME]...

`labels` (run by the build after each test program is linked, tests/CMakeLists.txt): writes
PROGRAM's own list of its tests to LISTING (`--gtest_list_tests --gtest_output=json:`), which
gives each test's source file; every test of a file named in FILES (one a line, below tests/)
gets LABEL besides PROGRAM_LABEL, in OUT, a file of set_tests_properties lines that ctest reads.
The tests go by the names gtest_discover_tests gave them with ctest, read from the file it wrote,
DISCOVERED (a parameterised test's name there shows its value, not its number).

`check` (after a ctest run with `--output-junit JUNIT` in BUILD): the tests the run was meant to
run, worked out from the programs' lists and not from ctest's selection, against those it ran
(JUNIT: each test ctest started, passed, failed or skipped by the test itself; each known by the
gtest test its command runs). Meant: every test of the programs' lists (BUILD/tests/*.tests.json)
and every other test registered with ctest (the scripts' tests), or with --label, only the tests
of the files that label names (BUILD/tests/label-LABEL.txt); less each --except NAME. Prints the
count and exits with 1 when the run ran none, or not exactly those (naming what it left out or
ran besides).
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def listed_tests(listing):
    """[(gtest name, source file)] of one program's list; disabled tests left out (ctest never
    runs them)."""
    with open(listing) as f:
        data = json.load(f)
    tests = []
    for suite in data.get('testsuites', []):
        for test in suite.get('testsuite', []):
            if suite['name'].startswith('DISABLED_') or test['name'].startswith('DISABLED_'):
                continue
            tests.append((f"{suite['name']}.{test['name']}", test.get('file', '')))
    return tests


def gtest_filter(command):
    """The gtest test a test's command runs (its --gtest_filter), or None for another command."""
    for arg in command[1:]:
        if arg.startswith('--gtest_filter='):
            return arg[len('--gtest_filter='):]
    return None


# add_test([=[ctest name]=]  program [==[--gtest_filter=gtest name]==] ...) in gtest_discover_tests'
# file, each argument a bracket argument of as many "=" as it needs.
DISCOVERED = re.compile(r'add_test\(\s*\[(=*)\[(.*?)\]\1\]\s+\S+\s+\[(=*)\[--gtest_filter=(.*?)\]\3\]', re.S)


def in_files(path, files):
    path = path.replace(os.sep, '/')
    return any(path.endswith('/tests/' + f) for f in files)


def read_files(path):
    with open(path) as f:
        return [line.strip() for line in f if line.strip()]


def labels(args):
    subprocess.run([args.program, '--gtest_list_tests', f'--gtest_output=json:{args.listing}'], check=True,
                   stdout=subprocess.DEVNULL)
    files = read_files(args.files)
    with open(args.discovered) as f:
        ctest_name = {m.group(4): m.group(2) for m in DISCOVERED.finditer(f.read())}
    names = [ctest_name.get(name, name) for name, path in listed_tests(args.listing) if in_files(path, files)]
    with open(args.out + '.tmp', 'w') as out:
        out.write(f'# Written by tools/test_list.py from {os.path.basename(args.listing)}: the tests of the '
                  f'files labelled {args.label}.\n')
        for i in range(0, len(names), 50):
            quoted = ' '.join(f'[==[{n}]==]' for n in names[i:i + 50])
            out.write(f'set_tests_properties({quoted} PROPERTIES LABELS "{args.program_label};{args.label}")\n')
    os.replace(args.out + '.tmp', args.out)


def registered(build, programs):
    """{ctest name: the gtest test it runs} of the tests registered with ctest in BUILD, None for
    those no test program runs (the scripts' tests); programs not built and disabled tests left
    out."""
    shown = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build, check=True, capture_output=True, text=True)
    tests = {}
    for test in json.loads(shown.stdout).get('tests', []):
        command = test.get('command') or ['']
        disabled = any(p.get('name') == 'DISABLED' and p.get('value') for p in test.get('properties', []))
        if disabled or test['name'].endswith('_NOT_BUILT'):
            continue
        tests[test['name']] = gtest_filter(command) if os.path.basename(command[0]) in programs else None
    return tests


def check(args):
    listings = sorted(glob.glob(os.path.join(args.build, 'tests', '*.tests.json')))
    if not listings:
        print(f'test_list: no test program\'s list in {args.build}/tests (is it built?)', file=sys.stderr)
        return 1
    programs = {os.path.basename(p)[:-len('.tests.json')] for p in listings}
    files = read_files(os.path.join(args.build, 'tests', f'label-{args.label}.txt')) if args.label else None
    tests = registered(args.build, programs)
    meant = set()
    for listing in listings:
        meant |= {name for name, path in listed_tests(listing) if files is None or in_files(path, files)}
    if files is None:
        meant |= {name for name, runs in tests.items() if runs is None}
    meant -= set(args.exclude)
    ran, skipped = set(), 0
    for case in ET.parse(args.junit).getroot().iter('testcase'):
        status = case.get('status')
        if status == 'disabled':
            continue
        # A test that could not start at all ran nothing; one that skipped itself was run.
        skip = case.find('skipped')
        if status == 'notrun' and (skip is None or skip.get('message') != 'SKIP_REGULAR_EXPRESSION_MATCHED'):
            continue
        ran.add(tests.get(case.get('name')) or case.get('name'))
        if status == 'notrun':
            skipped += 1
    what = f"the tests of the files labelled {args.label}" if args.label else 'every test'
    if args.exclude:
        what += f" but {len(args.exclude)}"
    left_out, besides = sorted(meant - ran), sorted(ran - meant)
    print(f'test_list: ran {len(ran & meant):,} of the {len(meant):,} tests meant ({what}; '
          f'{", ".join(sorted(programs))}){f", {skipped} skipped by the test itself" if skipped else ""}')
    if not meant or not ran:
        print('test_list: a run of no test checks nothing', file=sys.stderr)
        return 1
    if left_out or besides:
        for title, names in (('left out', left_out), ('run besides', besides)):
            if names:
                print(f'test_list: {len(names)} {title}:', file=sys.stderr)
                for name in names[:20]:
                    print(f'    {name}', file=sys.stderr)
                if len(names) > 20:
                    print(f'    ... and {len(names) - 20} more', file=sys.stderr)
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='command', required=True)
    p = sub.add_parser('labels')
    p.add_argument('program')
    p.add_argument('listing')
    p.add_argument('discovered')
    p.add_argument('program_label')
    p.add_argument('label')
    p.add_argument('files')
    p.add_argument('out')
    p = sub.add_parser('check')
    p.add_argument('build')
    p.add_argument('junit')
    p.add_argument('--label')
    p.add_argument('--except', dest='exclude', action='append', default=[])
    args = parser.parse_args()
    if args.command == 'labels':
        labels(args)
        return 0
    return check(args)


if __name__ == '__main__':
    sys.exit(main())
