#!/usr/bin/env bash
# Strict and tolerant match on written variants of real places: makes the book from
# ../shared/data/ken_all.zip at run time (never committed), then prints timings (tolerant_check)
# and the verdict and suggestion counts of norven-check's exports in both modes.
# usage: bench/run_tolerant_bench.sh BUILD_DIR [PER_CATEGORY]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?build dir}" && pwd)
per=${2:-250}
work=$build/bench-tolerant
mkdir -p "$work/data"
(cd "$work/data" && unzip -o -q "$root/../shared/data/ken_all.zip" KEN_ALL.CSV)
python3 "$here/gen_written_variants.py" "$work/data/KEN_ALL.CSV" "$root/engine/VariantKanjiTable.cpp" \
  "$work/book.csv" "$per"
"$build/bin/tolerant_check" "$work/data/KEN_ALL.CSV" "$work/book.csv"
exports=()
for mode in all skip-prefecture; do
  for tolerant in "" --tolerant; do
    out=$work/export-$mode$tolerant.csv
    "$build/bin/norven-check" --data-dir "$work/data" --header --name 1 --name2 2 --postal 3 \
      --address 4 --mode "$mode" $tolerant --encoding utf-8 --quiet --force --output "$out" \
      "$work/book.csv"
    exports+=("$out")
  done
done
python3 "$here/tolerant_stats.py" "${exports[@]}"

# End to end: the variants book repeated to about 200,000 records (nearly every record fails the
# strict match), norven-check with one job, strict and tolerant interleaved; medians of RUNS runs
# of wall and CPU time (user + system), and the ratio.
runs=${RUNS:-7}
{ head -1 "$work/book.csv"; for _ in $(seq 40); do tail -n +2 "$work/book.csv"; done; } >"$work/big.csv"
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
declare -A wall cpu
for ((i = 0; i < runs; i++)); do
  for setting in strict tolerant; do
    flag=; [[ $setting == tolerant ]] && flag=--tolerant
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time.txt" "$build/bin/norven-check" --data-dir "$work/data" \
      --header --name 1 --name2 2 --postal 3 --address 4 --mode all $flag --encoding utf-8 --quiet \
      --jobs 1 "$work/big.csv" >/dev/null
    end=$(date +%s%N)
    wall[$setting]+="$(((end - start) / 1000000)) "
    cpu[$setting]+="$(awk '{printf "%d", ($1 + $2) * 1000}' "$work/time.txt") "
  done
done
for what in wall cpu; do
  declare -n times=$what
  s=$(printf '%s\n' ${times[strict]} | median) t=$(printf '%s\n' ${times[tolerant]} | median)
  echo "end to end, $(($(wc -l <"$work/big.csv") - 1)) records, $what: strict $s ms, tolerant $t ms ($(awk -v s="$s" -v t="$t" 'BEGIN {printf "%.2f", t / s}')x)"
done
