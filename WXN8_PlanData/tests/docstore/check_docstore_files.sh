#!/bin/sh
# Has LibreOffice open plans kept in a word-processor document, in bookmark form and in markup form, and save
# them again as .docx: the items must read in outline order, every item, title and body bookmark must still be
# there, and so must the part that holds the plan's settings; the script tells which markup elements LibreOffice
# keeps. Usage: check_docstore_files.sh BUILD_DIR.
# Needs LibreOffice (writer), poppler-utils, xmllint and python3; CI does not run it.
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen WXN8_WORDPROC_SAMPLES="$work"

"$build/WXN8_PlanData/tests/WXN8_PlanData_tests" \
    --gtest_filter='WordDocTopics.TopicsLoadedFromPlanXmlSurviveASavedAndReopenedDocument:MarkupRelationships.RowsSurviveAFileOnDisk:WordDocData.PlanSettingsAndTheWorkbookRideInTheDocumentAndComeBackWithIt' \
    >/dev/null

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

# The markup our collection writes follows the schema of the sample edition. An appendix in a section of its own
# stands outside the plan element in the file and belongs to the plan.
python3 - "$work/docstore-markup.docx" >"$work/markup.xml" <<'PY'
import sys, zipfile, xml.etree.ElementTree as ET
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
NS = 'http://www.quendral.example/wxn8/WXNWordDoc'
body = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('word/document.xml')).find(W + 'body')
def convert(node, out):
    for child in node:
        if child.tag == W + 'customXml':
            element = ET.SubElement(out, '{%s}%s' % (NS, child.get(W + 'element')))
            for attr in child.iter(W + 'attr'):
                if attr in list(child.find(W + 'customXmlPr') or []):
                    element.set(attr.get(W + 'name'), attr.get(W + 'val'))
            convert(child, element)
        elif child.tag != W + 'customXmlPr':
            text = ''.join(t.text or '' for t in child.iter(W + 't'))
            out.text = (out.text or '') + text
root = ET.Element('top')
convert(body, root)
plan = root.find('{%s}plan' % NS)
for extra in [e for e in root if e is not plan]:
    plan.append(extra)
ET.register_namespace('', NS)
sys.stdout.write(ET.tostring(plan, encoding='unicode'))
PY
xmllint --noout --schema "$(dirname "$0")/../../../templates/SmallBusinessPlan/WXNWordDoc.xsd" "$work/markup.xml" \
    2>"$work/schema.txt" || fail "the markup does not follow WXNWordDoc.xsd: $(cat "$work/schema.txt")"

soffice --headless --convert-to pdf --outdir "$work/pdf" "$work/docstore-markup.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not read docstore-markup.docx"
order=$(pdftotext -layout "$work/pdf/docstore-markup.pdf" - |
    grep -Eo '(Market Analysis|Target Customers|Sales by Month|Start-up Costs)' | tr '\n' '/')
[ "$order" = "Market Analysis/Target Customers/Sales by Month/Start-up Costs/" ] ||
    fail "the markup plan's items came out as $order"
pdfinfo -f 2 -l 2 "$work/pdf/docstore-markup.pdf" | grep -q 'Page *2 size: *792 x 612' ||
    fail "the appendix is not on a landscape page of its own"
soffice --headless --convert-to docx --outdir "$work/again" "$work/docstore-markup.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not save docstore-markup.docx again"
unzip -p "$work/again/docstore-markup.docx" word/document.xml >"$work/markup-again.xml"
grep -q 'Target Customers' "$work/markup-again.xml" || fail "LibreOffice lost the markup plan's text"
kept=""
for element in plan mainBody topic title body chart appendix appdxTable; do
    grep -q "w:element=\"$element\"" "$work/markup-again.xml" && kept="$kept $element"
done
grep -q '1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B' "$work/markup-again.xml" && kept="$kept ids"
echo "docstore files: LibreOffice keeps the markup plan's text in order; markup elements kept:${kept:- none}"

# The plan's settings and options ride in a custom XML part of their own, which a word processor keeps when it saves.
soffice --headless --convert-to docx --outdir "$work/again" "$work/docstore-settings.docx" >/dev/null 2>&1 ||
    fail "LibreOffice could not save docstore-settings.docx again"
unzip -p "$work/again/docstore-settings.docx" 'customXml/item*.xml' | grep -q '<setting id="PlanTitle">' ||
    fail "LibreOffice dropped the plan's settings"
unzip -p "$work/again/docstore-settings.docx" 'customXml/item*.xml' | grep -q '<setting id="papersize">' ||
    fail "LibreOffice dropped the plan's options"
echo "docstore files: LibreOffice keeps the plan's settings and options"
