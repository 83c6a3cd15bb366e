#!/usr/bin/env bash
# The window program as a Windows user receives it, under Wine on a virtual X server: unpacked
# from the zip, it shows its main window (found by its title; a picture of it is kept), checks the
# sample address book chosen with the keyboard as a user does (path, header option, columns,
# 作業 > 続行, はい), shows the results window (a picture of it too) and exports every row to the
# desktop; the export must be byte for byte what norven-check.exe of the same zip writes.
#
#   window_program_smoke_test.sh ZIP KEN_ALL.CSV SAMPLE_BOOK WINE_RUN WORK_DIR PICTURE_DIR
# Runs its own X server (xvfb-run) and its own Wine prefix and home in WORK_DIR.
set -euo pipefail
if [[ -z "${NORVEN_SMOKE_DISPLAY:-}" ]]; then
  export NORVEN_SMOKE_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
zip=$1 kenall=$2 sample=$3 wine=$(readlink -f "$4") work=$5 pictures=$6
# The program chooses its platform as a user's does: a test run's QT_* settings (the offscreen
# platform of the window tests) must not reach it.
unset QT_QPA_PLATFORM QT_QPA_FONTDIR QT_FORCE_STDERR_LOGGING
rm -rf "$work"
mkdir -p "$work/home" "$pictures"
work=$(cd "$work" && pwd) pictures=$(cd "$pictures" && pwd)
export HOME=$work/home NORVEN_WINEPREFIX=$work/prefix NORVEN_WINE_DISPLAY=$DISPLAY
trap 'WINEPREFIX="$NORVEN_WINEPREFIX" wineserver -k 2>/dev/null || true' EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work"
program=$work/norven
[[ -f "$program/data/KEN_ALL.CSV" ]] || cp "$kenall" "$program/data/KEN_ALL.CSV"
cp "$sample" "$work/sample.csv"  # an ASCII name: xdotool types it
book='Z:'$(tr / '\\' <<<"$work/sample.csv")

fail() { echo "FAILED: $*"; import -window root "$pictures/failure.png" 2>/dev/null || true; exit 1; }
# wait_for TITLE SECONDS: the id of the visible window with exactly that title.
wait_for() {
  local id
  for ((i = 0; i < $2 * 2; ++i)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
step() { xdotool key --delay 150 "$@"; sleep 0.7; }

# Started in its folder, as the Start menu's shortcut starts it.
(cd "$program" && exec "$wine" norven.exe >"$work/norven.log" 2>&1) &
pid=$!
main=$(wait_for ノルヴェンツール 180) || fail "no main window"
echo "main window: $(xdotool getwindowname "$main")"
sleep 2
import -window "$main" "$pictures/main-window.png"

xdotool windowfocus --sync "$main"
xdotool type --delay 40 "$book"
sleep 2
step Tab Tab space              # the header option
step Tab space Tab Down         # 氏名: column 1
step Tab Tab Down               # 郵便番号: column 2 (the keyboard steps past chosen columns)
step Tab space Tab Down         # 住所: column 3
step Tab space Tab Down         # 住所（２）: column 4
import -window "$main" "$pictures/main-window-chosen.png"
step alt+w c                    # 作業 > 続行
question=$(wait_for 確認 30) || fail "no question before the run"
xdotool windowfocus --sync "$question"
step y
results=$(wait_for 処理結果 300) || fail "no results window"
sleep 2
import -window "$results" "$pictures/results-window.png"
xdotool windowfocus --sync "$results"
step Tab Down Tab space         # export: the first choice (every row), 実行
done_message=$(wait_for 情報 60) || fail "no message after the export"
xdotool windowfocus --sync "$done_message"
step Return

# 閉じる (the focus moved there when 実行 went grey) closes the results window; ファイル >
# アプリケーションの終了 ends the program without a question.
xdotool windowfocus --sync "$results"
step space
# A click on the main window's top line of text makes it the active window again, as a user does.
xdotool mousemove --window "$main" 150 45 click 1
sleep 0.7
step alt+f x
for ((i = 0; i < 60; ++i)); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.5
done
((i < 60)) || fail "the program did not end"
wait $pid || fail "the program ended with status $?"

# The prefix's desktop is the home folder.
export_file=$(find -L "$HOME" -maxdepth 2 -name 'ノルヴェンエクスポートファイル*.csv' | head -1)
[[ -n "$export_file" ]] || fail "no export on the desktop"
(cd "$program" && "$wine" norven-check.exe --header --name 1 --postal 2 --address 3 \
  --address2 4 --quiet "$book" >"$work/check.csv")
if ! cmp "$export_file" "$work/check.csv"; then
  fail "the window program's export differs from norven-check.exe's"
fi
echo "export of $(($(wc -l <"$export_file") - 1)) records equals norven-check.exe's ($(wc -c <"$export_file") bytes)"
