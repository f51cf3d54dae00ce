#!/bin/sh
# Checks the word-processor documents and presentations we write with the programs that read them: LibreOffice
# converts each to PDF, pdftotext and pdfimages read what came out. Usage: check_docx_files.sh BUILD_DIR
# Needs LibreOffice (writer and impress) and poppler-utils; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen WXN8_WORDPROC_SAMPLES="$work" WXN8_PRESENTATION_SAMPLES="$work"

"$build/platform/wordproc/tests/platform_wordproc_tests" --gtest_filter='DocxRoundTrip.SavesThroughTheFileAndLoadsItBack' >/dev/null
"$build/WXN8_PlanData/tests/WXN8_PlanData_publish_tests" \
    --gtest_filter='*BuiltDocumentWritesAsAPackage:*SamplePlanTopicsBecomeNumberedHeadings*:*TooWideForThePortraitLine*:*MarkupFormPlacesItems*' \
    >/dev/null 2>&1
"$build/Wxn8_PowerPoint/tests/Wxn8_PowerPoint_tests" --gtest_filter='*PlanBecomesATitleSlide*:*ALongTableGoesOn*' >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The two wide-table files would convert to one PDF name.
mv "$work/wide-table.pptx" "$work/wide-slides.pptx"
soffice --headless --convert-to pdf --outdir "$work/lo" "$work/sample.docx" "$work/plan.docx" "$work/presentation.pptx" \
    "$work/plan-markup.docx" \
    "$work/sample-plan.docx" "$work/wide-table.docx" "$work/wide-slides.pptx" \
    >/dev/null 2>&1 || fail "LibreOffice could not convert the files"

# The sample document: three sections, the last landscape, headers, footers with the page, list, table and picture.
pdfinfo -f 3 -l 3 "$work/lo/sample.pdf" | grep -q '792 x 612' || fail "the appendix of sample.docx is not landscape"
text=$(pdftotext -layout "$work/lo/sample.pdf" -)
for expected in "Table of Contents" "1 Summary" "Sales grow fast & well" "1. *First step" "Year" "1,500" \
    "Plan *Bakery" "Page 1" "Appendix"; do
    echo "$text" | grep -Eq "$expected" || fail "sample.docx lost \"$expected\""
done
[ "$(pdfimages -list "$work/lo/sample.pdf" | tail -n +3 | wc -l)" -ge 1 ] || fail "sample.docx lost its picture"

# The plan built from publish XML: headings with their numbers in order, texts, tables, pictures, contents.
text=$(pdftotext -layout "$work/lo/plan.pdf" -)
order=$(echo "$text" | grep -Eo '^ *(1|1\.1|2|2\.1|2\.2|2\.3|3|4\.1) [A-Z][A-Za-z ]+$' | sed 's/^ *//' | tr '\n' '/')
expected="1 Executive Summary/1.1 Objectives/2 Market Analysis/2.1 Sales Forecast/1 Executive Summary/1.1 Objectives/"
expected="${expected}2 Market Analysis/2.1 Sales Forecast/2.2 Sales Forecast Table/2.3 Sales by Month/"
expected="${expected}3 Organization Chart/4.1 Monthly Sales/"
[ "$order" = "$expected" ] || fail "the plan's headings came out as $order"
headings=$expected
for expected in "Rise & Shine Bakery" "Table of Contents" "town centre" "Supply four cafes" '\$182,500' \
    '\$14,200' "Page 1" "Appendix" "This plan is confidential"; do
    echo "$text" | grep -q "$expected" || fail "plan.docx lost \"$expected\""
done
[ "$(pdfimages -list "$work/lo/plan.pdf" | tail -n +3 | wc -l)" -eq 3 ] || fail "plan.docx does not show its 3 pictures"
unzip -p "$work/plan.docx" word/styles.xml | grep -q '"Heading 5"' || fail "plan.docx has no Heading 5 style"
unzip -p "$work/plan.docx" word/styles.xml | grep -q '"Table Classic 1"' || fail "plan.docx has no table style"

# The same plan built in markup form: the same headings in order, texts, tables, pictures, headers and contents.
text=$(pdftotext -layout "$work/lo/plan-markup.pdf" -)
order=$(echo "$text" | grep -Eo '^ *(1|1\.1|2|2\.1|2\.2|2\.3|3|4\.1) [A-Z][A-Za-z ]+$' | sed 's/^ *//' | tr '\n' '/')
[ "$order" = "$headings" ] || fail "the markup plan's headings came out as $order"
for expected in "Rise & Shine Bakery" "Table of Contents" "town centre" "Supply four cafes" '\$182,500' \
    '\$14,200' "Page 1" "Appendix" "This plan is confidential"; do
    echo "$text" | grep -q "$expected" || fail "plan-markup.docx lost \"$expected\""
done
[ "$(pdfimages -list "$work/lo/plan-markup.pdf" | tail -n +3 | wc -l)" -eq 3 ] ||
    fail "plan-markup.docx does not show its 3 pictures"
pdfinfo -f 1 -l 20 "$work/lo/plan-markup.pdf" | grep -q '792 x 612' || fail "plan-markup.docx has no landscape appendix"

# The sample plan's topics: every numbered heading in outline order, after the contents that list them.
text=$(pdftotext -layout "$work/lo/sample-plan.pdf" -)
found=$(echo "$text" | grep -Ex ' *[0-9]+\.[0-9]+ [A-Z].*' | sed 's/^ *//')
while IFS= read -r heading; do
    count=$(echo "$found" | grep -Fxc "$heading")
    [ "$count" -ge 2 ] || fail "the sample plan shows \"$heading\" $count times, not in the contents and as a heading"
done < "$work/sample-plan-headings.txt"
[ "$(echo "$found" | tail -n "$(wc -l < "$work/sample-plan-headings.txt")")" = "$(cat "$work/sample-plan-headings.txt")" ] \
    || fail "the sample plan's headings are out of order"
echo "$text" | grep -q "Harbour Street Bakery is a new neighbourhood bakery" || fail "the sample plan lost its topics' text"

# The wide sales forecast: its own landscape page between portrait ones, every figure whole and inside the page.
[ "$(pdfinfo "$work/lo/wide-table.pdf" | awk '/^Pages:/ { print $2 }')" = 3 ] || fail "wide-table.docx is not 3 pages"
pdfinfo -f 1 -l 3 "$work/lo/wide-table.pdf" | grep '^Page.*size' | awk '{ print $4 "x" $6 }' | tr '\n' ' ' |
    grep -qx '612x792 792x612 612x792 ' || fail "wide-table.docx does not turn the table's page across"
text=$(pdftotext -f 2 -l 2 -layout "$work/lo/wide-table.pdf" -)
for expected in "Jan 25" "Dec 25" "Year 3" "Loaves and cakes" "Total sales" '\$4,500' '\$67,200' '\$149,040' \
    '\$163,900' '\$180,310'; do
    echo "$text" | grep -Eq "(^| )$expected( |$)" || fail "wide-table.docx does not show \"$expected\" whole"
done
pdftotext -f 2 -l 2 -bbox "$work/lo/wide-table.pdf" - | python3 -c '
import re, sys
over = [w for x, w in re.findall(r"<word xMin=\"[^\"]*\" yMin=\"[^\"]*\" xMax=\"([^\"]*)\" yMax=\"[^\"]*\">([^<]*)<", sys.stdin.read())
        if float(x) > 792 - 36]
sys.exit("past the right margin: " + " ".join(over) if over else 0)' || fail "wide-table.docx runs past its page"

# The presentation: a title slide and one slide for each topic, table, chart and tree chart, in Impress.
[ "$(pdfinfo "$work/lo/presentation.pdf" | awk '/^Pages:/ { print $2 }')" = 9 ] || fail "presentation.pptx lost slides"
text=$(pdftotext -layout "$work/lo/presentation.pdf" -)
for expected in "Rise & Shine Bakery" "1 *Executive Summary" "Supply four cafes" '\$182,500' "Sales by Month" \
    "Organization Chart" '\$14,200'; do
    echo "$text" | grep -Eq "$expected" || fail "presentation.pptx lost \"$expected\""
done
[ "$(pdfimages -list "$work/lo/presentation.pdf" | tail -n +3 | wc -l)" -ge 3 ] || fail "presentation.pptx lost pictures"
# The long sales forecast: over several slides, every row and figure whole and inside its slide.
text=$(pdftotext -layout "$work/lo/wide-slides.pdf" -)
for expected in "Unit sales" "Unit prices" '\$220' "Total sales" '\$149,040' '\$180,310' "Gross margin %" \
    "Total cost of sales from your bookkeeping"; do
    echo "$text" | grep -Eq "(^| )$expected( |$)" || fail "wide-table.pptx does not show \"$expected\" whole"
done
pdftotext -bbox "$work/lo/wide-slides.pdf" - | python3 -c '
import re, sys
page = re.compile(r"<page width=\"([^\"]*)\" height=\"([^\"]*)\">")
word = re.compile(r"<word xMin=\"[^\"]*\" yMin=\"[^\"]*\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)<")
out = []
for part in sys.stdin.read().split("<page ")[1:]:
    w, h = map(float, page.match("<page " + part).groups())
    out += [t for x, y, t in word.findall(part) if float(x) > w or float(y) > h]
sys.exit("off the slide: " + " ".join(out) if out else 0)' || fail "wide-table.pptx runs off its slides"

echo "word-processor and presentation files: all checks passed"
