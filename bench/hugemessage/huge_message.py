#!/usr/bin/env python3
"""One huge message among ordinary records: what it costs each program to load its window.

    bench/hugemessage/huge_message.py BUILD_DIR [CHARACTERS]

Writes two program folders with idle_fixture (1000 records today; in one of them a Special day
record holds a message of CHARACTERS characters, 5 000 000 by default, next due so it is shown),
starts each program in both under faketime on the offscreen platform, waits until it has gone
quiet (less than 30 ms of CPU in a second) and reports its CPU time and peak memory. The huge
message may add at most 1 s of CPU and at most ten times its list file to the peak memory.
Not run by the test suite: it takes about a minute and needs faketime.
"""
import os, shutil, subprocess, sys, tempfile, time

PROGRAMS = ["Notebook", "Calmoro", "Vistrel", "Tavrino", "Editor"]
MOMENT = "2024-03-28 01:12:00"  # the huge record is due at 01:14


def fixture(build, folder, huge):
    args = [os.path.join(build, "benchbin", "idle_fixture"), folder, "20240328", "1000", "--quiet", "10",
            "startspe=1", "vsshappear=2"]
    if huge:
        args += ["--huge", str(huge)]
    subprocess.run(args, check=True)
    for p in PROGRAMS + ["m", "m2"]:
        shutil.copy(os.path.join(build, "suite", p), folder)


def own(prog, folder):
    for p in os.listdir("/proc"):
        try:
            if p.isdigit() and open(f"/proc/{p}/comm").read().strip() == prog and os.readlink(f"/proc/{p}/cwd") == folder:
                yield int(p)
        except OSError:
            pass


def measure(folder, prog):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.Popen(["faketime", MOMENT, "./" + prog], cwd=folder, env=env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start, pid = time.time(), None
    while pid is None and time.time() - start < 10:
        pid = next(own(prog, folder), None)
        time.sleep(0.05)
    if pid is None:
        return None
    tick = os.sysconf("SC_CLK_TCK")

    def cpu():
        fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / tick

    last = -1.0
    while time.time() - start < 180:
        now = cpu()
        if now - last < 0.03:
            break
        last = now
        time.sleep(1.0)
    peak = next(int(l.split()[1]) for l in open(f"/proc/{pid}/status") if l.startswith("VmHWM")) * 1024
    for name in (prog, "m", "m2"):
        for p in own(name, folder):
            os.kill(p, 15)
    deadline = time.time() + 10
    while time.time() < deadline and any(True for n in (prog, "m", "m2") for _ in own(n, folder)):
        time.sleep(0.1)
    return now, peak


def main():
    build = os.path.abspath(sys.argv[1])
    chars = int(sys.argv[2]) if len(sys.argv) > 2 else 5_000_000
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as plain, \
            tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as huge:
        fixture(build, plain, 0)
        fixture(build, huge, chars)
        size = os.path.getsize(os.path.join(huge, "list8r.rdf"))
        failed = False
        print(f"list file with the huge message: {size / 1e6:.1f} MB")
        for prog in PROGRAMS:
            base, big = measure(plain, prog), measure(huge, prog)
            if base is None or big is None:
                print(f"{prog}: did not start")
                failed = True
                continue
            extra_cpu, extra_mem = big[0] - base[0], big[1] - base[1]
            ok = extra_cpu < 1.0 and extra_mem < 10 * size
            failed |= not ok
            print(f"{prog:9} cpu {base[0]:.2f}s -> {big[0]:.2f}s (+{extra_cpu:.2f}s), "
                  f"peak {base[1] >> 20} MB -> {big[1] >> 20} MB  {'ok' if ok else 'TOO SLOW OR TOO BIG'}")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
