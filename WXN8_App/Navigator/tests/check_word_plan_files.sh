#!/bin/sh
# Has LibreOffice save again the bakery's word-processor documents on which the program test made the edits it made on
# the plan file (Tools, Options: A4, a top margin of 1.5", chapter page breaks, tables without their grid; a page break
# before the Mission), for either start of the test: the document exported, and the export saved by LibreOffice. The
# copy LibreOffice writes must keep the options of the plan file, open as a plan with the same outline, lie on A4, and
# start the Mission on a page of its own. Then has LibreOffice print the documents the heading and chapter tests of
# the printed plan write: no page ends with a heading, a heading over a table too wide for the upright page stands on
# the table's landscape page, and with "Chapter Page Breaks" every chapter but the first starts a page, without it not
# every one does. Usage: check_word_plan_files.sh BUILD_DIR.
# Needs LibreOffice (writer) and poppler-utils; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
plantool="$build/WXN8_PlanData/tests/tools/plantool/plantool"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

WXN8_WORDPROC_SAMPLES="$work" "$build/WXN8_App/Navigator/tests/WXN8_App_Navigator_tests" \
    --gtest_filter='Starts/SameEdits.LeaveBothPlansWithTheSameItemsAndCells/*' >"$work/test.txt" 2>&1 ||
    fail "the program test failed: $(grep -m1 -A3 Failure "$work/test.txt")"

# An option as the plan probe lists it: group, name, type, value.
option() {
    "$plantool" othersettings "$1" | awk -F'\t' -v group="$2" -v name="$3" '$1 == group && $2 == name { print $4 }'
}

for start in Exported SavedByLibreOffice; do
    document="$work/edited-$start.docx"
    plan="$work/edited-$start.sbp"
    [ -f "$document" ] && [ -f "$plan" ] || fail "the test left no edited plan of the start $start"
    soffice -env:UserInstallation="file://$work/lo" --headless --convert-to docx --outdir "$work/again-$start" \
        "$document" >/dev/null 2>&1 || fail "LibreOffice could not save the $start document again"
    again="$work/again-$start/edited-$start.docx"

    for kept in printsettings:papersize printsettings:margintop printsettings:marginbottom printsettings:marginleft \
        printsettings:marginright printsettings:chapterpagebreaks tablesettings:showgridlines; do
        group=${kept%%:*}
        name=${kept#*:}
        expected=$(option "$plan" "$group" "$name")
        [ -n "$expected" ] || fail "the plan file keeps no $name"
        [ "$(option "$again" "$group" "$name")" = "$expected" ] ||
            fail "LibreOffice's copy of the $start document keeps $name as '$(option "$again" "$group" "$name")'," \
                "the plan file as '$expected'"
    done
    "$plantool" outline "$document" | cut -f1-5 >"$work/outline"
    "$plantool" outline "$again" | cut -f1-5 >"$work/outline-again"
    cmp -s "$work/outline" "$work/outline-again" || fail "the outline of LibreOffice's copy of the $start document differs"

    soffice -env:UserInstallation="file://$work/lo" --headless --convert-to pdf --outdir "$work/pdf-$start" "$again" \
        >/dev/null 2>&1 || fail "LibreOffice could not print its copy of the $start document"
    pdf="$work/pdf-$start/edited-$start.pdf"
    pdfinfo -f 1 -l 1 "$pdf" | grep -Eq 'Page +1 size: +595(\.[0-9]+)? x 841(\.[0-9]+)?' ||
        fail "the $start document is not on A4: $(pdfinfo -f 1 -l 1 "$pdf" | grep 'Page *1 size')"
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
    # The heading's page is the last to show it: the contents list it before.
    mission=""
    page=1
    while [ "$page" -le "$pages" ]; do
        pdftotext -f "$page" -l "$page" -layout "$pdf" - | grep -q '1\.2 Mission' && mission=$page
        page=$((page + 1))
    done
    [ -n "$mission" ] || fail "the $start document shows no heading 1.2 Mission"
    pdftotext -f "$mission" -l "$mission" -layout "$pdf" - | grep -q '1\.1 Objectives' &&
        fail "the Mission of the $start document shares its page with the Objectives"
    echo "word plan files: LibreOffice's copy of the $start document keeps the plan's options and outline, lies on" \
        "A4 and starts the Mission on page $mission"
done

WXN8_WORDPROC_SAMPLES="$work" "$build/WXN8_App/Navigator/tests/WXN8_App_Navigator_tests" \
    --gtest_filter='Papers/HeadingsOfAPrintedPlan.StayWith*:Papers/HeadingsOfASavedDocument.*:Options/ChapterPageBreaks.*' \
    >"$work/pages.txt" 2>&1 || fail "the program tests failed: $(grep -m1 -A3 Failure "$work/pages.txt")"

# The non-blank lines of a page of a PDF, the first its header; the page numbers at its foot left out.
lines() {
    pdftotext -f "$2" -l "$2" -layout "$1" - | grep -v '^[[:space:]]*$' | grep -Ev '^[[:space:]]*Page [0-9]+[[:space:]]*$' |
        sed 's/^[[:space:]]*//'
}

for document in "$work"/headings-*.docx "$work"/chapters-*.docx; do
    name=$(basename "$document" .docx)
    [ -f "$document" ] || fail "the tests left no document $name"
    soffice -env:UserInstallation="file://$work/lo" --headless --convert-to pdf --outdir "$work/pdf" "$document" \
        >/dev/null 2>&1 || fail "LibreOffice could not print $name"
    pdf="$work/pdf/$name.pdf"
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
    starts=0   # chapters after the first that start a page
    chapters=0 # chapters after the first
    across=""  # the headings a landscape page shows over their tables
    page=0
    while [ "$page" -lt "$pages" ]; do
        page=$((page + 1))
        lines "$pdf" "$page" >"$work/page"
        head -1 "$work/page" | grep -q 'Table of Contents' && continue
        last=$(tail -1 "$work/page")
        echo "$last" | grep -Eq '^[0-9]+\.[0-9]+ [A-Z]' && fail "page $page of $name ends with the heading \"$last\""
        if pdfinfo -f "$page" -l "$page" "$pdf" | awk '/size:/ { exit !($4 > $6) }'; then
            for pair in "6.2 Personnel Plan:Personnel" "7.3 Projected Profit and Loss:Profit and Loss"; do
                grep -qx "${pair%%:*}" "$work/page" && grep -qx "${pair#*:}" "$work/page" && across="$across ${pair%% *}"
            done
        fi
        for heading in $(grep -En '^[2-9]\.0 [A-Z]' "$work/page" | cut -d: -f1); do
            chapters=$((chapters + 1))
            [ "$heading" -eq 2 ] && starts=$((starts + 1))
        done
    done
    case $name in
    headings-A4WithoutTheFinancialTopicsText)
        [ "$across" = " 7.3" ] || fail "7.3 Projected Profit and Loss of $name is not on its table's landscape page"
        ;;
    headings-saved-*)
        [ "$across" = " 6.2 7.3" ] || fail "6.2 and 7.3 of $name are not on their tables' landscape pages: $across"
        ;;
    chapters-exported-Ticked | chapters-saved-Cleared)
        [ "$chapters" -ge 6 ] && [ "$starts" -eq "$chapters" ] ||
            fail "with chapter page breaks $starts of the $chapters later chapters of $name start a page"
        ;;
    chapters-*)
        [ "$starts" -lt "$chapters" ] || fail "without chapter page breaks every chapter of $name starts a page"
        ;;
    esac
    echo "word plan files: LibreOffice prints $name on $pages pages, no heading at the foot of one;" \
        "$starts of $chapters later chapters start a page"
done
