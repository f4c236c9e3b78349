#!/usr/bin/env python3
"""Builds the attack corpus (make_attack_corpus.py) and opens each file with
attack_check in a process of its own. Each file must be refused with its
error text, or read (and saved again), and leave the workbook already open
as it was. Prints a line per file: NAME, seconds, peak MB, outcome. With
bounds (for a Release build, as a measurement) a file beyond them fails too.

Usage: check_attack_corpus.py ATTACK_CHECK [MAX_SECONDS MAX_MB]
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    checker = os.path.abspath(sys.argv[1])
    bounded = len(sys.argv) > 3
    max_seconds = float(sys.argv[2]) if bounded else 0
    max_mb = float(sys.argv[3]) if bounded else 0
    work = tempfile.mkdtemp(prefix="vellumax-attack-")
    failures = 0
    try:
        corpus = os.path.join(work, "corpus")
        subprocess.run([sys.executable, os.path.join(HERE, "make_attack_corpus.py"), corpus],
                       check=True)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")

        def check(line):
            name, expectation, fragment = line.rstrip("\n").split("\t")
            scratch = os.path.join(work, "scratch-" + name)
            os.makedirs(scratch)
            start = time.monotonic()
            process = subprocess.Popen([checker, os.path.join(corpus, name), scratch],
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
            out = process.stdout.read().decode(errors="replace").strip()
            _, status, usage = os.wait4(process.pid, 0)
            seconds = time.monotonic() - start
            peak_mb = usage.ru_maxrss / 1024
            shutil.rmtree(scratch)
            problems = []
            if os.waitstatus_to_exitcode(status) != 0:
                problems.append(f"exit status {os.waitstatus_to_exitcode(status)}")
            if expectation == "read" and not out.startswith("read, saved"):
                problems.append("not read and saved again")
            if expectation == "refused" and not (out.startswith("refused: ") and fragment in out):
                problems.append(f"not refused with \"{fragment}\"")
            if bounded and seconds > max_seconds:
                problems.append(f"took more than {max_seconds:g} s")
            if bounded and peak_mb > max_mb:
                problems.append(f"took more than {max_mb:g} MB")
            outcome = out.splitlines()[0] if out else "(nothing)"
            return f"{name:40} {seconds:6.2f} s {peak_mb:7.1f} MB  {outcome[:110]}", problems

        # Four files at a time, each in a process of its own.
        lines = open(os.path.join(corpus, "manifest.tsv")).readlines()
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for report, problems in pool.map(check, lines):
                print(report)
                for problem in problems:
                    failures += 1
                    print(f"  FAILED: {problem}")
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
