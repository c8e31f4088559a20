"""Start-up of both editions against a bare Qt program, on a real desktop (Xvfb with openbox, from
tests/desktop/desktop.py): each program is started in turn, round after round, and timed by
startup_timer to its first visible window and to the first painting of that window. Prints the
medians and their ratios to the bare programs: a window with a label, and the same with the main
window's menu bar of each edition (the administrator's two menus, the user's one), each edition
measured against the bare window with its own menu bar. For reference, the bare window with the
user's menu bar is also measured with a line in each of the five Tahoma sizes the main window's
first view draws (startup_menu_fonts.cpp), against that same floor.

    python3 bench/startup.py <build folder> [rounds] [earlier folder]

With an earlier folder (one holding an earlier build's symptra and symptra-admin), those are
started in the same rounds too, so that a change is measured against the same bare program and
under the same load.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
from desktop import Desktop  # noqa: E402

TITLE = "Опросник"
SAMPLE_FILES = ("List.txt", "textsFile.txt", "about.txt", "button.png")
LARGE = 255  # questions, answers per question and texts: the largest the files can count


def seed(folder, samples):
    os.makedirs(folder)
    for name in SAMPLE_FILES:
        shutil.copy(os.path.join(samples, name), folder)


def write_lines(path, lines):
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write("".join(line + "\r\n" for line in lines))


def write_large(folder):
    """255 questions of 255 answers, and 255 texts with a condition code for each question."""
    questions = [str(LARGE)]
    for q in range(LARGE):
        questions.append(f"Вопрос номер {q + 1}: как вы себя чувствуете сегодня утром?")
        questions.append(";".join(f"Ответ {a + 1} на вопрос {q + 1}" for a in range(LARGE)))
    write_lines(os.path.join(folder, "List.txt"), questions)
    texts = [str(LARGE)]
    for t in range(LARGE):
        texts.append(f"Совет номер {t + 1}: пейте больше тёплой жидкости и отдыхайте.")
        texts.append(" ".join(str(t % LARGE if q == 0 else -1) for q in range(LARGE)))
    write_lines(os.path.join(folder, "textsFile.txt"), texts)


def make_cases(build, scratch, earlier=None):
    """The programs to measure, each as (name, program, folder it starts in, name of the bare
    window with its edition's menu bar): the bare windows, then both editions on the sample and
    on 255 questions of 255 answers (folders made in scratch), then those of an earlier build's
    folder when one is given."""
    sample = os.path.join(scratch, "sample")
    large = os.path.join(scratch, "large")
    seed(sample, os.path.join(HERE, "..", "samples"))
    seed(large, os.path.join(HERE, "..", "samples"))
    write_large(large)
    user = os.path.join(build, "app", "symptra")
    admin = os.path.join(build, "app", "symptra-admin")
    floors = {"user": "bare window, user's menu bar", "admin": "bare window, admin's menu bar"}
    cases = [("bare Qt window", os.path.join(build, "bench", "startup_bare"), sample, None),
             (floors["user"], os.path.join(build, "bench", "startup_menu_user"), sample, None),
             (floors["admin"], os.path.join(build, "bench", "startup_menu_admin"), sample, None),
             ("user's menu bar, first view's fonts",
              os.path.join(build, "bench", "startup_menu_fonts"), sample, floors["user"]),
             ("symptra", user, sample, floors["user"]),
             ("symptra-admin", admin, sample, floors["admin"]),
             ("symptra, 255 × 255", user, large, floors["user"]),
             ("symptra-admin, 255 × 255", admin, large, floors["admin"])]
    if earlier:
        cases += [(f"{name} (earlier)", os.path.join(earlier, os.path.basename(program)),
                   folder, floor) for name, program, folder, floor in cases[4:]]
    return cases


def launch(desktop, timer, program, folder):
    """(wall ms, CPU ms from /proc/<pid>/stat, CPU ms from the threads' schedstat) at the visible
    window, then (wall ms, CPU ms from schedstat when the timer hears of it, CPU ms the program
    recorded as it handed the frame over) at its first painting."""
    probe = os.path.join(os.path.dirname(timer), "startup_probe.so")
    out = subprocess.run([timer, "--probe", probe, TITLE, program], cwd=folder, env=desktop.env,
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        raise RuntimeError(f"{program}: {out.stderr.strip()}")
    (wall_ns, ticks, ticks_per_second, scheduled_ns, painted_ns, painted_scheduled_ns,
     probed_ns) = (int(n) for n in out.stdout.split())
    return (wall_ns / 1e6, ticks * 1000 / ticks_per_second, scheduled_ns / 1e6,
            painted_ns / 1e6, painted_scheduled_ns / 1e6, probed_ns / 1e6)


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    timer = os.path.join(build, "bench", "startup_timer")
    earlier = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory(prefix="symptra-startup-") as scratch, \
            Desktop(1920, 1080) as desktop:
        cases = make_cases(build, scratch, earlier)
        # One launch of each first, unmeasured, so that every program starts from the same
        # warm file cache.
        for _, program, folder, _ in cases:
            launch(desktop, timer, program, folder)
        results = {name: [] for name, _, _, _ in cases}
        for round_ in range(rounds):
            # Each round in another order, so that none of them always follows the same one.
            shift = round_ % len(cases)
            for name, program, folder, _ in cases[shift:] + cases[:shift]:
                results[name].append(launch(desktop, timer, program, folder))

    def medians(name):
        return [statistics.median(run[i] for run in results[name]) for i in range(6)]

    base = medians(cases[0][0])
    print(f"{rounds} launches each, medians; in brackets the ratio to the bare Qt window, then to "
          "the bare window with the edition's menu bar")
    for title, columns in (("to the visible window (mapped)", ((0, "wall ms"), (1, "CPU ms (stat)"),
                                                               (2, "CPU ms (sched)"))),
                           ("to the first painting", ((3, "wall ms"), (4, "CPU ms (sched)"),
                                                      (5, "CPU ms (its frame)")))):
        print(f"\n{title}")
        print(f"{'program':<36}" + "".join(f"{heading:>24}" for _, heading in columns))
        for name, _, _, floor in cases:
            figures = medians(name)
            with_menu = medians(floor) if floor else None
            print(f"{name:<36}" + "".join(
                (f"{figures[i]:6.0f} ({figures[i] / base[i]:4.2f}×" +
                 (f", {figures[i] / with_menu[i]:4.2f}×)" if with_menu else ")"))
                .rjust(24) for i, _ in columns))

if __name__ == "__main__":
    main()
