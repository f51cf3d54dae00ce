#!/bin/sh
# Checks that a workbook the workbook master saved, after loading a plan's table data, opens in LibreOffice with
# the values our engine computed. Usage: check_libreoffice.sh BUILD_DIR
# Needs soffice and python3; CI does not run it.
set -eu
build=${1:?build folder}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

WXN8_LIBREOFFICE_CHECK_DIR="$work" QT_QPA_PLATFORM=offscreen \
    "$build/WXN8_Workbook/tests/WXN8_Workbook_tests" --gtest_also_run_disabled_tests \
    --gtest_filter='TableDataRoundTrip.DISABLED_WritesALoadedWorkbookForLibreOffice' >/dev/null
"$here/../../tools/seedbook/compare_libreoffice.sh" "$build" "$work/saved.xlsx" "$work/values"
