#!/usr/bin/env bash
# Makes sure the CUPS scheduler runs and has the PDF queue the spooler tests and the demo print
# to, and prints the environment that names it (eval its output). The queue is never made the
# default printer: documents stay laid out on the paper they were laid out on without one.
# Prints nothing (and the spooler tests skip) where CUPS cannot be started.
set -uo pipefail
queue=${DPX_PDF_QUEUE:-DPX-PDF}
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
command -v lpadmin >/dev/null 2>&1 && [ -f "$ppd" ] || exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
# lpstat -r exits 0 whether the scheduler runs or not: its answer is read.
running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }
if ! running; then
    "${as_root[@]}" cupsd >/dev/null 2>&1 || exit 0
    for _ in $(seq 1 50); do running && break; sleep 0.2; done
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
    "${as_root[@]}" lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" >/dev/null 2>&1 || exit 0
fi
# cups-pdf writes a job into the PDF folder of the home of the user who printed it.
echo "export DPX_PDF_QUEUE=$queue"
echo "export DPX_PDF_QUEUE_DIR=$HOME/PDF"
