#!/bin/sh
# Loads the sample plan's XML into a word-processor plan document (plantool todoc) and has LibreOffice read it:
# the topics must come out in the order of the plan's outline, and the document must still open as a plan after
# LibreOffice saved it again. Usage: check_sample_plan_document.sh BUILD_DIR. Needs LibreOffice (writer) and
# poppler-utils; CI does not run it.
set -eu
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
sample="$here/../../../templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp"
plantool="$build/WXN8_PlanData/tests/tools/plantool/plantool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$plantool" todoc "$sample" "$work/bakery.docx" 2>/dev/null || fail "plantool could not write the document"
soffice --headless --convert-to pdf --outdir "$work/pdf" "$work/bakery.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not read bakery.docx"

# The outline's topic titles in outline order, against the headings as LibreOffice laid them out.
"$plantool" outline "$sample" | awk -F'\t' '$3 == "topic" { print $5 }' >"$work/expected"
pdftotext -layout "$work/pdf/bakery.pdf" - | tr -d '\f' | sed 's/^ *//; s/ *$//' >"$work/text"
: >"$work/found"
while IFS= read -r title; do
    line=$(grep -n -x -F -- "$title" "$work/text" | head -1 | cut -d: -f1)
    [ -n "$line" ] || fail "the topic \"$title\" is not in the document"
    echo "$line" >>"$work/found"
done <"$work/expected"
[ "$(wc -l <"$work/found")" -eq "$(wc -l <"$work/expected")" ] || fail "some topics are missing"
sort -n -c "$work/found" 2>/dev/null || fail "the topics are not in outline order"

soffice --headless --convert-to docx --outdir "$work/again" "$work/bakery.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not save bakery.docx again"
"$plantool" outline "$work/again/bakery.docx" | awk -F'\t' '$3 == "topic" { print $5 }' >"$work/reread"
cmp -s "$work/expected" "$work/reread" || fail "the outline read from LibreOffice's copy differs"
echo "sample plan document: LibreOffice shows $(wc -l <"$work/expected") topics in outline order and keeps the plan"
