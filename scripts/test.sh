#!/usr/bin/env bash
# Builds and runs every test: installs missing packages, builds, starts a PostgreSQL server on a
# loopback port for the database tests (plain and through ODBC), runs CTest, stops the server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${DPX_BUILD_DIR:-$top/build}
eval "$("$top/scripts/pg-test-server.sh")"
trap '"$top/scripts/pg-test-server.sh" stop "$DPX_PG_DIR"' EXIT
export DPX_REQUIRE_PG=1
# The spooler tests print to a PDF queue of CUPS; without one they skip and say why.
eval "$("$top/scripts/pdf-print-queue.sh")"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
