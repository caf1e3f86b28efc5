"""tools/install-deps waits for another apt that holds apt's lock (a second checkout setting up at
the same moment, the system's own updates) and then installs, while any other apt failure fails it
at once. apt-get, dpkg-query, sudo and sleep are stand-ins on PATH: nothing is installed."""
import os
import stat

import citest

APT_GET = """#!/bin/sh
# Fails as a held lock does for the first $HELD_TIMES calls, then as $THEN says.
count=$(cat "$STATE" 2>/dev/null || echo 0)
echo $((count + 1)) > "$STATE"
echo "apt-get $*" >> "$LOG"
if [ "$count" -lt "$HELD_TIMES" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
if [ "$THEN" = "missing" ]; then
  echo "E: Unable to locate package libsdl2-dev" >&2
  exit 100
fi
exit 0
"""
DPKG_QUERY = "#!/bin/sh\nexit 1\n"  # every package missing
SUDO = "#!/bin/sh\nexec \"$@\"\n"  # a user's run goes through sudo, which would drop PATH
SLEEP = "#!/bin/sh\necho \"sleep $*\" >> \"$LOG\"\n"


def main():
    cases = citest.Cases()
    with citest.temp_dir() as tmp:
        bin_dir = os.path.join(tmp, "bin")
        citest.write(bin_dir, {"apt-get": APT_GET, "dpkg-query": DPKG_QUERY, "sleep": SLEEP, "sudo": SUDO})
        for name in os.listdir(bin_dir):
            os.chmod(os.path.join(bin_dir, name), stat.S_IRWXU)
        script = os.path.join(citest.ROOT, "tools", "install-deps")
        for label, held, then, passes in (
                ("a lock held for a while is waited for, then the install goes on", 2, "ok", True),
                ("a missing package fails at once, with no waiting", 0, "missing", False)):
            log, state = os.path.join(tmp, label[:6] + ".log"), os.path.join(tmp, label[:6] + ".state")
            env = citest.plain_env(PATH=bin_dir + os.pathsep + os.environ["PATH"], LOG=log, STATE=state,
                                   HELD_TIMES=str(held), THEN=then)
            result = citest.run(["bash", script], env=env, timeout=120)
            with open(log) as f:
                calls = f.read()
            installs = calls.count("apt-get -o DPkg::Lock::Timeout=60 install")
            waits = calls.count("sleep 10")
            cases.expect_run(label, result, passes, *(["trying again"] if held else ["Unable to locate"]))
            cases.expect(label + ": %d wait(s), the install %s" % (held, "run" if passes else "not run"),
                         waits == held and (installs == 1) == passes, calls)
    cases.done()


if __name__ == "__main__":
    main()
