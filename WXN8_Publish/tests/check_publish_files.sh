#!/bin/sh
# Checks what the print engine writes with the programs that read it: the document and the sample's tables as PDF
# (qpdf, pdfinfo, pdftotext) and the same document as RTF through LibreOffice. Usage: check_publish_files.sh BUILD_DIR
# Needs poppler-utils, qpdf and LibreOffice; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

WXN8_PRINT_SAMPLES="$work" QT_QPA_PLATFORM=offscreen "$build/WXN8_Publish/tests/WXN8_Publish_tests" \
    --gtest_filter='EndToEnd.*' >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The document: footers from page 5 on, a landscape second page, a sound file.
qpdf --check "$work/document.pdf" >/dev/null || fail "qpdf rejects document.pdf"
pdfinfo -f 1 -l 3 "$work/document.pdf" | grep -q 'Page    2 size: *792 x 612' || fail "page 2 is not landscape"
pdfinfo -f 1 -l 3 "$work/document.pdf" | grep -q 'Page    3 size: *612 x 792' || fail "page 3 is not portrait"
pdftotext -f 3 -l 3 "$work/document.pdf" - | grep -q 'Page 7' || fail "the third page does not say Page 7"
pdftotext -f 1 -l 1 "$work/document.pdf" - | grep -q 'DRAFT' || fail "no watermark on page 1"

# The sample's tables: contents first with dotted leaders, amounts in aligned columns.
qpdf --check "$work/tables.pdf" >/dev/null || fail "qpdf rejects tables.pdf"
contents=$(pdftotext -layout -f 1 -l 1 "$work/tables.pdf" -)
echo "$contents" | grep -q 'Table of Contents' || fail "the contents are not on the first page"
echo "$contents" | grep -Eq 'Executive Summary( \.){10,} +1$' || fail "no dotted leader to the page number"
echo "$contents" | grep -Eq '^ +Table: Start-up( \.){10,} +1$' || fail "the table's entry is not indented with a leader"
body=$(pdftotext -layout -f 2 -l 2 "$work/tables.pdf" -)
ends=$(echo "$body" | grep -E '^(Legal|Stationery|Rent deposit|Cash required|Total start-up assets) ' |
    awk '{ print length($0) }' | sort -u | wc -l)
[ "$ends" -eq 1 ] || fail "the start-up amounts do not end in one column"

# The same calls as RTF, read by LibreOffice.
soffice --headless --convert-to pdf --outdir "$work/lo" "$work/document.rtf" >/dev/null 2>&1 ||
    fail "LibreOffice could not convert document.rtf"
pages=$(pdfinfo "$work/lo/document.pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" -ge 4 ] || fail "document.rtf gave $pages pages"
pdfinfo -f 1 -l 4 "$work/lo/document.pdf" | grep -q '792 x 612' || fail "the RTF lost its landscape section"
text=$(pdftotext -layout "$work/lo/document.pdf" -)
for expected in "Opening." "Right-aligned note" "Large bold middle" "Landscape page with a wide table" \
    "Raw heading" "Fourth page." "Title"; do
    echo "$text" | grep -q "$expected" || fail "document.rtf lost \"$expected\""
done
echo "$text" | grep -Eq 'Net cash flow +\$30,000 +\$45,000 +\$59,000' || fail "the RTF table's columns did not line up"
echo "publish files: all checks passed"
