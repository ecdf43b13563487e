#!/usr/bin/env python3
r"""Samples a running game's memory from /proc/PID/smaps over time.

The figure that matters is the game's own memory: the heap and anonymous
mappings (what malloc, new and mmap without a file hold), counted by their
resident size. File-backed mappings (the program, SDL, Mesa's llvmpipe with its
~60 MB of LLVM code, fonts) are shown apart: they are shared code and data the
game does not grow. Thread stacks and the vdso are counted with the rest.

  tools/memory/sample_memory.py PID [--every SECONDS] [--csv FILE]
  tools/memory/sample_memory.py --run [--every S] [--csv FILE] -- build/crossway --bot ...

With --run the command is started, sampled until it exits, and its exit status
returned. A long windowed run, as fast as the renderer allows (about 110 frames a
second at 108x192 on two render threads, so 500 000 frames take some 75 minutes):

  CROSSWAY_DISPLAY_UNPACED=true SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 \
    taskset -c 2-4 tools/memory/sample_memory.py --every 20 --csv mem.csv --run -- \
    build/crossway --bot --frames 500000 --size 108x192 --report --data-dir "$(mktemp -d)"

(under Xvfb: xvfb-run -a -s "-screen 0 1080x1920x24" in front, without SDL_VIDEODRIVER).
The run's --report ends with the same figures at exit (ownMemoryMB, residentMB).

Each line: seconds since the start, own (heap + anonymous) MB,
resident MB, file-backed MB, and the largest anonymous mappings on request.
"""

import argparse
import os
import subprocess
import sys
import time

MB = 1024.0 * 1024.0


def read_smaps(pid):
    """Returns (own_kb, resident_kb, file_kb, heap_kb, largest) of one process."""
    own = resident = filed = heap = 0
    largest = []
    name = ""
    size_line = ""
    try:
        with open(f"/proc/{pid}/smaps", "r", encoding="utf-8", errors="replace") as f:
            for line in f:
                first = line.split(None, 1)[0]
                if "-" in first and not first.endswith(":"):
                    parts = line.split(None, 5)
                    name = parts[5].strip() if len(parts) > 5 else ""
                    size_line = parts[0]
                    continue
                if first != "Rss:":
                    continue
                kb = int(line.split()[1])
                resident += kb
                if name.startswith("/") and not name.startswith("/memfd:") and not name.startswith("/dev/zero") \
                        and not name.startswith("/SYSV"):
                    filed += kb
                else:
                    own += kb
                    if name == "[heap]":
                        heap += kb
                    largest.append((kb, size_line, name or "[anon]"))
    except FileNotFoundError:
        return None
    largest.sort(reverse=True)
    return own, resident, filed, heap, largest[:5]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("pid", nargs="?", type=int)
    p.add_argument("--every", type=float, default=10.0, help="seconds between samples (default 10)")
    p.add_argument("--csv", help="also append the samples to this file")
    p.add_argument("--largest", action="store_true", help="print the largest anonymous mappings with each sample")
    p.add_argument("--run", action="store_true", help="start the command after -- and sample it")
    argv = sys.argv[1:]
    cmd = argv[argv.index("--") + 1:] if "--" in argv else []
    a = p.parse_args(argv[:argv.index("--")] if "--" in argv else argv)

    child = None
    if a.run:
        if not cmd:
            p.error("--run needs a command after --")
        child = subprocess.Popen(cmd)
        pid = child.pid
    elif a.pid:
        pid = a.pid
    else:
        p.error("give a PID or --run -- COMMAND")

    out = open(a.csv, "a", encoding="utf-8") if a.csv else None
    if out and out.tell() == 0:
        out.write("seconds,own_mb,resident_mb,file_mb,heap_mb\n")
    start = time.monotonic()
    peak = None
    first = None
    last = None
    while True:
        s = read_smaps(pid)
        if s is None or (child and child.poll() is not None):
            break
        own, rss, filed, heap, largest = s
        t = time.monotonic() - start
        row = (t, own / 1024.0, rss / 1024.0, filed / 1024.0, heap / 1024.0)
        first = first or row
        last = row
        peak = max(peak or 0.0, row[1])
        print(f"{t:9.1f}s own {row[1]:8.1f} MB  resident {row[2]:8.1f} MB  files {row[3]:7.1f} MB  heap {row[4]:7.1f} MB",
              flush=True)
        if a.largest:
            for kb, rng, name in largest:
                print(f"           {kb / 1024.0:8.1f} MB {rng} {name}", flush=True)
        if out:
            out.write("%.1f,%.1f,%.1f,%.1f,%.1f\n" % row)
            out.flush()
        time.sleep(a.every)
    if first and last:
        print(f"own memory: first {first[1]:.1f} MB, last {last[1]:.1f} MB, most {peak:.1f} MB", file=sys.stderr)
    if child:
        return child.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
