#!/usr/bin/env bash
# Lays out a demonstration installation in demo/ (BIN, DAT, LOG, schema), fills its databases
# with a store chain and starts DPX703 through the stand-in for the suite's menu program, signed
# in as the demo user. Arguments are passed on to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    echo "demo.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty); run it as 'xvfb-run -a scripts/demo.sh', or with QT_QPA_PLATFORM=offscreen to start without a screen" >&2
    exit 1
fi

"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" DPX703 IDMENU dpx-demo-data
# 列印 has a printer to go to: a CUPS queue that writes PDF files into ~/PDF.
eval "$("$top/scripts/pdf-print-queue.sh")"
build=${DPX_BUILD_DIR:-$top/build}
demo=${DPX_DEMO_DIR:-$top/demo}

mkdir -p "$demo/BIN" "$demo/DAT" "$demo/LOG" "$demo/schema"
cp -f "$build/DPX703" "$build/tools/IDMENU" "$build/tools/dpx-demo-data" "$demo/BIN/"
cp -f "$top/src/db/schema/"*.sql "$demo/schema/"

# Configuration files are Big5 text with CR LF line ends, as the suite writes them.
write_cp950() {
    sed 's/$/\r/' | iconv -f UTF-8 -t CP950 >"$1"
}
write_cp950 "$demo/DAT/IDPARAM.INI" <<INI
[PARAM]
CustName=好鮮生活超市
Calendar=YYYY/MM/DD
DateSep=/
IDMSG=IDMSG.MDB
INI
write_cp950 "$demo/DAT/IDMENU.INI" <<INI
[MENU]
APID=DPX
MenuConnStr=Provider=SQLite;Data Source=$demo/DAT/IDMENU.DB
MainConnStr=Provider=SQLite;Data Source=$demo/DAT/DPXDEMO.DB
INI

# The orders are laid around today: build the databases afresh once a day.
main_db="$demo/DAT/DPXDEMO.DB"
if [ ! -f "$main_db" ] || [ "$(date -r "$main_db" +%F)" != "$(date +%F)" ]; then
    "$demo/BIN/dpx-demo-data" --fresh --sqlite "$main_db" --menu "$demo/DAT/IDMENU.DB" \
        --catalogue "$demo/BIN/IDMSG.MDB" --logo "$demo/DAT/LOGO.PNG" \
        --stores "${DPX_DEMO_STORES:-8}" --materials "${DPX_DEMO_MATERIALS:-120}" --days "${DPX_DEMO_DAYS:-14}"
fi

# The demo keeps its own per-user settings store, so that its hand-over and remembered options
# stay apart from a real installation's, and writes its delivery file into a folder of its own.
export DPX_SETTINGS_DIR=${DPX_SETTINGS_DIR:-$demo/SETTINGS}
send_dir="$demo/FTPDIR/Update"
mkdir -p "$send_dir"
if ! grep -qs '^txtSendFileDir=' "$DPX_SETTINGS_DIR/DPX.ini"; then
    (umask 077 && mkdir -p "$DPX_SETTINGS_DIR" &&
        printf '[DPX703]\r\ntxtSendFileDir=%s\r\n' "$send_dir" | iconv -f UTF-8 -t CP950 >>"$DPX_SETTINGS_DIR/DPX.ini")
fi

echo "demo.sh: starting DPX703 from $demo/BIN as user 'demo'"
exec "$demo/BIN/IDMENU" --user demo --password demo -- "$@"
