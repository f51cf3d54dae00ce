#!/bin/sh
# Compares the values our engine computes for the seed workbook with those LibreOffice computes for the saved file.
# Usage: compare_libreoffice.sh BUILD_DIR [WORKBOOK.xlsx [OUR_VALUES_FOLDER]]
# Without a values folder, our values are those of the seed workbook as the generator computes them.
# Needs soffice (LibreOffice 7.2 or later, for the all-sheets CSV export) and python3; CI does not run it.
set -eu
build=${1:?build folder}
book=${2:-$(dirname "$0")/../../templates/SmallBusinessPlan/default.xlsx}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ $# -ge 3 ]; then
    cp -r "$3" "$work/ours"
else
    "$build/tools/seedbook/seedbook" "$work/seed.xlsx" --values "$work/ours"
fi
cp "$book" "$work/theirs.xlsx"
# Field options: comma, double quote, UTF-8, from line 1, no format columns, en-US, quoted text, detect
# special numbers, raw values (not as shown), keep formulas' results, and every sheet to its own file (-1).
(cd "$work" && soffice --headless --calc \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,false,false,false,-1' theirs.xlsx >/dev/null)

python3 - "$work" <<'PY'
import csv, glob, os, sys
work = sys.argv[1]
ours = sorted(glob.glob(os.path.join(work, "ours", "*.csv")), key=lambda p: int(os.path.basename(p)[:-4]))
theirs = sorted(glob.glob(os.path.join(work, "theirs-*.csv")))
if len(ours) != len(theirs):
    sys.exit("sheet counts differ: %d here, %d in LibreOffice" % (len(ours), len(theirs)))

def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))

def same(a, b):
    if a == b:
        return True
    try:
        x, y = float(a), float(b)
    except ValueError:
        return a.upper() == b.upper()
    # Iteration stops once a step changes less than 0.001, so settled circular cells may differ a little.
    return abs(x - y) <= max(0.01, 1e-9 * max(abs(x), abs(y)))

bad = 0
for mine, other in zip(ours, theirs):
    a, b = rows(mine), rows(other)
    for r in range(max(len(a), len(b))):
        ra = a[r] if r < len(a) else []
        rb = b[r] if r < len(b) else []
        for c in range(max(len(ra), len(rb))):
            va = ra[c] if c < len(ra) else ""
            vb = rb[c] if c < len(rb) else ""
            if not same(va, vb):
                bad += 1
                print("%s R%dC%d: ours %r, LibreOffice %r" % (os.path.basename(other), r + 1, c + 1, va, vb))
print("differences:", bad)
sys.exit(1 if bad else 0)
PY
