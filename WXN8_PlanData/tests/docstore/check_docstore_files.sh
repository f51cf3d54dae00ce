#!/bin/sh
# Has LibreOffice open a plan kept in a word-processor document and save it again as .docx: the topics must read
# in outline order and every item, title and body bookmark must still be there. Usage: check_docstore_files.sh
# BUILD_DIR. Needs LibreOffice (writer) and poppler-utils; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen WXN8_WORDPROC_SAMPLES="$work"

"$build/WXN8_PlanData/tests/WXN8_PlanData_tests" \
    --gtest_filter='WordDocTopics.TopicsLoadedFromPlanXmlSurviveASavedAndReopenedDocument' >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

soffice --headless --convert-to pdf --outdir "$work/pdf" "$work/docstore-plan.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not read docstore-plan.docx"
order=$(pdftotext -layout "$work/pdf/docstore-plan.pdf" - | grep -E '^ *(Executive Summary|Market & Customers|Competition)$' |
    sed 's/^ *//' | tr '\n' '/')
[ "$order" = "Executive Summary/Market & Customers/Competition/" ] || fail "the topics came out as $order"

soffice --headless --convert-to docx --outdir "$work/again" "$work/docstore-plan.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not save docstore-plan.docx again"
names=$(unzip -p "$work/again/docstore-plan.docx" word/document.xml | grep -Eo 'w:name="Wxn[A-Za-z]+[0-9A-F]+"' |
    sort | tr '\n' ' ')
for key in 0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A 0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B 0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C; do
    for prefix in WxnTopic WxnTitle WxnBody; do
        echo "$names" | grep -q "w:name=\"$prefix$key\"" || fail "LibreOffice dropped the bookmark $prefix$key"
    done
done
echo "docstore files: LibreOffice keeps the topics in order and their bookmarks"
