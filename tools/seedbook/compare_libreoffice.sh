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
# A profile of its own that recalculates every workbook on load: the CSV then holds LibreOffice's own results, not
# the values our engine cached in the file.
mkdir -p "$work/profile/user"
cat > "$work/profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
XCU
# Field options: comma, double quote, UTF-8, from line 1, no format columns, en-US, quoted text, detect
# special numbers, raw values (not as shown), keep formulas' results, and every sheet to its own file (-1).
(cd "$work" && soffice "-env:UserInstallation=file://$work/profile" --headless --calc \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,false,false,false,-1' theirs.xlsx >/dev/null)

python3 - "$work" <<'PY'
import csv, glob, os, re, sys, zipfile
work = sys.argv[1]
ours = sorted(glob.glob(os.path.join(work, "ours", "*.csv")), key=lambda p: int(os.path.basename(p)[:-4]))
# LibreOffice names each sheet's file after the sheet: put them in the workbook's sheet order.
with zipfile.ZipFile(os.path.join(work, "theirs.xlsx")) as book:
    names = re.findall(r'<sheet [^>]*name="([^"]*)"', book.read("xl/workbook.xml").decode("utf-8"))
names = [n.replace("&amp;", "&").replace("&apos;", "'").replace("&quot;", '"') for n in names]
theirs = [os.path.join(work, "theirs-%s.csv" % n) for n in names]
missing = [t for t in theirs if not os.path.exists(t)]
if len(ours) != len(theirs) or missing:
    sys.exit("sheet counts differ: %d here, %d in LibreOffice %s" % (len(ours), len(theirs), missing))

def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))

def serial(text):
    # LibreOffice writes dates as shown: month/day/year back to the day count our engine holds.
    import datetime
    m = re.fullmatch(r"(\d\d)/(\d\d)/(\d{4})", text)
    if not m:
        # and percentages as shown to the fraction.
        p = re.fullmatch(r"(-?[0-9.]+(?:E-?\d+)?)%", text)
        return repr(float(p.group(1)) / 100) if p else text
    day = datetime.date(int(m.group(3)), int(m.group(1)), int(m.group(2)))
    return str((day - datetime.date(1899, 12, 30)).days)

def same(a, b):
    a, b = a.replace("\r\n", "\n"), serial(b.replace("\r\n", "\n"))
    if a == b:
        return True
    try:
        x, y = float(a), float(b)
    except ValueError:
        return a.upper() == b.upper()
    # Workbooks of earlier models settle their circular interest by iteration, which stops once a step changes
    # less than 0.001: such cells may differ a little.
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
