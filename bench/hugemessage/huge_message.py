#!/usr/bin/env python3
"""One huge message among ordinary records: what it costs where a window shows it.

    bench/hugemessage/huge_message.py BUILD_DIR [CHARACTERS ...]

For each size (5 000 000 and 21 000 000 characters by default) and each shape of the message (a line
break after every 2000 characters, as a long pasted text has, and one line without a break), writes
a program folder with idle_fixture: 1000 records today, one Special day record at 01:14 holding the
huge message; and a folder without it. Then, at 01:14:10:

  - the steps where a box shows the whole message, each in a process of its own (huge_view): the due
    record in Notebook and in Tavrino (whose start-up load also fires it), a click on its timeline
    row that opens it in the pane of each, a click on its row in the Editor, and its slide in
    Vistrel. Each takes at most 1 s for 5 MB and 3 s above, and the process's peak memory grows by
    at most ten times the list file;
  - each real program started on the folder under faketime: the CPU time it spends until it goes
    quiet, its peak memory (the same limits, against the folder without the message), and the time
    a SIGTERM sent during its start-up load takes to end it: at most 2 s.

Not run by the test suite: it takes a few minutes and needs faketime.
"""
import os, shutil, signal, subprocess, sys, tempfile, time

STEPS = ["notebook-due", "notebook-pane", "tavrino-due", "tavrino-pane", "editor-row", "vistrel-slide"]
PROGRAMS = ["Notebook", "Calmoro", "Vistrel", "Tavrino", "Editor"]
MOMENT = "2024-03-28T01:14:10"  # the minute of the huge record
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def fixture(build, folder, chars, one_line):
    args = [os.path.join(build, "benchbin", "idle_fixture"), folder, "20240328", "1000", "--quiet", "10",
            "startspe=1", "vsshappear=2"]
    if chars:
        args += ["--huge", str(chars)] + (["--one-line"] if one_line else [])
    subprocess.run(args, check=True)


def limit(chars):
    return 1.0 if chars <= 5_000_000 else 3.0


def run_step(build, step, folder):
    """The step's wall time (s), the characters its box shows, and the process's peak memory (bytes)."""
    proc = subprocess.Popen([os.path.join(build, "benchbin", "huge_view"), step, folder, MOMENT],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = proc.stdout.read()
    _, _, usage = os.wait4(proc.pid, 0)
    wall, _, shown = (out.split() + ["0", "0", "0"])[:3]
    return int(wall) / 1000, int(shown), usage.ru_maxrss * 1024


def own(prog, folder):
    for p in os.listdir("/proc"):
        try:
            if p.isdigit() and open(f"/proc/{p}/comm").read().strip() == prog and os.readlink(f"/proc/{p}/cwd") == folder:
                yield int(p)
        except OSError:
            pass


def start(folder, prog):
    epoch = int(time.mktime(time.strptime(MOMENT, "%Y-%m-%dT%H:%M:%S")))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LD_PRELOAD=FAKETIME, FAKETIME_FMT="%s",
               FAKETIME=f"@{epoch}")
    return subprocess.Popen(["./" + prog], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def end_all(folder, proc):
    for name in ("m", "m2"):
        for p in own(name, folder):
            os.kill(p, signal.SIGTERM)
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def cpu_of(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(folder, prog):
    """CPU time until the program goes quiet (less than 30 ms in a second) and its peak memory."""
    proc = start(folder, prog)
    begin, last, now = time.time(), -1.0, 0.0
    while time.time() - begin < 180 and proc.poll() is None:
        time.sleep(1.0)
        now = cpu_of(proc.pid)
        if now - last < 0.03:
            break
        last = now
    peak = next(int(l.split()[1]) for l in open(f"/proc/{proc.pid}/status") if l.startswith("VmHWM")) * 1024 \
        if proc.poll() is None else 0
    end_all(folder, proc)
    return now, peak


def close_time(folder, prog):
    """Seconds from a SIGTERM sent 0.8 s after the start (the load runs from 0.5 s on) to the end."""
    proc = start(folder, prog)
    time.sleep(0.8)
    sent = time.time()
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(60)
        took = time.time() - sent
    except subprocess.TimeoutExpired:
        took = float("inf")
    end_all(folder, proc)
    return took


def main():
    build = os.path.abspath(sys.argv[1])
    sizes = [int(a) for a in sys.argv[2:]] or [5_000_000, 21_000_000]
    failed = False
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as plain:
        fixture(build, plain, 0, False)
        for p in PROGRAMS:
            shutil.copy(os.path.join(build, "suite", p), plain)
        base_steps = {s: run_step(build, s, plain) for s in STEPS}
        base_programs = {p: measure(plain, p) for p in PROGRAMS}
        for chars in sizes:
            for one_line in (False, True):
                with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as huge:
                    fixture(build, huge, chars, one_line)
                    size = os.path.getsize(os.path.join(huge, "list8r.rdf"))
                    print(f"\n{chars:,} characters {'on one line' if one_line else 'in lines of 2000'}, "
                          f"list file {size / 1e6:.1f} MB; limits {limit(chars):.0f} s, {10 * size >> 20} MB more")
                    for step in STEPS:
                        wall, shown, peak = run_step(build, step, huge)
                        more = peak - base_steps[step][2]
                        ok = wall < limit(chars) and more < 10 * size and shown >= 0.99 * chars
                        failed |= not ok
                        print(f"  {step:14} {wall:5.2f} s, peak +{more >> 20} MB, box holds {shown:,}"
                              f"  {'ok' if ok else 'TOO SLOW, TOO BIG OR NOT SHOWN'}")
                    for prog in PROGRAMS:
                        shutil.copy(os.path.join(build, "suite", prog), huge)
                        base, big = base_programs[prog], measure(huge, prog)
                        closed = close_time(huge, prog)
                        extra_cpu, extra_mem = big[0] - base[0], big[1] - base[1]
                        ok = extra_cpu < limit(chars) and extra_mem < 10 * size and closed < 2.0
                        failed |= not ok
                        print(f"  {prog:14} cpu {base[0]:.2f}s -> {big[0]:.2f}s (+{extra_cpu:.2f}s), peak "
                              f"{base[1] >> 20} MB -> {big[1] >> 20} MB, ends {closed:.2f} s after a SIGTERM"
                              f"  {'ok' if ok else 'TOO SLOW OR TOO BIG'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
