#!/usr/bin/env bash
# The installer under Wine, silently, for one user: it installs the program folder, a Start-menu
# entry and the uninstaller's registration; the installed norven-check.exe runs; the silent
# uninstall removes all it installed and nothing else (a settings file the user left in data/
# stays, with its folder).
#
#   windows_installer_test.sh SETUP.exe WINE_RUN WORK_DIR
set -euo pipefail
setup=$(readlink -f "$1") wine=$(readlink -f "$2") work=$3
rm -rf "$work"
mkdir -p "$work/home"
work=$(cd "$work" && pwd)
export HOME=$work/home NORVEN_WINEPREFIX=$work/prefix
trap 'WINEPREFIX="$NORVEN_WINEPREFIX" wineserver -k 2>/dev/null || true' EXIT
fail() { echo "FAILED: $*"; exit 1; }
# Waits for every program of the prefix (the uninstaller goes on from a copy of itself).
settle() { WINEPREFIX="$NORVEN_WINEPREFIX" wineserver -w; }

"$wine" "$setup" /S
settle
unix() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
appdata=$("$wine" cmd /c echo %LOCALAPPDATA% | tr -d '\r')
roaming=$("$wine" cmd /c echo %APPDATA% | tr -d '\r')
folder=$(unix "$appdata\\Programs\\NorvenTool")
menu=$(unix "$roaming\\Microsoft\\Windows\\Start Menu\\Programs\\ノルヴェンツール")
for file in norven.exe norven-check.exe Qt6Widgets.dll libstdc++-6.dll qt.conf \
            plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll \
            translations/qtbase_ja.qm help/manual.html 最新版のダウンロード.html uninstall.exe; do
  [[ -f "$folder/$file" ]] || fail "not installed: $file"
done
[[ -f "$menu/ノルヴェンツール.lnk" ]] || fail "no Start-menu entry"
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\NorvenTool' \
  /v UninstallString | grep -q 'uninstall.exe' || fail "not registered for uninstalling"
(cd "$folder" && "$wine" norven-check.exe --help) | grep -q norven-check || fail "norven-check.exe does not run"
echo "installed: $(find "$folder" -type f | wc -l) files in $folder"

printf 'tolerant=on\r\n' >"$folder/data/settings.dat"
"$wine" "$folder/uninstall.exe" /S
settle
[[ -f "$folder/data/settings.dat" ]] || fail "the user's settings file went with the uninstall"
left=$(cd "$folder" && find . -type f ! -path ./data/settings.dat)
[[ -z "$left" ]] || fail "left after uninstalling: $left"
[[ ! -e "$menu" ]] || fail "the Start-menu entry stays"
if "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\NorvenTool' \
  >/dev/null 2>&1; then
  fail "the uninstaller's registration stays"
fi
echo "uninstalled: only data/settings.dat is left"
