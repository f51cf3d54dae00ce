#!/bin/sh
# Writes fixtures/libreoffice-check.txt as .xlsx with sheettool, has LibreOffice convert it to CSV (every sheet)
# and PDF, and compares LibreOffice's values with ours. Needs libreoffice-calc-nogui; not part of the test suite.
#   platform/sheet/io/tests/check-with-libreoffice.sh BUILD_DIR
set -e
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/platform/sheet/tests/tools/sheettool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" "$here/fixtures/libreoffice-check.txt" recalc write "$work/check.xlsx" > "$work/ours.txt"
profile="-env:UserInstallation=file://$work/profile"
# LibreOffice recalculates on load, so the CSV shows its own results, not the values we cached.
mkdir -p "$work/profile/user"
cat > "$work/profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
XCU
soffice $profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1' \
    --outdir "$work" "$work/check.xlsx" >/dev/null 2>&1
soffice $profile --headless --convert-to pdf --outdir "$work" "$work/check.xlsx" >/dev/null 2>&1
test -s "$work/check.pdf" || { echo "no PDF"; exit 1; }
python3 - "$work" <<'PY'
import csv, glob, os, sys
work = sys.argv[1]
ours = {}
for line in open(os.path.join(work, "ours.txt"), encoding="utf-8"):
    parts = line.rstrip("\n").split("\t")
    if len(parts) >= 2 and "!" in parts[0] and parts[0] != "name":
        ours[parts[0]] = parts[-1] if len(parts) >= 4 else parts[1]
def norm(v):
    try:
        return repr(round(float(v), 9))
    except ValueError:
        return v.upper() if v.upper() in ("TRUE", "FALSE") else v
bad = 0
theirs = {}
for path in glob.glob(os.path.join(work, "check-*.csv")):
    sheet = os.path.basename(path)[len("check-"):-4]
    for r, row in enumerate(csv.reader(open(path, encoding="utf-8")), 1):
        for c, v in enumerate(row, 1):
            if v != "":
                col = ""
                n = c
                while n:
                    n, rem = divmod(n - 1, 26)
                    col = chr(65 + rem) + col
                quoted = sheet if sheet.replace("_", "").isalnum() else "'" + sheet + "'"
                theirs[f"{quoted}!{col}{r}"] = v
for ref in sorted(set(ours) | set(theirs)):
    a, b = norm(ours.get(ref, "")), norm(theirs.get(ref, ""))
    try:
        # Circular cells converge to within the book's iteration change (0.001), not to the same digits.
        if a != b and abs(float(a) - float(b)) <= 0.001:
            print(f"within iteration change {ref}: ours {ours.get(ref)} LibreOffice {theirs.get(ref)}")
            continue
    except ValueError:
        pass
    if a != b:
        bad += 1
        print(f"differs {ref}: ours {ours.get(ref)!r} LibreOffice {theirs.get(ref)!r}")
print(f"{len(theirs)} cells compared, {bad} differ; PDF {os.path.getsize(os.path.join(work, 'check.pdf'))} bytes")
sys.exit(1 if bad else 0)
PY
