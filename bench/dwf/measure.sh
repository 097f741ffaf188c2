# Sourced by the DWF benchmarks: `measure NAME COMMAND...` prints the median
# wall time of five runs and their median peak memory. Needs $out, a scratch folder.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() { # name, then the command line
    name=$1
    shift
    for i in 1 2 3 4 5; do
        /usr/bin/time -f '%e %M' -o "$out/time" "$@" >/dev/null 2>&1
        cat "$out/time"
    done >"$out/runs"
    wall=$(cut -d' ' -f1 "$out/runs" | median)
    rss=$(cut -d' ' -f2 "$out/runs" | median)
    printf '%-16s %6.2f s  %7d KB peak\n' "$name" "$wall" "$rss"
}
