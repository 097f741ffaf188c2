"""A one-node Slurm cluster on this machine runs scripts/slurm/convert.sbatch as an
array of four tasks over the corpus; every drawing must be converted exactly once and
the merged report complete.

usage: slurm_array_test.py QUILLON_BATCH SOURCE_DIR CORPUS_DIR
munged, slurmctld and slurmd run from a configuration in a temporary folder, bound to
127.0.0.1, and are stopped at the end whatever happens. Exit 77 (skipped, with the
reason) when the corpus or Slurm is missing or Slurm cannot start here. Every wait is
bounded.
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
TASKS = 4
START_LIMIT = 30
JOB_LIMIT = 120


class Skip(Exception):
    pass


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, done, limit):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if done():
            return True
        time.sleep(0.2)
    return done()


def tail(path, lines=8):
    try:
        with open(path, errors="replace") as f:
            return " | ".join(f.read().splitlines()[-lines:])
    except OSError:
        return "(no log)"


def listening_addresses(port):
    """Local addresses listening on `port`, read from the kernel's tables."""
    found = []
    for table, v6 in (("/proc/net/tcp", False), ("/proc/net/tcp6", True)):
        try:
            rows = open(table).read().splitlines()[1:]
        except OSError:
            continue
        for row in rows:
            local, state = row.split()[1], row.split()[3]
            addr, p = local.split(":")
            if state == "0A" and int(p, 16) == port:
                found.append(("v6:" if v6 else "") + addr)
    return found


class Cluster:
    def __init__(self, root):
        self.root = root
        self.procs = []
        self.env = dict(os.environ)

    def start(self, name, argv):
        log = open(os.path.join(self.root, name + ".out"), "w")
        p = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, env=self.env,
                             start_new_session=True)
        self.procs.append((name, p))
        return p

    def stop(self):
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
        for name, p in reversed(self.procs):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait(timeout=10)

    def run(self, argv, limit=30):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=limit)


def configure(root, cpus):
    ctl_port, d_port = free_port(), free_port()
    for d in ("state", "spool", "munge"):
        os.makedirs(os.path.join(root, d), mode=0o700)
    key = os.path.join(root, "munge", "munge.key")
    with open(key, "wb") as f:
        f.write(os.urandom(1024))
    os.chmod(key, 0o400)
    conf = os.path.join(root, "slurm.conf")
    with open(conf, "w") as f:
        f.write(f"""ClusterName=quillontest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort={ctl_port}
SlurmdPort={d_port}
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket={root}/munge/munge.socket
StateSaveLocation={root}/state
SlurmdSpoolDir={root}/spool
SlurmctldPidFile={root}/slurmctld.pid
SlurmdPidFile={root}/slurmd.pid
SlurmctldLogFile={root}/slurmctld.log
SlurmdLogFile={root}/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
MpiDefault=none
ReturnToService=2
SlurmdTimeout=30
NodeName=localhost NodeAddr=127.0.0.1 CPUs={cpus} State=UNKNOWN
PartitionName=quillon Nodes=localhost Default=YES MaxTime=10 State=UP
""")
    return conf, ctl_port, d_port


def corpus_inputs(corpus):
    inputs = set()
    for folder, _, names in os.walk(corpus):
        for n in names:
            if n.lower().endswith((".dwg", ".dxf")):
                inputs.add(os.path.normpath(os.path.join(folder, n)))
    return inputs


def read_report(path):
    plan, records = None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            rec = json.loads(line)
            if rec["record"] == "plan":
                plan = rec
            else:
                records.append(rec)
    return plan, records


def check(cond, message, failures):
    if not cond:
        failures.append(message)


def main(batch, source, corpus):
    for tool in ("munged", "slurmctld", "slurmd", "sbatch", "squeue", "scontrol"):
        if not shutil.which(tool):
            raise Skip(f"{tool} is not installed (scripts/deps.sh installs slurm-wlm and munge)")
    if not os.path.isdir(corpus):
        raise Skip(f"no corpus at {corpus}")
    # slurmctld binds to the address this machine's name resolves to: it must be loopback.
    own = socket.gethostbyname(socket.gethostname())
    if not own.startswith("127."):
        raise Skip(f"this machine's name resolves to {own}, and slurmctld would listen there")
    if os.geteuid() != 0:
        raise Skip("the one-node cluster runs its daemons as root")

    root = tempfile.mkdtemp(prefix="quillon-slurm-")
    os.chmod(root, 0o700)
    cluster = Cluster(root)
    failures = []
    try:
        conf, ctl_port, d_port = configure(root, TASKS)
        cluster.env["SLURM_CONF"] = conf
        sock = os.path.join(root, "munge", "munge.socket")
        cluster.start("munged", ["munged", "-F", "-f", "--key-file", os.path.join(root, "munge", "munge.key"),
                                 "--socket", sock, "--pid-file", os.path.join(root, "munge", "munged.pid"),
                                 "--log-file", os.path.join(root, "munge", "munged.log"),
                                 "--seed-file", os.path.join(root, "munge", "munged.seed")])
        if not wait_for("munge", lambda: os.path.exists(sock), START_LIMIT):
            raise Skip("munged did not start: " + tail(os.path.join(root, "munged.out")))
        ctl = cluster.start("slurmctld", ["slurmctld", "-D", "-f", conf])
        d = cluster.start("slurmd", ["slurmd", "-D", "-f", conf, "-N", "localhost"])

        def node_idle():
            if ctl.poll() is not None or d.poll() is not None:
                return True
            r = cluster.run(["sinfo", "-h", "-N", "-o", "%t"], limit=10)
            return r.returncode == 0 and r.stdout.strip() in ("idle", "mix")
        ready = wait_for("node", node_idle, START_LIMIT) and ctl.poll() is None and d.poll() is None
        if not ready:
            raise Skip("Slurm cannot start here: slurmctld: " + tail(os.path.join(root, "slurmctld.log"))
                       + " || slurmd: " + tail(os.path.join(root, "slurmd.log"))
                       + " " + tail(os.path.join(root, "slurmd.out")))
        for daemon, port in (("slurmctld", ctl_port), ("slurmd", d_port)):
            addrs = listening_addresses(port)
            check(addrs and all(a == "0100007F" for a in addrs),
                  f"{daemon} listens on {addrs} port {port}, not on 127.0.0.1 only", failures)
        if failures:
            return failures

        out, reports, logs = (os.path.join(root, d) for d in ("out", "reports", "logs"))
        os.makedirs(logs)
        cluster.env.update(QUILLON_BATCH=batch, QUILLON_INPUT=corpus, QUILLON_OUT=out,
                           QUILLON_REPORTS=reports, QUILLON_MODE="cad2pdf")
        sub = cluster.run(["sbatch", "--parsable", f"--array=1-{TASKS}", "--cpus-per-task=1",
                           f"--output={logs}/%A_%a.log", "--export=ALL",
                           os.path.join(source, "scripts", "slurm", "convert.sbatch")])
        check(sub.returncode == 0, "sbatch: " + sub.stderr.strip(), failures)
        if failures:
            return failures
        job = sub.stdout.strip().split(";")[0]
        finished = wait_for("job", lambda: cluster.run(["squeue", "-h", "-j", job], limit=10).stdout.strip() == "",
                            JOB_LIMIT)
        if not finished:
            cluster.run(["scancel", job])
            return [f"job array {job} still running after {JOB_LIMIT} s"]

        shard_files = sorted(os.listdir(reports)) if os.path.isdir(reports) else []
        check(shard_files == [f"shard-{i}-of-{TASKS}.jsonl" for i in range(1, TASKS + 1)],
              f"shard reports: {shard_files}; task logs: " +
              " || ".join(tail(os.path.join(logs, n), 3) for n in sorted(os.listdir(logs))), failures)
        expected = corpus_inputs(corpus)
        seen = {}
        for name in shard_files:
            plan, records = read_report(os.path.join(reports, name))
            check(len(records) == len(plan["inputs"]), f"{name}: {len(records)} records for "
                  f"{len(plan['inputs'])} planned files", failures)
            for r in records:
                seen.setdefault(os.path.normpath(r["input"]), []).append(r)
        check(set(seen) == expected, f"reported {len(seen)} files, the corpus has {len(expected)}: "
              f"missing {sorted(expected - set(seen))[:5]}", failures)
        for inp, recs in seen.items():
            check(len(recs) == 1, f"{inp} converted {len(recs)} times", failures)
        converted = [r for recs in seen.values() for r in recs if r["status"] in ("done", "lossy")]
        outputs = sum(len(files) for _, _, files in os.walk(out))
        check(outputs == len(converted), f"{outputs} outputs for {len(converted)} converted files", failures)
        for r in converted:
            read = subprocess.run(["pdfinfo", r["output"]], capture_output=True, text=True, timeout=60)
            check(read.returncode == 0, f"pdfinfo rejects {r['output']}: {read.stderr.strip()}", failures)

        merged = os.path.join(root, "all.jsonl")
        m = subprocess.run([batch, "--merge-reports", "--report", merged] +
                           [os.path.join(reports, n) for n in shard_files],
                           capture_output=True, text=True, timeout=60)
        plan, records = read_report(merged)
        check({os.path.normpath(p) for p in plan["inputs"]} == expected, "merged plan incomplete", failures)
        check(len(records) == len(expected), f"merged report: {len(records)} records", failures)
        all_converted = len(converted) == len(expected)
        check(m.returncode == (0 if all_converted else 1),
              f"--merge-reports exit {m.returncode}: {m.stdout.strip()}", failures)
        print(f"{len(expected)} drawings over {TASKS} tasks: {len(converted)} converted; merge: "
              + m.stdout.strip().splitlines()[-1])
        return failures
    finally:
        cluster.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    try:
        problems = main(*sys.argv[1:4])
    except Skip as why:
        print("SKIP: " + str(why))
        sys.exit(SKIP)
    for p in problems:
        print("FAIL: " + p)
    sys.exit(1 if problems else 0)
