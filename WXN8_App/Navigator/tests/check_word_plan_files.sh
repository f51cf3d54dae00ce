#!/bin/sh
# Has LibreOffice save again the bakery's word-processor documents on which the program test made the edits it made on
# the plan file (Tools, Options: A4, a top margin of 1.5", chapter page breaks, tables without their grid; a page break
# before the Mission), for either start of the test: the document exported, and the export saved by LibreOffice. The
# copy LibreOffice writes must keep the options of the plan file, open as a plan with the same outline, lie on A4, and
# start the Mission on a page of its own. Usage: check_word_plan_files.sh BUILD_DIR.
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
