#!/bin/sh
# Checks the files the page surface writes with the programs that read them: the PDF with pdfinfo and qpdf, the
# RTF with LibreOffice (converted to PDF, then read with pdftotext). Usage: check_print_files.sh BUILD_DIR
# Needs poppler-utils, qpdf and LibreOffice; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

WXN8_PRINT_SAMPLES="$work" QT_QPA_PLATFORM=offscreen "$build/platform/print/tests/platform_print_tests" \
    --gtest_filter='PdfConverter.WritesEveryPageAtItsSize:RtfFlow.*' >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

qpdf --check "$work/plan.pdf" >/dev/null || fail "qpdf rejects plan.pdf"
pdfinfo -f 1 -l 2 "$work/plan.pdf" | grep -q 'Page    2 size: *792 x 612' || fail "page 2 of plan.pdf is not landscape"
pdftotext "$work/plan.pdf" - | grep -q Landscape || fail "plan.pdf lost its text"

soffice --headless --convert-to pdf --outdir "$work/lo" "$work/flow.rtf" "$work/moved.rtf" "$work/margins.rtf" \
    >/dev/null 2>&1 \
    || fail "LibreOffice could not convert the RTF"
pages=$(pdfinfo "$work/lo/flow.pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" -ge 3 ] || fail "flow.rtf gave $pages pages"
pdfinfo -f "$pages" -l "$pages" "$work/lo/flow.pdf" | grep -q '792 x 612' || fail "the last section is not landscape"
text=$(pdftotext -layout "$work/lo/flow.pdf" -)
for expected in "Opening paragraph" "950 €" "Filler paragraph 79" "Sales forecast" "1,450" "Raw fragment" \
    "Wide appendix page" "Business Plan" "Page 3"; do
    echo "$text" | grep -q "$expected" || fail "flow.rtf lost \"$expected\""
done
echo "$text" | grep -Eq 'Units +1,200 +1,450' || fail "the table's columns did not line up"
order=$(pdftotext "$work/lo/moved.pdf" - | grep -E '^(Cover page|Table of Contents|Body text)$' | tr '\n' '/')
[ "$order" = "Cover page/Table of Contents/Body text/" ] || fail "moved pages came out as $order"
# Header and footer inside the margins (1" top, 0.5" bottom), clear of the outer quarter inch (18 pt).
placed=$(pdftotext -bbox "$work/lo/margins.pdf" - | awk '
    /<word / {
        match($0, /yMin="[0-9.]+"/); top = substr($0, RSTART + 6, RLENGTH - 7) + 0
        match($0, /yMax="[0-9.]+"/); bottom = substr($0, RSTART + 6, RLENGTH - 7) + 0
        word = $0; sub(/.*">/, "", word); sub(/<.*/, "", word)
        if (word == "Business") printf "header %s ", (top >= 18 && bottom <= 72) ? "inside" : "outside"
        if (word == "Page") printf "footer %s ", (top >= 756 && bottom <= 774) ? "inside" : "outside"
    }')
[ "$placed" = "header inside footer inside " ] || fail "margins.rtf places header and footer: $placed"
echo "print files: all checks passed"
