#!/usr/bin/env bash
# End-to-end benchmark of norven-check on generated address books.
#
#   run_pipeline_bench.sh NORVEN_CHECK PIPELINE_PHASES KEN_ALL_ZIP WORK_DIR [RUNS]
#
# Unpacks the postal data into WORK_DIR/data, generates books of 100,000 and 1,000,000 records
# from it (bench/gen_address_book.py; kept in WORK_DIR, never in the repository), then times RUNS
# runs of each (default 5; start-up included, output to a file) with /usr/bin/time and prints the
# median wall time and peak memory. For comparison it times the floor of any run: reading the book
# once and writing an output of the export's size once. Finally one phase breakdown of the large
# book (pipeline_phases).
set -euo pipefail

check=$1 phases=$2 zip=$3 work=$4 runs=${5:-5}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/data"
[[ -f $work/data/KEN_ALL.CSV ]] || unzip -q -o "$zip" KEN_ALL.CSV -d "$work/data"

declare -A records=([100k]=100000 [1m]=1000000)
for size in 100k 1m; do
  book=$work/book$size.csv
  [[ -f $book ]] || python3 "$here/gen_address_book.py" "$work/data/KEN_ALL.CSV" "$book" \
    --records "${records[$size]}" --seed 7
done

# "median min max" of the numbers on standard input.
stats() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)], v[1], v[NR]}'; }

# Runs a command RUNS times with its output to file $1; prints the wall time's median, min and
# max (s), the CPU time's (user + system) median (s) and the peak memory's median (KB).
measure() {
  local out=$1 walls=() cpus=() peaks=() t u s m
  shift
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >"$out"
    read -r t u s m <"$work/time.txt"
    walls+=("$t") cpus+=("$(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}')") peaks+=("$m")
  done
  rm -f "$work/time.txt" "$out"
  local cpu peak
  read -r cpu _ < <(printf '%s\n' "${cpus[@]}" | stats)
  read -r peak _ < <(printf '%s\n' "${peaks[@]}" | stats)
  echo "$(printf '%s\n' "${walls[@]}" | stats) $cpu $peak"
}

echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p'), $(date -u +%Y-%m-%d)"
for size in 100k 1m; do
  book=$work/book$size.csv out=$work/export$size.csv
  args=(--data-dir "$work/data" --mode all --header --name 1 --postal 2 --address 3
        --address2 4 --quiet)
  "$check" "${args[@]}" "$book" >"$out"  # warm the page cache; the export for the floor below
  read -r wall low high cpu peak < <(measure "$out.run" "$check" "${args[@]}" "$book")
  read -r floor _ < <(measure "$out.copy" sh -c 'cat "$1" >/dev/null; cat "$2"' sh "$book" "$out")
  printf '%-5s %9s records: %5.2f s wall (median of %d, %.2f-%.2f), %.2f s CPU, peak %3d MiB; ' \
    "$size" "${records[$size]}" "$wall" "$runs" "$low" "$high" "$cpu" $((peak / 1024))
  printf 'read+write floor %.2f s\n' "$floor"
done
# The phases with the same malloc setting norven-check gives itself (huge pages).
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 "$phases" "$work/data" "$work/book1m.csv" "$work/phases1m.csv"
rm -f "$work/phases1m.csv"
