#!/usr/bin/env bash
# norven-check.exe under Wine (a Japanese Windows) writes the very bytes the Linux norven-check
# writes: a tricky book in every match mode and export choice, to standard output and to a file,
# from a pipe, a UTF-8 book, and real postal data with business codes and the tolerant setting;
# the book, the data folder and the output all have Japanese names.
#
#   windows_equal_outputs_test.sh LINUX_CHECK WINDOWS_CHECK WINE_RUN WORK_DIR REAL_DATA_DIR
set -euo pipefail
linux=$1 windows=$2 wine=$3 work=$4 real=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/データ"
cd "$work"
python3 "$here/tricky_book.py" データ 住所録.csv 20000

failed=0
compare() {  # compare WHAT: linux.csv against windows.csv
  if cmp -s linux.csv windows.csv; then
    echo "same: $1"
  else
    echo "DIFFERENT: $1"
    cmp linux.csv windows.csv | head -1 || true
    failed=1
  fi
}
both() {  # both WHAT ARGS...: each program's export to standard output
  local what=$1
  shift
  "$linux" "$@" >linux.csv
  "$wine" "$windows" "$@" >windows.csv
  compare "$what"
}

columns=(--header --name 1 --postal 2 --address 3 --address2 4 --quiet)
for mode in all skip-prefecture none; do
  both "tricky book, --mode $mode" --data-dir データ "${columns[@]}" --mode "$mode" 住所録.csv
done
both "tricky book, error+unmatched in UTF-8" --data-dir データ "${columns[@]}" \
  --export error+unmatched --encoding utf-8 --jobs 3 住所録.csv

"$linux" --data-dir データ "${columns[@]}" 住所録.csv >linux.csv
"$wine" "$windows" --data-dir データ "${columns[@]}" --output 診断結果.csv 住所録.csv
mv 診断結果.csv windows.csv
compare "tricky book, --output with a Japanese name"
"$wine" "$windows" --data-dir データ "${columns[@]}" --jobs 2 - <住所録.csv >windows.csv
compare "tricky book from standard input"
cat 住所録.csv | "$wine" "$windows" --data-dir データ "${columns[@]}" - >windows.csv
compare "tricky book through a pipe"

# A Latin Windows (ANSI code page 1252, which has no Japanese): the names still arrive whole, as
# the program reads its command line as UTF-16. A prefix of its own, stopped afterwards.
latin=$work/wineprefix-latin
NORVEN_WINE_LANG=C.UTF-8 NORVEN_WINEPREFIX=$latin "$wine" "$windows" --data-dir データ \
  "${columns[@]}" --output 診断結果.csv 住所録.csv
WINEPREFIX=$latin wineserver -k 2>/dev/null || true
"$linux" --data-dir データ "${columns[@]}" 住所録.csv >linux.csv
mv 診断結果.csv windows.csv
compare "a Latin Windows: Japanese names of the book, the data folder and the output"

# The program in a folder with a Japanese name, its data folder beside it (the default).
mkdir -p ノルヴェン/data
cp "$windows" ノルヴェン/
cp データ/KEN_ALL.CSV ノルヴェン/data/
"$linux" --data-dir データ "${columns[@]}" 住所録.csv >linux.csv
"$wine" ノルヴェン/norven-check.exe "${columns[@]}" 住所録.csv >windows.csv
compare "the program in a folder with a Japanese name, with its data/"

# A folder deeper than Windows' old 260-character limit, with the book and the export in it.
deep=深い/$(printf '%0120d' 0)/$(printf '%0120d' 1)/$(printf '%0120d' 2)
mkdir -p "$deep"
cp 住所録.csv "$deep/住所録.csv"
"$linux" --data-dir データ "${columns[@]}" 住所録.csv >linux.csv
"$wine" "$windows" --data-dir データ "${columns[@]}" --output "$deep/診断結果.csv" "$deep/住所録.csv"
mv "$deep/診断結果.csv" windows.csv
compare "a book and an export deeper than 260 characters"

python3 -c 'import sys; open(sys.argv[2], "wb").write(open(sys.argv[1], "rb").read().decode("cp932").replace("山本", "𠮷田").encode("utf-8"))' \
  住所録.csv 住所録-utf8.csv
both "UTF-8 book" --data-dir データ "${columns[@]}" 住所録-utf8.csv

if [[ -f "$real/KEN_ALL.CSV" && -f "$real/JIGYOSYO.CSV" ]]; then
  mkdir -p 郵便データ
  cp "$real/KEN_ALL.CSV" "$real/JIGYOSYO.CSV" 郵便データ/
  # Records written the ways people write them, and businesses with their own codes.
  python3 "$here/../../bench/gen_address_book.py" 郵便データ/KEN_ALL.CSV 顧客.csv --records 6000
  python3 - 郵便データ/JIGYOSYO.CSV 顧客.csv <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="cp932", newline="")))[::500]
with open(sys.argv[2], "a", encoding="cp932", newline="") as out:
    for r in rows:
        out.write(f"{r[2]},{r[7][:3]}-{r[7][3:]},{r[3]}{r[4]}{r[5]}{r[6]},,\r\n")
PY
  real_columns=(--data-dir 郵便データ --header --name 1 --postal 2 --address 3 --address2 4 --quiet)
  both "real data" "${real_columns[@]}" 顧客.csv
  both "real data, --business-codes" "${real_columns[@]}" --business-codes 顧客.csv
  both "real data, --tolerant --business-codes" "${real_columns[@]}" --tolerant --business-codes 顧客.csv
  both "real data, --tolerant --mode skip-prefecture, UTF-8 export" "${real_columns[@]}" \
    --tolerant --mode skip-prefecture --encoding utf-8 顧客.csv
else
  echo "real postal data not found in $real: the real-data runs are left out"
  failed=1
fi
cd /
rm -rf "$work"
exit $failed
