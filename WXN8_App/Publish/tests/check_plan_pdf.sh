#!/bin/sh
# Reads the sample plan printed to PDF with poppler: the plan as the publishing job prints it in process, and the
# same plan printed from the running program (when a second file is given). Checks the cover page first, the
# contents with page numbers, the headings in outline order with their numbers, every topic's first words, the
# tables' values with every figure whole, the charts and the organisation chart as pictures and the landscape
# appendix pages with their leads, no page ending with a heading or a table's title line, and headers and page
# numbers inside the margins.
# Usage: check_plan_pdf.sh BUILD_DIR [PDF ...]; PLAN names the plan file the PDFs were printed from when it is not
# the sample. Needs poppler-utils; CI does not run it.
set -eu
build=${1:?build folder}
shift
source=$(cd "$(dirname "$0")/../../.." && pwd)
plan=${PLAN:-"$source/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp"}

if [ $# -eq 0 ]; then
    QT_QPA_PLATFORM=offscreen "$build/WXN8_App/Publish/tests/WXN8_App_Publish_tests" \
        --gtest_filter='SamplePlanPdf.*:RunningProgram.ThePublishingObjectWritesTheWholePlanAsPdf' >/dev/null 2>&1
    set -- "$build/WXN8_App/Publish/tests/sample-plan.pdf" "$build/WXN8_App/Publish/tests/program-plan.pdf"
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check() {
    pdf=$1
    [ -s "$pdf" ] || fail "$pdf was not written"
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
    [ "$pages" -ge 12 ] || fail "$pdf has $pages pages"
    pdftotext -f 1 -l 1 "$pdf" - | grep -q 'Business Plan' || fail "the cover page is not first"
    pdftotext -f 2 -l 2 "$pdf" - | grep -q 'undersigned reader' || fail "the legal page is not second"
    contents=$(pdftotext -layout -f 3 -l 3 "$pdf" -)
    echo "$contents" | grep -q 'Table of Contents' || fail "the contents are not on page 3"
    echo "$contents" | grep -Eq '1\.0 +Executive Summary( \.){10,} +1$' || fail "no page number for 1.0"
    echo "$contents" | grep -Eq '7\.5 +Projected Balance Sheet( \.){10,} +[0-9]+$' || fail "no page number for 7.5"
    echo "$contents" | grep -Eq '^Appendix( \.){10,} +[0-9]+$' || fail "no contents line for the appendix"

    # The headings in outline order, each with its number, after the contents.
    body=$(pdftotext -f 4 "$pdf" - | tr -s ' \n' '  ')
    rest=$body
    for heading in "1.0 Executive Summary" "1.1 Objectives" "1.3 Keys to Success" "2.0 Company Summary" \
        "2.2 Start-up Summary" "3.0 Products and Services" "4.1 Market Segmentation" "5.3 Sales Strategy" \
        "5.4 Milestones" "6.2 Personnel Plan" "7.0 Financial Plan" "7.4 Projected Cash Flow" \
        "7.5 Projected Balance Sheet"; do
        case "$rest" in
        *"$heading"*) rest=${rest#*"$heading"} ;;
        *) fail "heading \"$heading\" is missing or out of order" ;;
        esac
    done
    # Every topic's first words (from the plan file itself).
    grep -o '<topicitem id="1[0-9]*">' "$plan" >/dev/null || fail "cannot read the sample plan"
    sed -n 's/.*<text><!\[CDATA\[<P>\([A-Za-z][^<,.:;(]*\).*/\1/p' "$plan" | cut -d' ' -f1-4 | while read -r words; do
        [ -n "$words" ] || continue
        case "$body" in
        *"$words"*) ;;
        *) fail "topic text \"$words\" is missing" ;;
        esac
    done
    # The tables with their values, the charts as pictures.
    echo "$body" | grep -q 'Table: Start-up' || fail "no start-up table"
    pdftotext -layout -f 4 "$pdf" - | grep -Eq 'Total start-up expenses +\$3,950$' ||
        fail "the start-up table lost its values"
    # Table figures read back whole: no two run together ("$48,704$53,560", "1,2001,350"), and every figure that
    # the in-process run printed is one word of the laid-out text.
    layout=$(pdftotext -layout "$pdf" -)
    runins=$(echo "$layout" | grep -Eo '[^ ]*([0-9)%]\$[0-9]|,[0-9]{4})[^ ]*' | head -5 || true)
    [ -z "$runins" ] || fail "figures run into each other: $(echo "$runins" | tr '\n' ' ')"
    figures="$build/WXN8_App/Publish/tests/sample-plan-figures.txt"
    if [ "$pdf" = "$build/WXN8_App/Publish/tests/sample-plan.pdf" ] && [ -s "$figures" ]; then
        sort -u "$figures" >"$figures.sorted"
        missing=$(echo "$layout" | tr -s ' ' '\n' | sort -u | comm -13 - "$figures.sorted")
        [ -z "$missing" ] || fail "figures not found whole: $(echo "$missing" | head -5 | tr '\n' ' ')"
        rm -f "$figures.sorted"
    fi
    images=$(pdfimages -list "$pdf" | awk 'NR > 2' | wc -l)
    [ "$images" -ge 5 ] || fail "only $images pictures: the four charts and the organisation chart are missing"
    # The organisation chart: a picture on the page of its title line.
    orgpage=
    for page in $(seq 4 "$pages"); do
        if pdftotext -f "$page" -l "$page" "$pdf" - | grep -q '^Organizational Chart$'; then
            orgpage=$page
            break
        fi
    done
    [ -n "$orgpage" ] || fail "no organisation chart title line"
    pdfimages -f "$orgpage" -l "$orgpage" -list "$pdf" | awk 'NR > 2' | grep -q image ||
        fail "the organisation chart on page $orgpage has no picture"

    # The appendix: landscape pages, each led by its table's title.
    landscape=0
    for page in $(seq 4 "$pages"); do
        text=$(pdftotext -f "$page" -l "$page" "$pdf" -)
        case "$text" in
        *"Appendix Table:"*)
            pdfinfo -f "$page" -l "$page" "$pdf" | awk '/size:/ { exit !($4 > $6) }' ||
                fail "appendix page $page is portrait"
            landscape=$((landscape + 1))
            ;;
        esac
    done
    [ "$landscape" -eq 4 ] || fail "$landscape appendix pages, not 4"

    # A heading or a table's title line stands on the page of what it heads: none is a page's last line above its
    # page number.
    for page in $(seq 4 "$pages"); do
        last=$(pdftotext -layout -f "$page" -l "$page" "$pdf" - | grep -v '^[[:space:]]*$' |
            grep -Ev '^[[:space:]]*Page [0-9]+[[:space:]]*$' | tail -1 | sed 's/^[[:space:]]*//')
        if echo "$last" | grep -Eq '^([0-9]+\.[0-9]+ [A-Z]|Table: )'; then
            fail "page $page ends with the heading \"$last\""
        fi
    done

    # Headers, page numbers and the contents title stand inside the plan's margins (1" top, 0.5" bottom) and clear
    # of the outer quarter inch (18 pt) that printers leave blank.
    edges=$(pdftotext -bbox "$pdf" - | awk '
        /<page / { match($0, /height="[0-9.]+"/); height = substr($0, RSTART + 8, RLENGTH - 9) + 0; page++ }
        /<word / {
            match($0, /yMin="[0-9.]+"/); top = substr($0, RSTART + 6, RLENGTH - 7) + 0
            match($0, /yMax="[0-9.]+"/); bottom = substr($0, RSTART + 6, RLENGTH - 7) + 0
            word = $0; sub(/.*">/, "", word); sub(/<.*/, "", word)
            if (top < 18 || bottom > height - 18) printf "page %d: \"%s\" at %.1f-%.1f of %.0f pt\n", page, word, top, bottom, height
            if (previous == "Page" && word ~ /^[0-9]+$/ && top < height - 36) printf "page %d: page number at %.1f pt\n", page, top
            if (word == "Contents" && bottom <= 72) contents++
            previous = word
        }
        END { if (!contents) print "no contents title in the top margin" }')
    [ -z "$edges" ] || fail "printed outside the margins or at the paper's edge: $(echo "$edges" | head -5 | tr '\n' ' ')"
    echo "$pdf: all checks passed"
}

for pdf in "$@"; do
    check "$pdf"
done
