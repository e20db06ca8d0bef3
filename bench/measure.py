#!/usr/bin/python3
"""Converts the benchmark corpus with ziridudadu, ImageMagick and Pillow, each
on one worker, and with ziridudadu on every core, at quality 95 with 4:4:4
sampling, and prints medians of wall time, CPU time and peak memory, our ratio
to each peer, the gain of all cores over one, and our time per frame against
the frame count.

Usage: measure.py PROGRAM CORPUS WORK REPEAT
"""

import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # the one python3-pil installs into
CONVERT = "/usr/bin/convert"  # ImageMagick itself, whatever else is on PATH
MOGRIFY = "/usr/bin/mogrify"
JPEG = ["-quality", "95", "-sampling-factor", "4:4:4"]
ALL_CORES = f"ziridudadu, all {os.cpu_count()} cores"


def gifs(folder):
    return sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".gif"))


class Runner:
    def __init__(self, program, work):
        self.program = os.path.abspath(program)
        self.work = os.path.abspath(work)
        home = os.path.join(self.work, "home")
        os.makedirs(home, exist_ok=True)
        # Our program gets settings and lock folders of its own; ImageMagick
        # one thread.
        self.env = dict(
            os.environ,
            XDG_CONFIG_HOME=home,
            XDG_RUNTIME_DIR=home,
            MAGICK_THREAD_LIMIT="1",
            OMP_NUM_THREADS="1",
        )

    def ours(self, source, out, threads=1):
        """Our command; threads=0 leaves the number of workers to the program
        (one per core)."""
        command = [self.program, "-i", source, "-o", out, "--jpg-quality=95", "--jpg-chroma=none", "-q"]
        if threads:
            command.append(f"--threads={threads}")
        return command

    def run(self, command, expected_outputs):
        """Runs `command` (which writes into {out}) under /usr/bin/time and
        returns (wall s, cpu s, peak MB)."""
        out = os.path.join(self.work, "out")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        timing = os.path.join(self.work, "time.txt")
        command = [part.replace("{out}", out) for part in command]
        start = time.perf_counter()  # finer than /usr/bin/time's 10 ms
        subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", timing] + command, env=self.env,
                       stdout=subprocess.DEVNULL, check=True)
        wall = time.perf_counter() - start
        written = sum(len([n for n in names if n.endswith(".jpg")]) for _, _, names in os.walk(out))
        if written != expected_outputs:
            sys.exit(f"{command[0]} wrote {written} JPEG files, not {expected_outputs}")
        with open(timing) as lines:
            user, system, peak_kb = lines.read().split()[-3:]
        return wall, float(user) + float(system), int(peak_kb) / 1024


def medians(samples):
    return tuple(statistics.median(column) for column in zip(*samples))


def main():
    program, corpus, work, repeat = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    runner = Runner(program, work)
    static = gifs(os.path.join(corpus, "static"))
    anim_folder = os.path.join(corpus, "anim")
    anims = gifs(anim_folder)
    anim_frames = 100 * len(anims)
    coalesce_each = " ".join(
        f"{CONVERT} '{path}' -coalesce {' '.join(JPEG)} '{{out}}/{os.path.basename(path)[:-4]}-%d.jpg' &&"
        for path in anims
    )
    pillow = [PYTHON, os.path.join(HERE, "pillow_convert.py"), "{out}"]
    sets = [
        (
            f"static: {len(static)} files 640x480",
            len(static),
            [
                ("ziridudadu", runner.ours(os.path.join(corpus, "static"), "{out}")),
                (ALL_CORES, runner.ours(os.path.join(corpus, "static"), "{out}", threads=0)),
                ("ImageMagick mogrify", [MOGRIFY, "-path", "{out}", "-format", "jpg"] + JPEG + static),
                ("Pillow", pillow + static),
            ],
        ),
        (
            f"animations: {len(anims)} x 100 frames 320x240",
            anim_frames,
            [
                ("ziridudadu", runner.ours(anim_folder, "{out}")),
                (ALL_CORES, runner.ours(anim_folder, "{out}", threads=0)),
                ("ImageMagick convert -coalesce", ["/bin/sh", "-c", coalesce_each + " true"]),
                ("Pillow", pillow + anims),
            ],
        ),
    ]
    series_counts = (25, 50, 100, 200, 400)
    series = [
        (kind, frames, os.path.join(corpus, "series", f"{kind}-{frames:03d}.gif"))
        for kind in ("full", "sub")
        for frames in series_counts
    ]

    results = {}
    for round_ in range(repeat):
        print(f"round {round_ + 1} of {repeat}", file=sys.stderr)
        # Interleaved, so that a slow moment of the machine hits every tool.
        for title, outputs, tools in sets:
            for name, command in tools:
                results.setdefault((title, name), []).append(runner.run(command, outputs))
        for kind, frames, path in series:
            results.setdefault((kind, frames), []).append(runner.run(runner.ours(path, "{out}"), frames))

    print(f"Medians of {repeat} runs; one worker each unless named; JPEG quality 95, 4:4:4.")
    print(f"ours/peer: our one-worker wall time over the peer's (below 1: we are faster).\n")
    print(f"{'corpus':<36} {'tool':<30} {'wall s':>8} {'CPU s':>8} {'peak MB':>8} {'ours/peer':>10}")
    verdicts = []
    for title, _, tools in sets:
        ours = medians(results[(title, tools[0][0])])
        all_cores = medians(results[(title, ALL_CORES)])
        for index, (name, _) in enumerate(tools):
            wall, cpu, peak = medians(results[(title, name)])
            ratio = f"{ours[0] / wall:10.2f}" if index else ""
            if name == ALL_CORES:
                gain = ours[0] / wall
                verdicts.append((f"{title}: all cores {gain:.2f}x as fast as one worker (at least 1.7x)",
                                 gain >= 1.7))
            elif index:
                verdicts.append((f"{title}: all cores {wall / all_cores[0]:.2f}x as fast as {name}"
                                 " (faster)", all_cores[0] < wall))
            print(f"{title if index == 0 else '':<36} {name:<30} {wall:8.2f} {cpu:8.2f} {peak:8.1f} {ratio}")
            if name.startswith("ImageMagick"):
                speedup = wall / ours[0]
                need = 1.5 if title.startswith("static") else 2.0
                verdicts.append((f"{title}: {speedup:.2f}x as fast as {name} (at least {need}x)", speedup >= need))
            elif name == "Pillow":
                # One worker against Pillow, which decodes and encodes about
                # as fast as its libraries allow.
                most = 0.90 if title.startswith("static") else 0.75
                verdicts.append((f"{title}: {ours[0] / wall:.2f}x Pillow's time (at most {most:.2f}x)",
                                 ours[0] / wall <= most))
        print()

    print("ziridudadu, one animation per run, 320x240: wall time per frame in ms")
    print(f"{'frames':>8} {'full-canvas':>12} {'sub-rectangle':>14}")
    per_frame = {}
    for frames in series_counts:
        row = []
        for kind in ("full", "sub"):
            per_frame[(kind, frames)] = 1000 * medians(results[(kind, frames)])[0] / frames
            row.append(per_frame[(kind, frames)])
        print(f"{frames:>8} {row[0]:12.2f} {row[1]:14.2f}")
    for kind, label in (("full", "full-canvas"), ("sub", "sub-rectangle")):
        ratio = per_frame[(kind, 400)] / per_frame[(kind, 25)]
        verdicts.append((f"{label}: time per frame at 400 frames is {ratio:.2f}x that at 25 (at most 1.3x)",
                         ratio <= 1.3))

    print("\nTargets")
    for text, met in verdicts:
        print(f"  {'met    ' if met else 'MISSED '} {text}")


if __name__ == "__main__":
    main()
