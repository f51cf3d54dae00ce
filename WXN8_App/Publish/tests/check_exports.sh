#!/bin/sh
# Reads the exports of the sample plan with the programs that read such files: the publish XML and the golden file
# with xmllint, the whole-plan and single-item HTML pages with xmllint's HTML parser, the workbook file with
# gnumeric (its Start-up values must equal the ones the test read from the file), and a picture of the whole-plan
# page drawn by headless Chromium; the workbook file and the program's rich-text export printed by LibreOffice
# (no number shown as "###", no helper column printed, contents lines on one line each with the page their
# heading's footer shows). Usage: check_exports.sh BUILD_DIR. Needs libxml2-utils, gnumeric, chromium,
# libreoffice and poppler-utils; run the RunningProgram.ExportCommand tests first for the rich-text file.
set -eu
build=$(cd "${1:?build folder}" && pwd)
source=$(cd "$(dirname "$0")/../../.." && pwd)
out="$build/WXN8_App/Publish/tests/exports"
rm -rf "$out"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# As ./test runs it: the browser engine without a GPU, and without its sandbox where it runs as root.
sandbox=""
if [ "$(id -u)" -eq 0 ]; then
    sandbox="--no-sandbox"
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu $sandbox}"
QT_QPA_PLATFORM=offscreen "$build/WXN8_App/Publish/tests/WXN8_App_Publish_tests" \
    --gtest_filter='SamplePlanExport.*' >/dev/null 2>&1 || fail "the export tests"

xmllint --noout "$out/plan.xml" || fail "the publish XML file is not well formed"
xmllint --noout "$source/WXN8_App/Publish/tests/fixtures/sample-plan.publish.xml" || fail "the golden file"
for page in "$out/plan/plan.htm" "$out"/items/*/item.htm; do
    xmllint --html --noout "$page" 2>"$out/lint.txt" || true
    [ ! -s "$out/lint.txt" ] || { cat "$out/lint.txt" >&2; fail "$page does not read as HTML"; }
done
ls "$out"/plan/plan_files/*.jpg >/dev/null || fail "no pictures in the folder beside the page"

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

chromium --headless $sandbox --disable-gpu --hide-scrollbars --window-size=1000,1400 \
    --screenshot="$out/plan-html.png" "file://$out/plan/plan.htm" >/dev/null 2>&1 || fail "chromium"
[ -s "$out/plan-html.png" ] || fail "no picture of the page"
profile="-env:UserInstallation=file://$out/profile"
soffice $profile --headless --convert-to pdf --outdir "$out" "$out/plan.xlsx" >/dev/null 2>&1 || fail "libreoffice"
pdftotext -layout "$out/plan.pdf" "$out/plan-xlsx.txt"
! grep -q '###' "$out/plan-xlsx.txt" || fail "LibreOffice prints a number of the workbook as ###"
! grep -q 'insertgroup_\|Unit Sales  ' "$out/plan-xlsx.txt" || fail "a helper column of the workbook is printed"

rtf="$build/WXN8_App/Publish/tests/wizard-plan.rtf"
if [ -s "$rtf" ]; then
    cp "$rtf" "$out/wizard-plan.rtf"
    soffice $profile --headless --convert-to pdf --outdir "$out" "$out/wizard-plan.rtf" >/dev/null 2>&1 || fail "rtf"
    pdftotext -layout "$out/wizard-plan.pdf" "$out/wizard-plan.txt"
    python3 - "$out/wizard-plan.txt" <<'PY' || fail "the rich-text contents do not match the pages"
import re, sys
pages = open(sys.argv[1], encoding="utf-8").read().split("\f")
contents = {}
for page in pages:
    if "Table of Contents" not in page:
        continue
    for line in page.splitlines():
        if re.fullmatch(r"\s*\.+\s*", line):
            sys.exit(print("a leader ran onto a line of its own") or 1)
        m = re.match(r"\s*(\d+\.\d+)\s+(.*?)[ .]+(\d+)\s*$", line)
        if m:
            contents[m.group(2).strip()] = int(m.group(3))
bad = 0
for page in pages:
    footer = re.findall(r"Page (\d+)\s*$", page.rstrip())
    for line in page.splitlines():
        m = re.match(r"\s*(\d+\.\d+) (.+?)\s*$", line)
        if footer and m and m.group(2) in contents and contents[m.group(2)] != int(footer[-1]):
            print(f"{m.group(2)}: contents {contents[m.group(2)]}, footer {footer[-1]}", file=sys.stderr)
            bad += 1
sys.exit(1 if bad or not contents else 0)
PY
fi
echo "exports read back: publish XML, HTML pages, workbook, rich text; picture in $out/plan-html.png"
