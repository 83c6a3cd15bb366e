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
