#!/bin/sh
# Checks the topics the print engine lays out from HTML with the programs that read its files: the fixture topics
# and the sample plan's topics as PDF (pdftotext, pdfimages) and the fixture topics as RTF through LibreOffice.
# Usage: check_topic_files.sh BUILD_DIR. Needs poppler-utils and LibreOffice; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

WXN8_PRINT_SAMPLES="$work" QT_QPA_PLATFORM=offscreen "$build/WXN8_Publish/tests/WXN8_Publish_tests" \
    --gtest_filter='TopicsEndToEnd.*' >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Each phrase must come after the one before it in the text on standard input.
in_order() {
    text=$(tr '\n' ' ' | tr -s ' ')
    for phrase in "$@"; do
        case "$text" in
        *"$phrase"*) text=${text#*"$phrase"} ;;
        *) return 1 ;;
        esac
    done
}

# The fixture topics as PDF: lists with their labels, tables, pictures and word-processor text, in order.
pdftotext -layout "$work/topics.pdf" - | in_order "Milestones" "1." "Sign the lease" "a." "Order the ovens" "3." \
    "Open the doors" "IV." "Fresh bread" "V." "supermarket’s" "Quality" "© € 1 < 2." "Competition" "Factor" \
    "Baked on the premises every morning" "Weekdays" "Review the comparison" "Products" "Sales by product line" \
    "floor plan above" "End of products." "Market analysis" "Households within a mile" "Offices on the quay" \
    "Target customers" "Commuters" || fail "topics.pdf does not hold the topics' text in order"
pdftotext "$work/topics.pdf" - | grep -q "Not printed" && fail "text after the HTML's end was printed"
# The four raster pictures at their own size in pixels (the metafile is drawn as lines and fills).
sizes=$(pdfimages -list "$work/topics.pdf" | awk 'NR > 2 { print $4 "x" $5 }' | tr '\n' ' ')
[ "$sizes" = "120x60 80x60 40x40 30x30 " ] || fail "topics.pdf pictures are $sizes"

# The sample plan's topics, each under its title.
pdftotext -layout "$work/sample.pdf" - | in_order "Objectives" "Mission" "Keys to Success" ||
    fail "sample.pdf does not hold the sample's topics in order"

# The same topics as RTF, read by LibreOffice: text and the pictures made from their own bytes.
soffice --headless --convert-to pdf --outdir "$work/lo" "$work/topics.rtf" >/dev/null 2>&1 ||
    fail "LibreOffice could not convert topics.rtf"
pdftotext -layout "$work/lo/topics.pdf" - | in_order "Milestones" "Competition" "Products" "Market analysis" ||
    fail "topics.rtf lost text"
count=$(pdfimages -list "$work/lo/topics.pdf" | awk 'NR > 2' | wc -l)
[ "$count" -ge 4 ] || fail "topics.rtf shows $count raster pictures, not 4"
echo "topic files: all checks passed"
