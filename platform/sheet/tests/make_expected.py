#!/usr/bin/python3
"""Regenerates the expected values of the sheet engine tests with LibreOffice Calc.

Needs the Debian packages libreoffice-calc-nogui and python3-uno (not needed by CI: the results are committed).
  /usr/bin/python3 platform/sheet/tests/make_expected.py   (the system python, which has uno)

Reads fixtures/formula-book.txt and fixtures/edit-book.txt + fixtures/edit-cases.txt, writes each book as a small
xlsx, opens it in a headless LibreOffice, recalculates (iteration as the book says), applies the edits through the
UNO API, saves as xlsx and reads values, formulas and defined names back from that file.
Writes fixtures/formula-expected.txt and fixtures/edit-expected.txt.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
from xml.etree import ElementTree as ET
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
ERRORS = ["#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"]


def split_ref(ref):
    sheet, cell = ref.rsplit("!", 1)
    if sheet.startswith("'"):
        sheet = sheet[1:-1].replace("''", "'")
    return sheet, cell


def read_text_book(text):
    """Same reading rules as TextBook.cpp."""
    sheets, cells, names, iteration = [], [], [], None
    for line in text.splitlines():
        if not line or line.startswith("#"):
            continue
        parts = line.split("\t")
        if parts[0] == "name" and len(parts) == 3:
            names.append((parts[1], parts[2]))
        elif parts[0] == "sheet":
            if parts[1] not in sheets:
                sheets.append(parts[1])
        elif parts[0] == "iteration":
            iteration = (parts[1] == "on", int(parts[2]) if len(parts) > 2 else 100,
                         float(parts[3]) if len(parts) > 3 else 0.001)
        else:
            sheet, cell = split_ref(parts[0])
            if sheet not in sheets:
                sheets.append(sheet)
            cells.append((sheet, cell, "\t".join(parts[1:])))
    return sheets, cells, names, iteration


def cell_xml(cell, content):
    if content.startswith("=") and len(content) > 1:
        return '<c r="%s"><f>%s</f></c>' % (cell, escape(content[1:]))
    if content.upper() in ("TRUE", "FALSE"):
        return '<c r="%s" t="b"><v>%d</v></c>' % (cell, content.upper() == "TRUE")
    if content in ERRORS:
        return '<c r="%s" t="e"><v>%s</v></c>' % (cell, content)
    try:
        float(content)
        return '<c r="%s"><v>%s</v></c>' % (cell, content)
    except ValueError:
        return '<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % (cell, escape(content))


def cell_key(cell):
    m = re.match(r"([A-Z]+)(\d+)", cell)
    col = 0
    for ch in m.group(1):
        col = col * 26 + ord(ch) - 64
    return int(m.group(2)), col


def write_xlsx(path, book):
    sheets, cells, names, iteration = book
    main = NS["m"]
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   + "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1)
                             for i in range(len(sheets))) + "</Types>")
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel)
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   + "".join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, rel, i + 1)
                             for i in range(len(sheets))) + "</Relationships>")
        defined = "".join('<definedName name="%s">%s</definedName>' % (escape(n), escape(r)) for n, r in names)
        calc = ""
        if iteration and iteration[0]:
            calc = '<calcPr iterate="1" iterateCount="%d" iterateDelta="%s"/>' % (iteration[1], iteration[2])
        z.writestr("xl/workbook.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>' % (main, rel)
                   + "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(s, {'"': "&quot;"}), i + 1, i + 1)
                             for i, s in enumerate(sheets))
                   + "</sheets>" + ("<definedNames>%s</definedNames>" % defined if defined else "") + calc + "</workbook>")
        for i, sheet in enumerate(sheets):
            rows = {}
            for s, cell, content in cells:
                if s == sheet:
                    rows.setdefault(cell_key(cell)[0], []).append((cell_key(cell)[1], cell, content))
            body = "".join('<row r="%d">%s</row>' % (r, "".join(cell_xml(c, content) for _, c, content in sorted(rows[r])))
                           for r in sorted(rows))
            z.writestr("xl/worksheets/sheet%d.xml" % (i + 1),
                       '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (main, body))


def read_xlsx(path):
    """Returns (sheet names, {sheet!cell: (formula, kind, value)}, [(name, refers-to)])."""
    with zipfile.ZipFile(path) as z:
        wb = ET.fromstring(z.read("xl/workbook.xml"))
        rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels}
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
                shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
        sheets, cells = [], {}
        rid = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
        for s in wb.find("m:sheets", NS):
            name = s.get("name")
            sheets.append(name)
            target = targets[s.get(rid)].lstrip("/")
            if not target.startswith("xl/"):
                target = "xl/" + target
            ws = ET.fromstring(z.read(target))
            for c in ws.iter("{%s}c" % NS["m"]):
                f = c.find("m:f", NS)
                v = c.find("m:v", NS)
                t = c.get("t", "n")
                isv = c.find("m:is", NS)
                if f is None and v is None and isv is None:
                    continue
                if t == "s":
                    kind, value = "s", shared[int(v.text)]
                elif t == "inlineStr":
                    kind, value = "s", "".join(x.text or "" for x in isv.iter("{%s}t" % NS["m"]))
                elif t == "str":
                    kind, value = "s", v.text or "" if v is not None else ""
                elif t == "b":
                    kind, value = "b", "TRUE" if v is not None and v.text == "1" else "FALSE"
                elif t == "e":
                    kind, value = "e", v.text if v is not None else ""
                else:
                    kind, value = "n", v.text if v is not None else "0"
                cells["%s!%s" % (name, c.get("r"))] = (f.text if f is not None else None, kind, value)
        names = []
        dn = wb.find("m:definedNames", NS)
        if dn is not None:
            for d in dn:
                if d.get("hidden") == "1" or d.get("name").startswith("_xlnm"):
                    continue
                names.append((d.get("name"), d.text))
        return sheets, cells, names


class Office:
    def __init__(self):
        import uno
        self.uno = uno
        self.profile = tempfile.mkdtemp(prefix="wxn8-lo-")
        self.pipe = "wxn8sheet%d" % os.getpid()
        self.proc = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore", "--nologo",
                                      "-env:UserInstallation=file://" + self.profile,
                                      "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(120):
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                time.sleep(0.5)
        else:
            raise RuntimeError("LibreOffice did not start")
        self.desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)

    def prop(self, name, value):
        from com.sun.star.beans import PropertyValue
        p = PropertyValue()
        p.Name, p.Value = name, value
        return p

    def load(self, path):
        return self.desktop.loadComponentFromURL(self.uno.systemPathToFileUrl(path), "_blank", 0,
                                                 (self.prop("Hidden", True),))

    def save(self, doc, path):
        doc.storeToURL(self.uno.systemPathToFileUrl(path), (self.prop("FilterName", "Calc MS Excel 2007 XML"),))

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        self.proc.wait(timeout=30)
        shutil.rmtree(self.profile, ignore_errors=True)


def range_address(doc, ref):
    sheet, cells = split_ref(ref)
    return doc.Sheets.getByName(sheet).getCellRangeByName(cells).getRangeAddress()


def apply_edit(doc, args):
    cmd = args[0]
    sheets = doc.Sheets
    if cmd in ("insert-rows", "delete-rows", "insert-cols", "delete-cols"):
        sheet = sheets.getByName(args[1])
        at, count = int(args[2]) - 1, int(args[3])
        axis = sheet.Rows if cmd.endswith("rows") else sheet.Columns
        if cmd.startswith("insert"):
            axis.insertByIndex(at, count)
        else:
            axis.removeByIndex(at, count)
    elif cmd == "rename-sheet":
        sheets.getByName(args[1]).Name = " ".join(args[2:])
    elif cmd == "delete-sheet":
        sheets.removeByName(args[1])
    elif cmd == "copy":
        source = range_address(doc, args[1])
        target_sheet, target_cell = split_ref(args[2])
        target = sheets.getByName(target_sheet).getCellRangeByName(target_cell).getCellAddress()
        sheets.getByName(target_sheet).copyRange(target, source)
    elif cmd in ("fill-down", "fill-right"):
        # A fill copies the first row (column) onto the others.
        a = range_address(doc, args[1])
        sheet = sheets.getByIndex(a.Sheet)
        if cmd == "fill-down":
            src = sheet.getCellRangeByPosition(a.StartColumn, a.StartRow, a.EndColumn, a.StartRow).getRangeAddress()
            for r in range(a.StartRow + 1, a.EndRow + 1):
                sheet.copyRange(sheet.getCellByPosition(a.StartColumn, r).getCellAddress(), src)
        else:
            src = sheet.getCellRangeByPosition(a.StartColumn, a.StartRow, a.StartColumn, a.EndRow).getRangeAddress()
            for c in range(a.StartColumn + 1, a.EndColumn + 1):
                sheet.copyRange(sheet.getCellByPosition(c, a.StartRow).getCellAddress(), src)
    elif cmd == "recalc":
        doc.calculateAll()
    else:
        raise ValueError("no LibreOffice edit for " + cmd)


def run_book(office, book, edits, workdir, tag):
    src = os.path.join(workdir, tag + "-in.xlsx")
    out = os.path.join(workdir, tag + "-out.xlsx")
    write_xlsx(src, book)
    doc = office.load(src)
    iteration = book[3]
    if iteration:
        doc.IsIterationEnabled = iteration[0]
        doc.IterationCount = iteration[1]
        doc.IterationEpsilon = iteration[2]
    doc.calculateAll()
    for edit in edits:
        apply_edit(doc, edit)
    doc.calculateAll()
    # LibreOffice's own "invalid argument" error (Err:502) has no xlsx code of its own and is saved as #VALUE!;
    # for numeric arguments out of a function's domain xlsx programs give #NUM! (FACT(-1), LOG10(0), periods
    # out of range...), for text that is no number #VALUE!.
    numeric_domain = re.compile(r"=(CEILING|FLOOR|FACT|LOG10|LOG|LN|SQRT|DDB|DB|SYD|VDB|IPMT|PPMT)\(")
    invalid_argument = set()
    if not edits:
        for sheet, cell, content in book[1]:
            if numeric_domain.match(content) and doc.Sheets.getByName(sheet).getCellRangeByName(cell).getError() == 502:
                invalid_argument.add("%s!%s" % (sheet, cell))
    office.save(doc, out)
    doc.close(True)
    sheets, cells, names = read_xlsx(out)
    for ref in invalid_argument:
        cells[ref] = (cells[ref][0], "e", "#NUM!")
    return sheets, cells, names


def sheet_ref(sheet, cell):
    needs = not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", sheet) or re.fullmatch(r"[A-Za-z]{1,3}\d+", sheet)
    return ("'%s'" % sheet.replace("'", "''") if needs else sheet) + "!" + cell


def ordered(cells):
    def key(item):
        sheet, cell = split_ref(item[0])
        return item[2], cell_key(cell)
    return sorted(cells, key=key)


def format_cases(office):
    """Shown texts of (value, format) pairs under en-US and de-DE."""
    from com.sun.star.lang import Locale
    us, de = Locale("en", "US", ""), Locale("de", "DE", "")
    doc = office.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (office.prop("Hidden", True),))
    formats = doc.NumberFormats
    cell = doc.Sheets.getByIndex(0).getCellByPosition(0, 0)
    out = ["# Texts LibreOffice Calc shows for format-cases.txt; written by make_expected.py.",
           "# value<TAB>format<TAB>en-US text<TAB>de-DE text[<TAB>en: compare en-US only]"]
    with open(os.path.join(FIXTURES, "format-cases.txt")) as f:
        cases = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    for case in cases:
        value, code = case[0], case[1]
        texts = []
        for locale in (us, de):
            if locale is us:
                key = formats.queryKey(code, us, False)
                if key == -1:
                    key = formats.addNew(code, us)
            else:
                key = formats.addNewConverted(code, us, de)
            if value.startswith("n:"):
                cell.setValue(float(value[2:]))
            else:
                cell.setString(value[2:])
            cell.NumberFormat = key
            texts.append(cell.getString())
        out.append("\t".join([value, code] + texts + case[2:]))
    doc.close(True)
    with open(os.path.join(FIXTURES, "format-expected.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    office = Office()
    workdir = tempfile.mkdtemp(prefix="wxn8-sheet-")
    try:
        with open(os.path.join(FIXTURES, "formula-book.txt")) as f:
            book = read_text_book(f.read())
        sheets, cells, _ = run_book(office, book, [], workdir, "formulas")
        lines = ["# Values LibreOffice Calc computes for formula-book.txt; written by make_expected.py.",
                 "# cell<TAB>kind (n number, s text, b logical, e error)<TAB>value"]
        rows = []
        for ref, (formula, kind, value) in cells.items():
            if formula is None:
                continue
            sheet, cell = split_ref(ref)
            rows.append((sheet_ref(sheet, cell), "%s\t%s" % (kind, value), sheets.index(sheet)))
        lines += ["%s\t%s" % (r, v) for r, v, _ in ordered(rows)]
        with open(os.path.join(FIXTURES, "formula-expected.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")

        format_cases(office)

        with open(os.path.join(FIXTURES, "edit-book.txt")) as f:
            edit_book = read_text_book(f.read())
        with open(os.path.join(FIXTURES, "edit-cases.txt")) as f:
            case_lines = f.read().splitlines()
        cases, current = [], None
        for line in case_lines:
            if line.startswith("== "):
                current = (line[3:].strip(), [])
                cases.append(current)
            elif line.startswith("!! "):
                current[1].append(line[3:].split(" "))
        out = ["# Cells and names LibreOffice Calc shows after each case of edit-cases.txt; written by make_expected.py.",
               "# cell<TAB>content (formulas start with =), name<TAB>Name<TAB>refers-to"]
        for i, (name, edits) in enumerate(cases):
            sheets, cells, names = run_book(office, edit_book, edits, workdir, "edit%d" % i)
            out.append("== " + name)
            rows = []
            for ref, (formula, kind, value) in cells.items():
                sheet, cell = split_ref(ref)
                content = "=" + formula if formula is not None else value
                rows.append((sheet_ref(sheet, cell), content, sheets.index(sheet)))
            out += ["%s\t%s" % (r, v) for r, v, _ in ordered(rows)]
            out += ["name\t%s\t%s" % (n, r) for n, r in sorted(names, key=lambda x: x[0].lower())]
        with open(os.path.join(FIXTURES, "edit-expected.txt"), "w") as f:
            f.write("\n".join(out) + "\n")
    finally:
        office.close()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
