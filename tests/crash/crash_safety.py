#!/usr/bin/env python3
"""Kills vellumax-run with SIGKILL at random points of a script that saves a
workbook, adds favorites and records history, and checks after each kill
that every file it wrote parses and holds the state before or after the last
change the runner acknowledged. Then lets a run finish in a killed folder and
checks that no temporary file is left.

Usage: crash_safety.py VELLUMAX_RUN [KILLS]
"""
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

STEPS = 15


def script():
    # Step i: the kept workbook gets A1 = i and is saved, a new workbook is
    # saved as fav-i.xlsx and added to the favorites; then the runner prints
    # A1 of the kept workbook, which acknowledges step i.
    lines = ["new", "save Book1 kept.xlsx", "tab Home"]
    for i in range(1, STEPS + 1):
        lines += [
            f"cell kept.xlsx Sheet1 A1 {i}",
            "save kept.xlsx",
            "new",
            f"save Book{i + 1} fav-{i}.xlsx",
            "toolbar 2",
            f"close fav-{i}.xlsx",
            "dump cells kept.xlsx Sheet1 A1",
        ]
    return "\n".join(lines) + "\nshutdown\n"


def run(runner, folder, kill_after):
    env = dict(os.environ, ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0")
    with open(os.path.join(folder, "steps.vmx"), "w") as f:
        f.write(script())
    process = subprocess.Popen(
        ["stdbuf", "-oL", runner, "--data-dir", os.path.join(folder, "data"), "steps.vmx"],
        cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    if kill_after is None:
        out, _ = process.communicate()
        return out.decode().count('A1 "')
    os.set_blocking(process.stdout.fileno(), False)
    out = b""
    deadline = time.monotonic() + kill_after
    while time.monotonic() < deadline and process.poll() is None:
        time.sleep(0.002)
        out += process.stdout.read() or b""
    process.send_signal(signal.SIGKILL)
    process.wait()
    out += process.stdout.read() or b""
    return out.decode().count('A1 "')


def kept_value(path):
    # A1 of the kept workbook as the file holds it, read independently.
    with zipfile.ZipFile(path) as z:
        sheet = z.read("xl/worksheets/sheet1.xml").decode()
        strings = re.findall(r"<t[^>]*>([^<]*)</t>", z.read("xl/sharedStrings.xml").decode())
    cell = re.search(r'<c r="A1"([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v>', sheet)
    if not cell:
        return 0
    value = strings[int(cell.group(2))] if 't="s"' in cell.group(1) else cell.group(2)
    return int(float(value))


def check(folder, acknowledged):
    problems = []
    kept = os.path.join(folder, "kept.xlsx")
    if os.path.exists(kept):
        value = kept_value(kept)
        if value not in (acknowledged, acknowledged + 1):
            problems.append(f"kept.xlsx holds {value} after acknowledgement {acknowledged}")
    elif acknowledged > 0:
        problems.append("kept.xlsx is missing")
    data = os.path.join(folder, "data", "VellumaxExcel")
    sessions = os.path.join(data, "fileSessions.dat")
    favorites = 0
    if os.path.exists(sessions):
        text = open(sessions, "rb").read().decode()
        if text and not text.endswith("\r\n"):
            problems.append("fileSessions.dat ends inside a line")
        favorites = sum(1 for line in text.split("\r\n") if line.startswith("*"))
    if favorites not in (acknowledged, acknowledged + 1):
        problems.append(f"{favorites} favorites after acknowledgement {acknowledged}")
    for name in ("fileHistory.dat", "fileHistoryComplete.dat"):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue
        text = open(path, "rb").read().decode()
        if text and not text.endswith("\r\n"):
            problems.append(f"{name} ends inside a line")
        for line in text.split("\r\n")[:-1]:
            if not re.fullmatch(r"\d{15}/.*\.xlsx", line):
                problems.append(f"{name} holds a torn line {line!r}")
    settings = os.path.join(data, "Settings.dat")
    if os.path.exists(settings):
        text = open(settings, "rb").read().decode()
        if not re.fullmatch(r"(-?\d+=-?\d+\r\n)+", text):
            problems.append("Settings.dat does not parse")
    return problems


def main():
    runner = os.path.abspath(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    work = tempfile.mkdtemp(prefix="vellumax-crash-")
    try:
        base = os.path.join(work, "whole")
        os.makedirs(base)
        start = time.monotonic()
        if run(runner, base, None) != STEPS:
            print("the script does not run to its end")
            return 1
        span = time.monotonic() - start
        random.seed(int(os.environ.get("CRASH_SEED", "18")))
        delays = [random.uniform(0, span) for _ in range(kills)]

        def kill_once(kill):
            folder = os.path.join(work, f"kill-{kill}")
            os.makedirs(folder)
            acknowledged = run(runner, folder, delays[kill])
            return kill, acknowledged, check(folder, acknowledged)

        failures = 0
        # Kills run four at a time, each in a folder of its own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for kill, acknowledged, problems in pool.map(kill_once, range(kills)):
                if problems:
                    failures += 1
                    print(f"kill {kill} after acknowledgement {acknowledged}: " + "; ".join(problems))
        folder = os.path.join(work, f"kill-{kills - 1}")
        # A run that finishes where one was killed leaves no temporaries behind.
        run(runner, folder, None)
        left = [name for root in (folder, os.path.join(folder, "data", "VellumaxExcel"))
                if os.path.isdir(root) for name in os.listdir(root) if ".tmp" in name]
        if left:
            failures += 1
            print("temporaries left after a finished run: " + ", ".join(left))
        print(f"{kills} kills survived, {kills - failures} checked clean" if not failures
              else f"{failures} of {kills} kills left damaged files")
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
