#!/usr/bin/env python3
"""Time to the first frame: Quillon's window against a bare Qt program painting the
same picture, each started N times on a private Xvfb server with the frame probe
preloaded (the process ends when its first image reaches the server).

    cmake --build build --target startup_bench_tools
    python3 bench/startup/compare.py [--build build] [--runs 30]
"""
import argparse, json, os, statistics, subprocess, sys, tempfile, time
from pathlib import Path


def free_display():
    for n in range(140, 200):
        if not Path(f"/tmp/.X11-unix/X{n}").exists() and not Path(f"/tmp/.X{n}-lock").exists():
            return n
    sys.exit("no free X display")


def start_xvfb():
    n = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if Path(f"/tmp/.X11-unix/X{n}").exists():
            return xvfb, f":{n}"
        time.sleep(0.02)
    xvfb.kill()
    sys.exit("Xvfb did not start")


def environment(display, home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "QUILLON_"))}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home,
               XDG_CONFIG_HOME=f"{home}/config", XDG_STATE_HOME=f"{home}/state",
               XDG_RUNTIME_DIR=f"{home}/run", XDG_CACHE_HOME=f"{home}/cache")
    os.makedirs(f"{home}/run", mode=0o700, exist_ok=True)
    return env


def first_frame(argv, env, probe, out):
    env = dict(env, LD_PRELOAD=str(probe), FRAME_PROBE_OUT=str(out))
    out.unlink(missing_ok=True)
    start = time.monotonic()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    child.returncode = 0
    stamp, *libraries = out.read_text().split("\n")
    return float(stamp) - start, usage.ru_utime + usage.ru_stime, {Path(l).name for l in libraries if l}


def visible_texts(dump):
    """(box, text) of every visible control with a text in the main window's dump."""
    found = []

    def walk(control):
        if not control.get("visible"):
            return
        if control.get("text", "").strip():
            found.append((control["pos"], control["text"].replace("\t", " ").replace("\n", " ")))
        for child in control.get("children", []):
            walk(child)

    walk(json.loads(dump.read_text())["windows"][-1]["root"])
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--runs", type=int, default=30)
    ap.add_argument("--before", help="another build's quillon, measured beside (e.g. the last release)")
    a = ap.parse_args()
    build = Path(a.build).resolve()
    probe, bare, quillon = build / "bench/libframe_probe.so", build / "bench/bare_frame", build / "quillon"
    for p in (probe, bare, quillon):
        if not p.exists():
            sys.exit(f"missing {p}: build the target startup_bench_tools first")
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            env = environment(display, tmp)
            picture = Path(tmp) / "first-frame.png"
            script = Path(tmp) / "shot.scn"
            dump = Path(tmp) / "controls.json"
            script.write_text(f"screenshot {picture}\ndump {dump}\n")
            subprocess.run([str(quillon)], env=dict(env, QUILLON_SCENARIO=str(script)),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            if not picture.exists():
                sys.exit("the program did not write its first frame")
            texts = Path(tmp) / "texts.tsv"
            texts.write_text("".join(f"{l} {t} {r} {b}\t{text}\n" for (l, t, r, b), text in visible_texts(dump)))
            out = Path(tmp) / "frame"
            cases = {"quillon": [str(quillon)], "bare Qt": [str(bare), str(picture), str(texts)]}
            if a.before:
                cases["before"] = [str(Path(a.before).resolve())]
            times = {name: [] for name in cases}
            cpu = {name: [] for name in cases}
            libs = {}
            for _ in range(a.runs):  # interleaved, so a busy moment hits both
                for name, argv in cases.items():
                    t, c, n = first_frame(argv, env, probe, out)
                    times[name].append(t)
                    cpu[name].append(c)
                    libs[name] = n
    finally:
        xvfb.kill()
        xvfb.wait()
    print(f"{'program':10} {'median s':>9} {'min s':>7} {'cpu s':>7} {'libraries':>9}")
    for name in cases:
        print(f"{name:10} {statistics.median(times[name]):9.4f} {min(times[name]):7.4f} "
              f"{statistics.median(cpu[name]):7.4f} {len(libs[name]):9d}")
    for label, values in (("time to first frame", times), ("cpu time", cpu)):
        ratio = statistics.median(values["quillon"]) / statistics.median(values["bare Qt"])
        print(f"ratio of medians, {label}: {ratio:.2f}")
        if a.before:
            ratio = statistics.median(values["before"]) / statistics.median(values["bare Qt"])
            print(f"  before: {ratio:.2f}")
    print("libraries only quillon loads:", " ".join(sorted(libs["quillon"] - libs["bare Qt"])) or "none")


if __name__ == "__main__":
    main()
