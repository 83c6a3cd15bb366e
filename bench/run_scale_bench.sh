#!/usr/bin/env bash
# norven-check at scale: the generator's 1,000,000-record book, its first 100,000 records and the
# same records ten times (10,000,000), with --jobs 1 and the default, against an earlier build, each time beside the raw
# pass of the same run (reading the book once and writing one file of the export's size).
#
#   run_scale_bench.sh NEW_CHECK OLD_CHECK KEN_ALL_ZIP WORK_DIR [RUNS]
#
# Books are made in WORK_DIR at run time and never kept in the repository. Prints, per line:
# records, build, wall median (min-max), CPU median, peak memory median, raw pass median, ratio.
set -euo pipefail
new=$1 old=$2 zip=$3 work=$4 runs=${5:-5}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/data"
[[ -f $work/data/KEN_ALL.CSV ]] || unzip -q -o "$zip" KEN_ALL.CSV -d "$work/data"
[[ -f $work/book1m.csv ]] ||
  python3 "$here/gen_address_book.py" "$work/data/KEN_ALL.CSV" "$work/book1m.csv" \
    --records 1000000 --seed 7
[[ -f $work/book100k.csv ]] || head -n 100001 "$work/book1m.csv" >"$work/book100k.csv"
[[ -f $work/book10m.csv ]] ||
  { head -1 "$work/book1m.csv"; for _ in $(seq 10); do tail -n +2 "$work/book1m.csv"; done; } \
    >"$work/book10m.csv"

stats() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)], v[1], v[NR]}'; }
args=(--data-dir "$work/data" --mode all --header --name 1 --postal 2 --address 3 --address2 4
      --quiet)

# One timed command, output to $out: "wall cpu peakKB" (wall to the microsecond: the raw pass of
# the small book takes a few milliseconds).
# SCALE_SYNC=1: the dirty pages of the run before are written out first (sync, not timed), so
# that neither the program nor the raw pass is slowed by writing back the previous output.
timed() {
  local start end
  [[ ${SCALE_SYNC:-0} == 1 ]] && sync
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$@" >"$work/out.csv"
  end=$(date +%s%N)
  awk -v wall=$(((end - start) / 1000)) '{print wall / 1e6, $1 + $2, $3}' "$work/time.txt"
}

echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p'), $(date -u '+%Y-%m-%d %H:%M') UTC," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
for size in ${SCALE_SIZES:-100k 1m 10m}; do
  book=$work/book$size.csv
  "$new" "${args[@]}" "$book" >"$work/export.csv"  # warms the page cache; the raw pass writes this
  builds=("new --jobs 1" "new default")
  [[ $size != 10m || ${SCALE_OLD_10M:-0} == 1 ]] && builds=("old" "${builds[@]}")
  for build in "${builds[@]}"; do
    walls=() cpus=() peaks=() raws=()
    for ((i = 0; i < runs; i++)); do
      case $build in
        old) read -r w c p < <(timed "$old" "${args[@]}" "$book") ;;
        "new --jobs 1") read -r w c p < <(timed "$new" "${args[@]}" --jobs 1 "$book") ;;
        *) read -r w c p < <(timed "$new" "${args[@]}" "$book") ;;
      esac
      read -r r _ < <(timed sh -c 'cat "$1" >/dev/null; cat "$2"' sh "$book" "$work/export.csv")
      walls+=("$w") cpus+=("$c") peaks+=("$p") raws+=("$r")
    done
    read -r wall low high < <(printf '%s\n' "${walls[@]}" | stats)
    read -r cpu _ < <(printf '%s\n' "${cpus[@]}" | stats)
    read -r peak _ < <(printf '%s\n' "${peaks[@]}" | stats)
    read -r raw _ < <(printf '%s\n' "${raws[@]}" | stats)
    printf '%-4s %-13s wall %6.2f s (%.2f-%.2f)  CPU %6.2f s  peak %5d MiB  raw pass %6.3f s  ratio %5.1f\n' \
      "$size" "$build" "$wall" "$low" "$high" "$cpu" $((peak / 1024)) "$raw" \
      "$(awk -v a="$wall" -v b="$raw" 'BEGIN {print a / b}')"
  done
done
rm -f "$work/time.txt" "$work/out.csv" "$work/export.csv"
