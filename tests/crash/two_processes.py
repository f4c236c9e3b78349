#!/usr/bin/env python3
"""Two vellumax-run processes share one data folder: both append history
(1,000 openings each) and both rewrite the favorites file. The history file
must then hold 2,000 whole lines, and the favorites file one of the two
runners' complete files.

Usage: two_processes.py VELLUMAX_RUN
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

OPENINGS = 1000
FAVORITES = 25


def script(tag):
    lines = ["new", f"save Book1 {tag}-book.xlsx", f"close {tag}-book.xlsx", "tab Home"]
    for _ in range(OPENINGS):
        lines += [f"open {tag}-book.xlsx", f"close {tag}-book.xlsx"]
    for i in range(1, FAVORITES + 1):
        lines += ["new", f"save Book{i + 1} {tag}-{i}.xlsx", "toolbar 2", f"close {tag}-{i}.xlsx"]
    return "\n".join(lines) + "\n"


def main():
    runner = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="vellumax-two-")
    try:
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        data = os.path.join(work, "data")
        processes = []
        for tag in ("a", "b"):
            folder = os.path.join(work, tag)
            os.makedirs(folder)
            with open(os.path.join(folder, "run.vmx"), "w") as f:
                f.write(script(tag))
            processes.append(subprocess.Popen([runner, "--data-dir", data, "run.vmx"], cwd=folder,
                                              stdout=subprocess.DEVNULL, env=env))
        if any(p.wait() != 0 for p in processes):
            print("a runner failed")
            return 1
        problems = []
        folder = os.path.join(data, "VellumaxExcel")
        history = open(os.path.join(folder, "fileHistoryComplete.dat"), "rb").read().decode()
        lines = history.split("\r\n")
        if lines[-1] != "":
            problems.append("the history ends inside a line")
        lines = lines[:-1]
        torn = [line for line in lines if not re.fullmatch(r"\d{15}/.*\.xlsx", line)]
        openings = sum(1 for line in lines if re.fullmatch(r"\d{14}0/.*/[ab]-book\.xlsx", line))
        if torn:
            problems.append(f"{len(torn)} torn history lines, first {torn[0]!r}")
        if openings != 2 * OPENINGS:
            problems.append(f"{openings} openings in the history, not {2 * OPENINGS}")
        sessions = open(os.path.join(folder, "fileSessions.dat"), "rb").read().decode()
        favorites = [line for line in sessions.split("\r\n")[:-1]]
        complete = [
            [f for f in favorites if re.search(rf"/{tag}-\d+\.xlsx$", f)] for tag in ("a", "b")]
        if not sessions.endswith("\r\n") or not any(len(c) == FAVORITES for c in complete):
            problems.append("the favorites file is no runner's complete file")
        for problem in problems:
            print(problem)
        if not problems:
            print(f"{len(lines)} whole history lines, {openings} openings; "
                  f"favorites file complete with {len(favorites)} entries")
        return 1 if problems else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
