#!/usr/bin/python3
"""Converts the benchmark corpus with ziridudadu, ImageMagick, Pillow and
libvips, each on one worker, and with ziridudadu on every core, at quality 95
with 4:4:4 sampling, and prints medians of wall time, CPU time and peak
memory, our ratio to each peer, each figure as a multiple of the floor
(libjpeg-turbo alone encoding the same frames, decoded beforehand), the gain
of all cores over one (the median of each round's pair) beside the gain
the machine itself gives (as many one-worker runs side by side as it has
cores), and our time per frame against the frame count.

Usage: measure.py PROGRAM CORPUS WORK REPEAT [BENCH_FOLDER]
BENCH_FOLDER holds bench_encode_floor and bench_vips_convert (the folder of
PROGRAM by default); a peer whose executable is missing is left out.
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
CORES = os.cpu_count()
ALL_CORES = f"ziridudadu, all {CORES} cores"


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
            VIPS_CONCURRENCY="1",
            OMP_NUM_THREADS="1",
        )

    def ours(self, source, out, threads=1):
        """Our command; threads=0 leaves the number of workers to the program
        (one per core)."""
        command = [self.program, "-i", source, "-o", out, "--jpg-quality=95", "--jpg-chroma=none", "-q"]
        if threads:
            command.append(f"--threads={threads}")
        return command

    def floor(self, bench, files):
        """Seconds libjpeg-turbo alone takes to encode the frames of `files`."""
        done = subprocess.run([bench] + files, env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=True, text=True)
        return float(done.stdout.split()[-1])

    def run(self, command, expected_outputs):
        """Runs `command` (which writes into {out}) under /usr/bin/time and
        returns (wall s, cpu s, peak MB)."""
        out = os.path.join(self.work, "out")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        # The last run's outputs reach the disk first: the kernel writing
        # them back during this run would take a core from it, more from a
        # run on every core than from one on a single core.
        os.sync()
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

    def side_by_side(self, command, copies, expected_outputs):
        """Wall seconds of `copies` runs of `command` started at once, each
        into a folder of its own: the most a machine of that many cores
        gives to work that shares nothing."""
        out = os.path.join(self.work, "out")
        shutil.rmtree(out, ignore_errors=True)
        folders = [os.path.join(out, str(k)) for k in range(copies)]
        for folder in folders:
            os.makedirs(folder)
        os.sync()
        start = time.perf_counter()
        runs = [subprocess.Popen([part.replace("{out}", folder) for part in command], env=self.env,
                                 stdout=subprocess.DEVNULL) for folder in folders]
        if any(run.wait() != 0 for run in runs):
            sys.exit(f"{command[0]} failed side by side")
        wall = time.perf_counter() - start
        for folder in folders:
            written = sum(len([n for n in names if n.endswith(".jpg")]) for _, _, names in os.walk(folder))
            if written != expected_outputs:
                sys.exit(f"{command[0]} wrote {written} JPEG files side by side, not {expected_outputs}")
        return (wall,)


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
    bench = sys.argv[5] if len(sys.argv) > 5 else os.path.dirname(os.path.abspath(program))
    vips_program = os.path.join(bench, "bench_vips_convert")
    floor_program = os.path.join(bench, "bench_encode_floor")
    vips = [vips_program, "{out}"] if os.access(vips_program, os.X_OK) else None
    long_folder = os.path.join(corpus, "long")
    mixed_folder = os.path.join(corpus, "mixed")
    long_files, mixed = gifs(long_folder), gifs(mixed_folder)

    def peers(files):
        tools = [("Pillow", pillow + files)]
        if vips:
            tools.append(("libvips", vips + files))
        return tools

    # (title, JPEG files written, the files, tools); ours first, all cores second.
    sets = [
        (
            f"static: {len(static)} files 640x480",
            len(static),
            static,
            [
                ("ziridudadu", runner.ours(os.path.join(corpus, "static"), "{out}")),
                (ALL_CORES, runner.ours(os.path.join(corpus, "static"), "{out}", threads=0)),
                ("ImageMagick mogrify", [MOGRIFY, "-path", "{out}", "-format", "jpg"] + JPEG + static),
            ]
            + peers(static),
        ),
        (
            f"animations: {len(anims)} x 100 frames 320x240",
            anim_frames,
            anims,
            [
                ("ziridudadu", runner.ours(anim_folder, "{out}")),
                (ALL_CORES, runner.ours(anim_folder, "{out}", threads=0)),
                ("ImageMagick convert -coalesce", ["/bin/sh", "-c", coalesce_each + " true"]),
            ]
            + peers(anims),
        ),
    ]
    if long_files:
        sets.append(
            (
                "one animation: 600 frames 320x240",
                600,
                long_files,
                [
                    ("ziridudadu", runner.ours(long_folder, "{out}")),
                    (ALL_CORES, runner.ours(long_folder, "{out}", threads=0)),
                ]
                + peers(long_files),
            )
        )
    if mixed:
        sets.append(
            (
                f"mixed: the 600 frames and {len(mixed) - 1} stills",
                600 + len(mixed) - 1,
                mixed,
                [
                    ("ziridudadu", runner.ours(mixed_folder, "{out}")),
                    (ALL_CORES, runner.ours(mixed_folder, "{out}", threads=0)),
                ]
                + peers(mixed),
            )
        )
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
        for title, outputs, files, tools in sets:
            for name, command in tools:
                results.setdefault((title, name), []).append(runner.run(command, outputs))
            results.setdefault((title, "side by side"), []).append(
                runner.side_by_side(tools[0][1], CORES, outputs))
            if os.access(floor_program, os.X_OK):
                results.setdefault((title, "floor"), []).append((runner.floor(floor_program, files),))
        for kind, frames, path in series:
            results.setdefault((kind, frames), []).append(runner.run(runner.ours(path, "{out}"), frames))

    print(f"Medians of {repeat} runs; one worker each unless named; JPEG quality 95, 4:4:4.")
    print("ours/peer: our one-worker wall time over the peer's (below 1: we are faster); for all cores,")
    print("           the median of each round's one-worker time over its all-cores time.")
    print("x floor: wall time over libjpeg-turbo's alone encoding the same decoded frames.\n")
    print(f"{'corpus':<40} {'tool':<30} {'wall s':>8} {'CPU s':>8} {'peak MB':>8} {'ours/peer':>10} {'x floor':>8}")
    verdicts = []
    for title, _, _, tools in sets:
        ours = medians(results[(title, tools[0][0])])
        all_cores = medians(results[(title, ALL_CORES)])
        # Each round runs one worker and then all cores back to back: the
        # gain is the median of each round's own ratio, so that the machine's
        # drift from one round to the next does not enter it.
        pairs = sorted(one[0] / every[0] for one, every in
                       zip(results[(title, tools[0][0])], results[(title, ALL_CORES)]))
        paired_gain = statistics.median(pairs)
        floor = medians(results[(title, "floor")])[0] if (title, "floor") in results else None
        if floor:
            print(f"{title:<40} {'floor (libjpeg-turbo alone)':<30} {floor:8.2f}")
        for index, (name, _) in enumerate(tools):
            wall, cpu, peak = medians(results[(title, name)])
            ratio = f"{(paired_gain if name == ALL_CORES else ours[0] / wall):10.2f}" if index else f"{'':10}"
            floored = f"{wall / floor:8.2f}" if floor else ""
            if name == ALL_CORES:
                gain = paired_gain
                need = 1.8 if title.startswith(("one animation", "mixed")) else 1.7
                spread = f"rounds {pairs[0]:.2f}-{pairs[-1]:.2f}"
                verdicts.append((f"{title}: all cores {gain:.2f}x as fast as one worker ({spread}; at least {need}x)",
                                 gain >= need))
                # What the machine gives: its cores each converting the whole
                # corpus on one worker, against one such run in the same round.
                machine = statistics.median(
                    CORES * one[0] / side[0]
                    for one, side in zip(results[(title, tools[0][0])], results[(title, "side by side")]))
                verdicts.append((f"{title}: {CORES} one-worker runs side by side {machine:.2f}x one"
                                 f" (the machine's own gain); all cores reach {gain / machine:.0%} of it", None))
                if title.startswith("one animation"):
                    verdicts.append((f"{title}: peak memory on all cores {peak / ours[2]:.2f}x one worker's"
                                     " (at most 2x)", peak <= 2 * ours[2]))
            elif index:
                verdicts.append((f"{title}: all cores {wall / all_cores[0]:.2f}x as fast as {name}"
                                 " (faster)", all_cores[0] < wall))
            print(f"{title if index == 0 and not floor else '':<40} {name:<30} {wall:8.2f} {cpu:8.2f} {peak:8.1f} {ratio} {floored}")
            if name.startswith("ImageMagick"):
                speedup = wall / ours[0]
                need = 1.5 if title.startswith("static") else 2.0
                verdicts.append((f"{title}: {speedup:.2f}x as fast as {name} (at least {need}x)", speedup >= need))
            elif name == "Pillow" and title.startswith(("static", "animations")):
                # One worker against Pillow, which decodes and encodes about
                # as fast as its libraries allow.
                most = 0.90 if title.startswith("static") else 0.75
                verdicts.append((f"{title}: {ours[0] / wall:.2f}x Pillow's time (at most {most:.2f}x)",
                                 ours[0] / wall <= most))
            elif name in ("Pillow", "libvips"):
                verdicts.append((f"{title}: one worker {ours[0] / wall:.2f}x {name}'s time (ahead)",
                                 ours[0] < wall))
        if floor:
            # Where the time goes besides encoding: decoding, composing, writing.
            most = 1.6 if title.startswith("static") else 1.2
            long_title = next((t for t, _, _, _ in sets if t.startswith("one animation")), None)
            if title.startswith("mixed") and (long_title, "floor") in results:
                # The animation's share of the floor is held to 1.2x, the
                # stills' share to 1.6x.
                long_floor = medians(results[(long_title, "floor")])[0]
                most = round((1.2 * long_floor + 1.6 * max(floor - long_floor, 0)) / floor, 2)
            verdicts.append((f"{title}: one worker {ours[0] / floor:.2f}x the floor (expected at most {most}x)",
                             ours[0] <= most * floor))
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
        print(f"  {'note   ' if met is None else 'met    ' if met else 'MISSED '} {text}")


if __name__ == "__main__":
    main()
