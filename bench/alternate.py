#!/usr/bin/env python3
"""Times commands in alternation (A B A B ...), so that a change in the machine's load during
the run falls on every command alike, and prints each command's median and fastest wall time
with the load average before and after.

usage: bench/alternate.py ROUNDS [--prepare CMD] NAME CMD [NAME CMD ...]
  CMD is split like a shell word list but run without a shell; its output is dropped. Exit
  statuses 0 and 1 (found, nothing found) are accepted, any other ends the bench.
  --prepare CMD runs before every timed command, untimed (e.g. evicting the page cache).
"""
import os
import shlex
import statistics
import subprocess
import sys
import time


def load():
    return " ".join(f"{x:.2f}" for x in os.getloadavg())


def run(argv):
    start = time.perf_counter()
    status = subprocess.call(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if status not in (0, 1):
        sys.exit(f"{shlex.join(argv)} exited with {status}")
    return elapsed


def main(args):
    rounds = int(args.pop(0))
    prepare = None
    if args and args[0] == "--prepare":
        prepare = shlex.split(args[1])
        args = args[2:]
    if not args or len(args) % 2:
        sys.exit(__doc__)
    commands = [(args[i], shlex.split(args[i + 1])) for i in range(0, len(args), 2)]
    times = {name: [] for name, _ in commands}
    before = load()
    for _ in range(rounds):
        for name, argv in commands:
            if prepare:
                subprocess.check_call(prepare, stdout=subprocess.DEVNULL)
            times[name].append(run(argv))
    after = load()
    print(f"  load average before: {before}   after: {after}   ({os.cpu_count()} cores,"
          f" {len(os.sched_getaffinity(0))} usable), {rounds} rounds")
    first = statistics.median(times[commands[0][0]])
    for name, _ in commands:
        median = statistics.median(times[name])
        print(f"  {name:34} median {median:8.3f} s   fastest {min(times[name]):8.3f} s"
              f"   {median / first:5.2f} x {commands[0][0]}")


if __name__ == "__main__":
    main(sys.argv[1:])
