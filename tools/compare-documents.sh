#!/usr/bin/env bash
# Compares the documents of two builds of the program on the same demo data: both summaries and
# every kind of note, written by batch mode as PDF files. For each document the page counts must
# match, the text of every page (pdftotext -layout) must be the same, and every page rendered
# (pdftoppm, grey) must be the same or differ only in antialiasing: no pixel darker or lighter by
# more than a third of the scale. Prints one line per document; exit status 1 when any differs.
#
#   tools/compare-documents.sh OLD_BIN NEW_BIN [DPX703 batch options; default: --date two days ago]
#
# OLD_BIN and NEW_BIN are folders holding DPX703, IDMENU and dpx-demo-data (NEW_BIN's generator
# makes the data). DPX_COMPARE_STORES / _MATERIALS / _DAYS size the data (8 / 120 / 14);
# DPX_COMPARE_DPI sets the rendering (72); DPX_COMPARE_KEEP=1 keeps the files and says where.
set -euo pipefail
old_bin=$(cd "$1" && pwd)
new_bin=$(cd "$2" && pwd)
shift 2
# The demo's deliveries end the day before today; two days ago has notes, returns included.
[ $# -gt 0 ] || set -- --date "$(date -d '2 days ago' +%Y/%m/%d)"
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dpx-compare-XXXXXX")
if [ "${DPX_COMPARE_KEEP:-}" = 1 ]; then
    echo "compare-documents: files in $work"
else
    trap 'rm -rf "$work"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
dpi=${DPX_COMPARE_DPI:-72}

write_cp950() {
    sed 's/$/\r/' | iconv -f UTF-8 -t CP950 >"$1"
}

# One data set, copied into an installation for each build.
"$new_bin/dpx-demo-data" --fresh --sqlite "$work/DPXDEMO.DB" --menu "$work/IDMENU.DB" \
    --catalogue "$work/IDMSG.MDB" --logo "$work/LOGO.PNG" --stores "${DPX_COMPARE_STORES:-8}" \
    --materials "${DPX_COMPARE_MATERIALS:-120}" --days "${DPX_COMPARE_DAYS:-14}" >/dev/null
for side in old new; do
    root=$work/$side
    bin=$old_bin
    [ "$side" = new ] && bin=$new_bin
    mkdir -p "$root/BIN" "$root/DAT" "$root/LOG" "$root/SETTINGS" "$root/out"
    cp "$bin/DPX703" "$bin/IDMENU" "$root/BIN/"
    cp "$work/IDMSG.MDB" "$root/BIN/"
    cp "$work/DPXDEMO.DB" "$work/IDMENU.DB" "$work/LOGO.PNG" "$root/DAT/"
    write_cp950 "$root/DAT/IDPARAM.INI" <<INI
[PARAM]
CustName=好鮮生活超市
Calendar=YYYY/MM/DD
DateSep=/
IDMSG=IDMSG.MDB
INI
    write_cp950 "$root/DAT/IDMENU.INI" <<INI
[MENU]
APID=DPX
MenuConnStr=Provider=SQLite;Data Source=$root/DAT/IDMENU.DB
MainConnStr=Provider=SQLite;Data Source=$root/DAT/DPXDEMO.DB
INI
done

documents="summary category a4 letter m1 hqm return"
run() { # side document
    local root=$work/$1 what=$2
    shift 2
    local command=(notes "$what")
    case $what in summary | category) command=("$what") ;; esac
    DPX_SETTINGS_DIR=$root/SETTINGS "$root/BIN/IDMENU" --user demo --password demo --batch \
        "${command[@]}" --stores all --pdf "$root/out/$what.pdf" "$@" 2>"$root/out/$what.err" || true
}
for what in $documents; do
    run old "$what" "$@"
    run new "$what" "$@"
done

status=0
for what in $documents; do
    a=$work/old/out/$what.pdf
    b=$work/new/out/$what.pdf
    if [ ! -f "$a" ] && [ ! -f "$b" ]; then
        echo "$what: no document from either build ($(tr '\n' ' ' <"$work/new/out/$what.err"))"
        continue
    fi
    if [ ! -f "$a" ] || [ ! -f "$b" ]; then
        echo "$what: DIFFERENT: only one build wrote it"
        status=1
        continue
    fi
    pages_a=$(pdfinfo "$a" | awk '/^Pages:/ {print $2}')
    pages_b=$(pdfinfo "$b" | awk '/^Pages:/ {print $2}')
    if [ "$pages_a" != "$pages_b" ]; then
        echo "$what: DIFFERENT: $pages_a pages against $pages_b"
        status=1
        continue
    fi
    # The summaries print the time they were made: that line is left out of the text compared.
    pdftotext -layout "$a" - | grep -v '列印時間' >"$work/$what.old.txt"
    pdftotext -layout "$b" - | grep -v '列印時間' >"$work/$what.new.txt"
    chars=$(wc -m <"$work/$what.new.txt")
    if ! cmp -s "$work/$what.old.txt" "$work/$what.new.txt"; then
        echo "$what: DIFFERENT text:"
        diff "$work/$what.old.txt" "$work/$what.new.txt" | head -20
        status=1
        continue
    fi
    mkdir -p "$work/img/$what"
    pdftoppm -r "$dpi" -gray "$a" "$work/img/$what/old"
    pdftoppm -r "$dpi" -gray "$b" "$work/img/$what/new"
    if ! verdict=$(python3 "$top/tools/compare-pages.py" "$work/img/$what" "$what"); then
        status=1
    fi
    echo "$what: $pages_b pages, text the same ($chars characters); $verdict"
done
exit $status
