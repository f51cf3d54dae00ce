#!/usr/bin/env python3
"""Writes the PDF of each sample plan of an edition (its topics' titles and texts) with LibreOffice.

    tools/sample-pdfs.py templates/SmallBusinessPlan/Samples
"""
import html
import pathlib
import re
import subprocess
import sys
import tempfile


def topics(plan_text):
    for match in re.finditer(r"<topicitem\b.*?</topicitem>", plan_text, re.S):
        block = match.group(0)
        title = re.search(r"<title><!\[CDATA\[(.*?)\]\]></title>", block, re.S)
        text = re.search(r"<text><!\[CDATA\[(.*?)\]\]></text>", block, re.S)
        if title and text and text.group(1).strip():
            yield title.group(1), text.group(1)


def page(plan_text):
    name = re.search(r'id="PlanTitle".*?<value>(.*?)</value>', plan_text, re.S).group(1)
    parts = [f"<h1>{html.escape(name)}</h1>", "<p class='sub'>Sample business plan</p>"]
    for title, text in topics(plan_text):
        parts.append(f"<h2>{html.escape(title)}</h2>{text}")
    style = ("body{font-family:'Liberation Serif';font-size:11pt} h1{font-family:'Liberation Sans';font-size:24pt;"
             "border-bottom:4px solid #ffcf30} h2{font-family:'Liberation Sans';font-size:13pt;margin-top:14pt}"
             ".sub{color:#666}")
    return f"<html><head><meta charset='utf-8'><style>{style}</style></head><body>{''.join(parts)}</body></html>"


def main(folder):
    folder = pathlib.Path(folder)
    with tempfile.TemporaryDirectory() as work:
        for plan in sorted(folder.glob("*.sbp")):
            source = pathlib.Path(work) / (plan.stem + ".html")
            source.write_text(page(plan.read_text(encoding="utf-8")), encoding="utf-8")
            subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir",
                            str(folder), str(source)], check=True, capture_output=True)


if __name__ == "__main__":
    main(sys.argv[1])
