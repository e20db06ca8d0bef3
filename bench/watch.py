#!/usr/bin/python3
"""Measures a watching run (--watch) of ziridudadu:

latency     200 single-frame 640x480 GIFs of the corpus written into the
            watched folder one every 50 ms: from each file's close to its
            line in the report (written once its JPEG is in place), median
            and 95th percentile, with and without the file's own conversion
            time (the report's "seconds")
throughput  1,000 GIFs (the 200, five times) renamed into the watched folder
            at once: time to the last report line, against a batch run
            (-i FOLDER) of the same files; the watch's peak memory
idle        CPU time of a watch with nothing arriving over IDLE seconds (300
            by default), scaled to an hour; with --watch-poll=10 too

Usage: watch.py PROGRAM CORPUS WORK [IDLE]
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time
import json

FILES = 200
GAP = 0.05
AT_ONCE = 1000


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


class Watch:
    """The program watching WORK/in, its report followed as it grows."""

    def __init__(self, program, work, options=()):
        self.work = work
        for name in ("in", "out"):
            shutil.rmtree(os.path.join(work, name), ignore_errors=True)
            os.makedirs(os.path.join(work, name))
        self.report = os.path.join(work, "watch.jsonl")
        if os.path.exists(self.report):
            os.remove(self.report)
        home = os.path.join(work, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=home)
        self.errors = open(os.path.join(work, "stderr.txt"), "w+")
        self.process = subprocess.Popen(
            [program, "-q", "-i", os.path.join(work, "in"), "-o", os.path.join(work, "out"),
             "--watch", "--report=" + self.report, *options],
            env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
        self.seen = {}  # input path: (monotonic time the line was seen, seconds)
        self.lock = threading.Lock()
        self.done = False
        deadline = time.monotonic() + 60
        while "Ctrl+C ends" not in open(self.errors.name).read():
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise SystemExit("the watch did not start: " + open(self.errors.name).read())
            time.sleep(0.01)
        self.reader = threading.Thread(target=self.follow, daemon=True)
        self.reader.start()

    def follow(self):
        with open(self.report) as report:
            pending = ""
            while not self.done:
                chunk = report.readline()
                if not chunk:
                    time.sleep(0.001)
                    continue
                now = time.monotonic()
                pending += chunk
                if not pending.endswith("\n"):
                    continue
                line = json.loads(pending)
                pending = ""
                if "input" in line:
                    with self.lock:
                        self.seen[line["input"]] = (now, line["seconds"])

    def wait_for(self, count, timeout=600):
        deadline = time.monotonic() + timeout
        while True:
            with self.lock:
                if len(self.seen) >= count:
                    return
            if time.monotonic() > deadline:
                raise SystemExit(f"only {len(self.seen)} of {count} files converted")
            time.sleep(0.005)

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def peak_memory_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def stop(self):
        self.done = True
        self.process.send_signal(signal.SIGINT)
        self.process.wait(timeout=120)
        self.errors.close()


def latency(program, corpus, work):
    sources = sorted(os.path.join(corpus, n) for n in os.listdir(corpus) if n.endswith(".gif"))[:FILES]
    watch = Watch(program, work)
    closed = {}
    start = time.monotonic()
    for index, source in enumerate(sources):
        with open(source, "rb") as f:
            data = f.read()
        target = os.path.join(work, "in", os.path.basename(source))
        next_drop = start + index * GAP
        time.sleep(max(0, next_drop - time.monotonic()))
        with open(target, "wb") as f:
            f.write(data)
        closed[target] = time.monotonic()
    watch.wait_for(len(sources))
    watch.stop()
    total = [(watch.seen[p][0] - closed[p]) * 1000 for p in closed]
    own = [watch.seen[p][1] * 1000 for p in closed]
    beyond = [t - o for t, o in zip(total, own)]
    print(f"latency over {len(total)} files dropped every {GAP * 1000:.0f} ms (ms):")
    print(f"  close to JPEG in place: p50 {statistics.median(total):.1f}  p95 {percentile(total, 0.95):.1f}")
    print(f"  the file's own conversion: p50 {statistics.median(own):.1f}  p95 {percentile(own, 0.95):.1f}")
    print(f"  beyond its own conversion: p50 {statistics.median(beyond):.1f}  p95 {percentile(beyond, 0.95):.1f}")


def throughput(program, corpus, work):
    sources = sorted(os.path.join(corpus, n) for n in os.listdir(corpus) if n.endswith(".gif"))
    staging = os.path.join(work, "staging")
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)
    for copy in range(AT_ONCE // len(sources)):
        for source in sources:
            shutil.copy(source, os.path.join(staging, f"{copy}-{os.path.basename(source)}"))
    names = sorted(os.listdir(staging))

    batch_out = os.path.join(work, "batch-out")
    shutil.rmtree(batch_out, ignore_errors=True)
    os.makedirs(batch_out)
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=home)
    begun = time.monotonic()
    subprocess.run([program, "-q", "-i", staging, "-o", batch_out], env=env, check=True)
    batch = time.monotonic() - begun

    watch = Watch(program, work)
    begun = time.monotonic()
    for name in names:
        os.rename(os.path.join(staging, name), os.path.join(work, "in", name))
    watch.wait_for(len(names), timeout=3600)
    watched = time.monotonic() - begun
    peak = watch.peak_memory_mb()
    watch.stop()
    print(f"{len(names)} files at once: batch {batch:.2f} s, watch {watched:.2f} s, "
          f"watch at {batch / watched:.2f}x the batch's speed; watch's peak memory {peak:.0f} MB")


def idle(program, work, seconds):
    for options, label in (((), "--watch"), (("--watch-poll=10",), "--watch-poll=10")):
        watch = Watch(program, work, options)
        before = watch.cpu_seconds()
        time.sleep(seconds)
        used = watch.cpu_seconds() - before
        watch.stop()
        print(f"idle {label}: {used:.3f} s CPU over {seconds} s, "
              f"{used * 3600 / seconds:.3f} s an hour")


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    program = os.path.abspath(sys.argv[1])
    corpus = os.path.join(os.path.abspath(sys.argv[2]), "static")
    work = os.path.abspath(sys.argv[3])
    seconds = int(sys.argv[4]) if len(sys.argv) > 4 else 300
    os.makedirs(work, exist_ok=True)
    print(f"{os.cpu_count()} cores; load average {os.getloadavg()[0]:.2f} at the start")
    latency(program, corpus, work)
    throughput(program, corpus, work)
    idle(program, work, seconds)


if __name__ == "__main__":
    main()
