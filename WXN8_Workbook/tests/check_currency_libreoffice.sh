#!/bin/sh
# Checks that the rewritten currency formats show in LibreOffice as our formatter shows them.
# Usage: check_currency_libreoffice.sh BUILD_DIR. Needs soffice and python3; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

WXN8_LIBREOFFICE_CHECK_DIR="$work" QT_QPA_PLATFORM=offscreen \
    "$build/WXN8_Workbook/tests/WXN8_Workbook_tests" --gtest_also_run_disabled_tests \
    --gtest_filter='CustomCurrency.DISABLED_WritesRewrittenFormatsForLibreOffice' >/dev/null
# Comma, double quote, UTF-8, from line 1, en-US, quoted text, cells as shown.
(cd "$work" && soffice --headless --calc \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true' currency.xlsx >/dev/null)
python3 - "$work/currency.csv" <<'PY'
import csv, sys
bad = 0
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for format, shown, ours in csv.reader(f):
        if shown != ours:
            bad += 1
            print("%s: LibreOffice %r, ours %r" % (format, shown, ours))
sys.exit(1 if bad else 0)
PY
echo "currency formats agree"
