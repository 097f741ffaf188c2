"""Reads a quillon-batch report with Python's own JSON parser, independently of the
program's writer, and checks every line's shape.

usage: read_report.py REPORT
Prints one line per report line, TAB-separated:
  plan   MODE  SHARD  INPUT...
  file   STATUS  INPUT  OUTPUT  KIND  EXIT_CODE  REASON_OR_NOTE
and "bad<TAB>LINE<TAB>WHY" for a line that is not what the report promises.
"""
import json
import sys

FILE_KEYS = {"record": str, "input": str, "output": str, "kind": str, "status": str,
             "seconds": (int, float)}
STATUSES = {"done", "lossy", "failed", "interrupted", "skipped"}


def one_line(text):
    return " ".join(str(text).split())


def main(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            try:
                rec = json.loads(line)
            except ValueError as e:
                print(f"bad\t{number}\t{e}")
                continue
            kind = rec.get("record")
            if kind == "plan":
                shard = rec.get("shard") or "-"
                print("\t".join(["plan", rec["mode"], shard] + rec["inputs"]))
                continue
            missing = [k for k, t in FILE_KEYS.items() if not isinstance(rec.get(k), t)]
            if kind != "file" or missing or rec["status"] not in STATUSES or "exit_code" not in rec:
                print(f"bad\t{number}\tshape {missing}")
                continue
            code = rec["exit_code"]
            why = rec.get("reason") or rec.get("note") or ""
            print("\t".join(["file", rec["status"], rec["input"], rec["output"], rec["kind"],
                             "-" if code is None else str(code), one_line(why)]))


if __name__ == "__main__":
    main(sys.argv[1])
