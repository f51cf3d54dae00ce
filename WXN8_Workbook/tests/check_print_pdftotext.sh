#!/bin/sh
# Checks that the sales table fitted to one page prints one PDF page with the table's title and today's date.
# The date is the en-US short form the offscreen test run prints.
# Usage: check_print_pdftotext.sh BUILD_DIR. Needs pdftotext and pdfinfo (poppler-utils); CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

WXN8_PRINT_CHECK_DIR="$work" QT_QPA_PLATFORM=offscreen \
    "$build/WXN8_Workbook/tests/WXN8_Workbook_tests" \
    --gtest_filter='FitToPage.TheSalesTablePrintsOnOnePdfPage' >/dev/null
pages=$(pdfinfo "$work/sales.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || { echo "sales table printed on $pages pages"; exit 1; }
text=$(pdftotext -layout "$work/sales.pdf" -)
for want in "Corner Bakery:" "Sales Forecast Table" "$(date +%-m/%-d/%y)"; do
    case "$text" in
    *"$want"*) ;;
    *) echo "the printed page lacks \"$want\""; printf '%s\n' "$text"; exit 1 ;;
    esac
done
echo "fit to page prints one page with the title and the date"
