#!/usr/bin/env bash
# Takes the README's picture of the save-conflict dialog: the dialog on sample lines (tools/
# ConflictDialogSample.cpp), shown as when the lines changed again while it was open, under a
# virtual 1280x1024 screen with a window manager. Needs Xvfb, openbox, xdotool, xwd, xwininfo,
# xprop and netpbm.
# DPX_CONFLICT_SAMPLE names an already built dpx-conflict-sample; otherwise it is built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/conflict-dialog.png}

missing=()
for pkg in xvfb openbox xdotool x11-apps x11-utils netpbm; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y "${missing[@]}"
fi

sample=${DPX_CONFLICT_SAMPLE:-}
if [ -z "$sample" ]; then
    "$top/scripts/build.sh" dpx-conflict-sample
    sample=${DPX_BUILD_DIR:-$top/build}/tools/dpx-conflict-sample
fi

display=:$((90 + RANDOM % 9))
pids=()
cleanup() {
    # The sample first, then the window manager and the screen.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$display
sleep 2
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
QT_QPA_PLATFORM=xcb "$sample" >/dev/null 2>&1 & pids+=($!)

window=
for _ in $(seq 1 60); do
    window=$(xdotool search --onlyvisible --class dpx-conflict-sample 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 1
done
[ -n "$window" ] || { echo "screenshot-conflicts.sh: the dialog did not open" >&2; exit 1; }
sleep 2
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 1
# The dialog with the window manager's title bar and borders, cut from the whole screen.
info=$(xwininfo -id "$window")
field() { sed -n "s/.*$1: *//p" <<<"$info"; }
X=$(field "Absolute upper-left X"); Y=$(field "Absolute upper-left Y")
WIDTH=$(field Width); HEIGHT=$(field Height)
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
read -r left right top bottom <<<"${extents:-0 0 0 0}"
mkdir -p "$(dirname "$out")"
xwd -root -silent | xwdtopnm 2>/dev/null |
    pnmcut -left $((X - left)) -top $((Y - top)) -width $((WIDTH + left + right)) -height $((HEIGHT + top + bottom)) |
    pnmtopng -compression 9 >"$out"
echo "screenshot-conflicts.sh: wrote $out"
