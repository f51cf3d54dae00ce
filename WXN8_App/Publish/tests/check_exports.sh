#!/bin/sh
# Reads the exports of the sample plan with the programs that read such files: the publish XML and the golden file
# with xmllint, the whole-plan and single-item HTML pages with xmllint's HTML parser, the workbook file with
# gnumeric (its Start-up values must equal the ones the test read from the file), and a picture of the whole-plan
# page drawn by headless Chromium. Usage: check_exports.sh BUILD_DIR. Needs libxml2-utils, gnumeric, chromium.
set -eu
build=$(cd "${1:?build folder}" && pwd)
source=$(cd "$(dirname "$0")/../../.." && pwd)
out="$build/WXN8_App/Publish/tests/exports"
rm -rf "$out"
QT_QPA_PLATFORM=offscreen "$build/WXN8_App/Publish/tests/WXN8_App_Publish_tests" \
    --gtest_filter='SamplePlanExport.*' >/dev/null 2>&1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

xmllint --noout "$out/plan.xml" || fail "the publish XML file is not well formed"
xmllint --noout "$source/WXN8_App/Publish/tests/fixtures/sample-plan.publish.xml" || fail "the golden file"
for page in "$out/plan/plan.htm" "$out"/items/*/item.htm; do
    xmllint --html --noout "$page" 2>"$out/lint.txt" || true
    [ ! -s "$out/lint.txt" ] || { cat "$out/lint.txt" >&2; fail "$page does not read as HTML"; }
done
ls "$out"/plan/*.jpg >/dev/null || fail "no pictures beside the page"

ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'sheet=Start-up format=raw separator=,' \
    "$out/plan.xlsx" "$out/startup.csv" >/dev/null 2>&1 || fail "gnumeric does not read the workbook file"
python3 - "$out/startup.csv" "$out/plan-startup-values.tsv" <<'PY' || fail "gnumeric reads other values"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
bad = 0
for line in open(sys.argv[2], encoding="utf-8"):
    row, col, value = line.rstrip("\n").split("\t")
    got = rows[int(row) - 1][int(col) - 1] if int(row) <= len(rows) and int(col) <= len(rows[int(row) - 1]) else ""
    try:
        same = abs(float(got) - float(value)) <= 1e-9 * max(1.0, abs(float(value)))
    except ValueError:
        same = False
    if not same:
        print(f"R{row}C{col}: gnumeric {got!r}, ours {value!r}", file=sys.stderr)
        bad += 1
sys.exit(1 if bad else 0)
PY

chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,1400 \
    --screenshot="$out/plan-html.png" "file://$out/plan/plan.htm" >/dev/null 2>&1 || fail "chromium"
[ -s "$out/plan-html.png" ] || fail "no picture of the page"
echo "exports read back: publish XML, HTML pages, workbook; picture in $out/plan-html.png"
