#!/bin/sh
# Loads the sample plan's XML into a word-processor plan document of each form (plantool todoc) and has LibreOffice
# read it: the topics must come out in the order of the plan's outline, and the bookmark document must still open
# as a plan with the same topic texts after LibreOffice saved it again. The document built from the plan's publish
# outline in markup form (plantool todoc --publish --markup) must show every topic heading after the contents that
# list it, in outline order, with the plan's header and page numbers. Usage: check_sample_plan_document.sh
# BUILD_DIR. Needs LibreOffice (writer) and poppler-utils; CI does not run it.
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

# The outline's topic titles in outline order.
"$plantool" outline "$sample" | awk -F'\t' '$3 == "topic" { print $5 }' >"$work/expected"

# Each form: LibreOffice lays the topics out in the plan's order.
for form in bookmarks markup; do
    option=
    [ "$form" = markup ] && option=--markup
    doc="$work/$form.docx"
    # shellcheck disable=SC2086
    "$plantool" todoc $option "$sample" "$doc" 2>/dev/null || fail "plantool could not write the $form document"
    soffice --headless --convert-to pdf --outdir "$work/pdf" "$doc" >/dev/null 2>&1 ||
        fail "LibreOffice could not read $form.docx"
    pdftotext -layout "$work/pdf/$form.pdf" - | tr -d '\f' | sed 's/^ *//; s/ *$//' >"$work/text"
    : >"$work/found"
    while IFS= read -r title; do
        line=$(grep -n -x -F -- "$title" "$work/text" | head -1 | cut -d: -f1)
        [ -n "$line" ] || fail "the topic \"$title\" is not in the $form document"
        echo "$line" >>"$work/found"
    done <"$work/expected"
    [ "$(wc -l <"$work/found")" -eq "$(wc -l <"$work/expected")" ] || fail "some topics are missing ($form)"
    sort -n -c "$work/found" 2>/dev/null || fail "the topics of the $form document are not in outline order"
done

# LibreOffice keeps bookmarks when it saves a document again (it drops the markup of the other form).
soffice --headless --convert-to docx --outdir "$work/again" "$work/bookmarks.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not save bookmarks.docx again"
"$plantool" outline "$work/again/bookmarks.docx" | awk -F'\t' '$3 == "topic" { print $5 }' >"$work/reread"
cmp -s "$work/expected" "$work/reread" || fail "the outline read from LibreOffice's copy differs"
"$plantool" texts "$work/bookmarks.docx" >"$work/texts" 2>/dev/null
"$plantool" texts "$work/again/bookmarks.docx" >"$work/texts-again" 2>/dev/null
cmp -s "$work/texts" "$work/texts-again" || fail "the topics' texts read from LibreOffice's copy differ"
# The markup form built from the publish outline: contents, then each heading again in order, headers, footers.
published="$work/published.docx"
"$plantool" todoc --publish --markup "$sample" "$published" 2>/dev/null || fail "plantool could not build published.docx"
soffice --headless --convert-to pdf --outdir "$work/pdf" "$published" >/dev/null 2>&1 ||
    fail "LibreOffice could not read published.docx"
pdftotext -layout "$work/pdf/published.pdf" - | tr -d '\f' | sed 's/^ *//; s/ *$//' >"$work/published"
"$plantool" outline "$published" | awk -F'\t' '$3 == "topic" { print $5 }' >"$work/headings"
[ "$(wc -l <"$work/headings")" -eq "$(wc -l <"$work/expected")" ] || fail "published.docx lost topics"
: >"$work/found"
while IFS= read -r heading; do
    count=$(grep -c -x -F -- "$heading" "$work/published" || true)
    [ "$count" -ge 2 ] || fail "published.docx shows \"$heading\" $count times, not in the contents and as a heading"
    grep -n -x -F -- "$heading" "$work/published" | tail -1 | cut -d: -f1 >>"$work/found"
done <"$work/headings"
sort -n -c "$work/found" 2>/dev/null || fail "the headings of published.docx are not in outline order"
for expected in "Table of Contents" "Harbour Street Bakery" "Page 1" "Appendix"; do
    grep -q -F -- "$expected" "$work/published" || fail "published.docx lost \"$expected\""
done

echo "sample plan document: LibreOffice shows $(wc -l <"$work/expected") topics in outline order in either form" \
    "and keeps the plan and topic texts of the bookmark form; the markup form built from the publish outline has" \
    "its contents, headings in order, headers and page numbers"
