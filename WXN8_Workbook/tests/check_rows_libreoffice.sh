#!/bin/sh
# Checks that after rows were inserted and deleted under every insert rule, LibreOffice (and gnumeric, when
# installed) compute the same values as our engine for the saved workbook. Usage: check_rows_libreoffice.sh BUILD_DIR
# Needs soffice and python3 (ssconvert optional); CI does not run it.
set -eu
build=${1:?build folder}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

WXN8_ROWS_CHECK_DIR="$work" QT_QPA_PLATFORM=offscreen \
    "$build/WXN8_Workbook/tests/WXN8_Workbook_tests" --gtest_also_run_disabled_tests \
    --gtest_filter='RowRulesForOtherPrograms.DISABLED_WritesTheEditedWorkbook' >/dev/null
"$here/../../tools/seedbook/compare_libreoffice.sh" "$build" "$work/saved.xlsx" "$work/values"

if command -v ssconvert >/dev/null 2>&1; then
    # gnumeric recalculates every formula and writes each sheet to its own file.
    ssconvert --recalc -S -O "format=raw" "$work/saved.xlsx" "$work/gnumeric-%n.txt" 2>/dev/null
    python3 - "$work" <<'PY'
import csv, glob, os, sys
work = sys.argv[1]
bad = 0
for mine in sorted(glob.glob(os.path.join(work, "values", "*.csv"))):
    index = int(os.path.basename(mine)[:-4]) - 1
    other = os.path.join(work, "gnumeric-%d.txt" % index)
    a = list(csv.reader(open(mine, newline="", encoding="utf-8")))
    b = list(csv.reader(open(other, newline="", encoding="utf-8"))) if os.path.exists(other) else []
    for r in range(max(len(a), len(b))):
        ra = a[r] if r < len(a) else []
        rb = b[r] if r < len(b) else []
        for c in range(max(len(ra), len(rb))):
            va = ra[c] if c < len(ra) else ""
            vb = rb[c] if c < len(rb) else ""
            try:
                same = abs(float(va) - float(vb)) <= max(0.01, 1e-9 * abs(float(vb)))
            except ValueError:
                same = va.upper() == vb.upper()
            if not same:
                bad += 1
                print("sheet %d R%dC%d: ours %r, gnumeric %r" % (index + 1, r + 1, c + 1, va, vb))
print("differences with gnumeric:", bad)
sys.exit(1 if bad else 0)
PY
fi
