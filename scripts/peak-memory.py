#!/usr/bin/env python3
"""Runs a command and records the largest resident size of its processes.

    python3 scripts/peak-memory.py FILE LABEL COMMAND [ARGUMENT...]
    python3 scripts/peak-memory.py --report FILE

The first form runs COMMAND, waits for it and appends one line
"<kilobytes> <LABEL>" to FILE: the largest resident size the kernel
recorded of the command and of every process below it that was waited for
(a test program, the converters it ran, the clients a load script ran), so
the figure costs nothing while the command runs. It exits with the
command's status. SIGINT and SIGTERM sent to it alone are passed on to the
command, which still ends before it does.

The second form prints the lines of FILE, the largest first, as MiB, and
the largest of them on a line of its own that CI's output ends with.
"""
import os
import signal
import subprocess
import sys


def run(out, label, command):
    try:
        child = subprocess.Popen(command)
    except OSError as e:
        print(f"peak-memory: cannot run {command[0]}: {e}", file=sys.stderr)
        return 127

    def forward(signum, _frame):
        try:
            child.send_signal(signum)
        except ProcessLookupError:
            pass

    signal.signal(signal.SIGINT, forward)
    signal.signal(signal.SIGTERM, forward)
    while True:
        try:
            _, status, usage = os.wait4(child.pid, 0)
            break
        except InterruptedError:
            continue
    # One short line written with O_APPEND at once: runs side by side keep
    # their lines whole.
    fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
    try:
        os.write(fd, f"{usage.ru_maxrss} {label}\n".encode())
    finally:
        os.close(fd)
    if os.WIFSIGNALED(status):
        return 128 + os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


def report(path):
    rows = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                kb, _, label = line.rstrip("\n").partition(" ")
                if kb.isdigit():
                    rows.append((int(kb), label))
    except FileNotFoundError:
        pass
    if not rows:
        print("largest resident size of a program: none recorded")
        return 0
    rows.sort(reverse=True)
    for kb, label in rows:
        print(f"  {kb / 1024:8.0f} MiB  {label}")
    kb, label = rows[0]
    print(f"largest resident size of a program: {kb / 1024:.0f} MiB ({label})")
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--report":
        return report(argv[2])
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    return run(argv[1], argv[2], argv[3:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
