#!/bin/sh
# Prints the cash pilot on the seed workbook to PDF through its test and reads the pages back with poppler: the
# table's job is titled "Cash Pilot" and holds the pilot's balances. Usage: check_cash_pilot_print.sh BUILD_DIR
# Needs pdftotext and pdfinfo; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
QT_QPA_PLATFORM=offscreen "$build/WXN8_Workbook/tests/tools/WXN8_Workbook_tools_tests" \
    --gtest_filter='CashPilot.PrintsTheChartAndTheTableOrSaysThereIsNoPrinter' >/dev/null
pdfinfo cash-pilot-print/job1.pdf | grep -q '^Pages: *1$' || { echo "the chart is not one page"; exit 1; }
pdfinfo cash-pilot-print/job2.pdf | grep -q '^Title: *Cash Pilot$' || { echo "the table's job is not titled"; exit 1; }
text=$(pdftotext -layout cash-pilot-print/job2.pdf -)
for expected in 'Cash Pilot' 'Cash balance' 'Accounts receivable' '\$13,350' 'Accounts payable'; do
    echo "$text" | grep -q "$expected" || { echo "missing from the table's page: $expected"; echo "$text"; exit 1; }
done
echo "cash pilot print: chart and table as expected"
