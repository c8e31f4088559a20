"""Instructions of start-up, counted by callgrind (deterministic, unlike times on a busy machine):
each program of bench/startup.py runs once under valgrind --tool=callgrind on the virtual desktop,
dumping its counts when it asks X to map its window (xcb_map_window) and when it first hands a
painted frame to the screen (QBackingStore::flush). Prints the counts to both moments and their
ratios to the bare label window and to the bare window with the edition's menu bar.

    python3 bench/startup_instructions.py <build folder> [earlier folder]

Needs valgrind; takes a minute or two per program. With an earlier folder (one holding an earlier
build's symptra and symptra-admin) those are counted too.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
from desktop import Desktop, wait_until  # noqa: E402
from startup import make_cases  # noqa: E402


def totals(path):
    with open(path) as dump:
        for line in dump:
            if line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError(f"no totals in {path}")


def count(desktop, program, folder, scratch):
    """(instructions to the map request, instructions to the first painted frame)."""
    out = os.path.join(scratch, "callgrind.out")
    for part in (1, 2):
        if os.path.exists(f"{out}.{part}"):
            os.remove(f"{out}.{part}")
    process = desktop.start(
        ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
         "--dump-before=xcb_map_window", "--dump-before=QBackingStore::flush*", program],
        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_until(lambda: os.path.exists(f"{out}.2") or process.poll() is not None,
                   timeout=900, what=f"the first painting of {program}", interval=0.2)
    finally:
        process.terminate()
        process.wait()
    mapped = totals(f"{out}.1")
    return mapped, mapped + totals(f"{out}.2")


def main():
    build = os.path.abspath(sys.argv[1])
    earlier = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    with tempfile.TemporaryDirectory(prefix="symptra-instructions-") as scratch, \
            Desktop(1920, 1080) as desktop:
        cases = make_cases(build, scratch, earlier)
        counts = {}
        for name, program, folder, _ in cases:
            counts[name] = count(desktop, program, folder, scratch)
            print(f"{name}: {counts[name][0] / 1e6:.1f} M, {counts[name][1] / 1e6:.1f} M",
                  file=sys.stderr)

    base = counts[cases[0][0]]
    print("M instructions; in brackets the ratio to the bare Qt window, then to the bare window "
          "with the edition's menu bar")
    print(f"{'program':<36}{'to the map request':>26}{'to the first painting':>26}")
    for name, _, _, floor in cases:
        cells = []
        for moment in (0, 1):
            figure = counts[name][moment]
            cell = f"{figure / 1e6:6.1f} ({figure / base[moment]:4.2f}×"
            if floor:
                cell += f", {figure / counts[floor][moment]:4.2f}×"
            cells.append((cell + ")").rjust(26))
        print(f"{name:<36}" + "".join(cells))


if __name__ == "__main__":
    main()
