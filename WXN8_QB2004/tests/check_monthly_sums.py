#!/usr/bin/env python3
"""Checks the monthly sums that the exchange reads from a company file against sums computed here from the
same file's transactions, for twelve months from a starting month.

    python3 check_monthly_sums.py BUILD_DIR [COMPANY] [MONTH YEAR]

BUILD_DIR holds the built qbsums program (WXN8_QB2004/tests/qbsums); COMPANY defaults to the bakery fixture
beside this script, the period to January 2026. Exits 0 when every account and employee agrees to the cent."""

import os
import subprocess
import sys
import xml.etree.ElementTree as ET
from collections import defaultdict
from datetime import date

here = os.path.dirname(os.path.abspath(__file__))
build = sys.argv[1] if len(sys.argv) > 1 else "build"
company = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "fixtures", "LanternLaneBakery.qbxml")
start_month = int(sys.argv[3]) if len(sys.argv) > 3 else 1
start_year = int(sys.argv[4]) if len(sys.argv) > 4 else 2026

root = ET.parse(company).getroot()
accounts = {a.findtext("ListID"): a for a in root.findall("AccountRet")}
items = {i.findtext("ListID"): i for i in root if i.tag.startswith("Item")}


def top_level(list_id):
    while True:
        parent = accounts[list_id].findtext("ParentRef/ListID")
        if not parent:
            return list_id
        list_id = parent


def slot(text):
    d = date.fromisoformat(text)
    index = (d.year - start_year) * 12 + d.month - start_month
    return index if 0 <= index < 12 else None


def item_account(item_id, paths):
    item = items.get(item_id)
    if item is None:
        return None
    for path in paths:
        found = item.findtext(path)
        if found:
            return found
    return None


INCOME = ("SalesAndPurchase/IncomeAccountRef/ListID", "SalesOrPurchase/AccountRef/ListID", "IncomeAccountRef/ListID")
EXPENSE = ("SalesAndPurchase/ExpenseAccountRef/ListID", "SalesOrPurchase/AccountRef/ListID", "ExpenseAccountRef/ListID")

sums = defaultdict(lambda: [0.0] * 12)  # top-level account ListID -> months
payroll = defaultdict(lambda: [0.0] * 12)  # employee name -> months


def book(account, when, amount):
    month = slot(when)
    if account in accounts and month is not None:
        sums[top_level(account)][month] += amount


for txn in root:
    if txn.tag in ("InvoiceRet", "SalesReceiptRet"):
        line_tag = "InvoiceLineRet" if txn.tag == "InvoiceRet" else "SalesReceiptLineRet"
        for line in txn.iter(line_tag):
            item_id = line.findtext("ItemRef/ListID")
            book(item_account(item_id, INCOME), txn.findtext("TxnDate"), float(line.findtext("Amount") or 0))
            item = items.get(item_id)
            if item is not None and item.findtext("COGSAccountRef/ListID"):
                quantity = float(line.findtext("Quantity") or 0) or 1
                book(item.findtext("COGSAccountRef/ListID"), txn.findtext("TxnDate"),
                     quantity * float(item.findtext("AverageCost")))
    elif txn.tag in ("BillRet", "CheckRet", "CreditCardChargeRet"):
        for line in txn:
            if line.tag == "ExpenseLineRet":
                book(line.findtext("AccountRef/ListID"), txn.findtext("TxnDate"), float(line.findtext("Amount")))
            elif line.tag == "ItemLineRet":
                book(item_account(line.findtext("ItemRef/ListID"), EXPENSE), txn.findtext("TxnDate"),
                     float(line.findtext("Amount")))
    elif txn.tag == "PaycheckRet":
        for line in txn.findall("EarningsLine"):
            amount = float(line.findtext("Amount"))
            book(line.findtext("AccountRef/ListID"), txn.findtext("TxnDate"), amount)
            month = slot(txn.findtext("TxnDate"))
            if month is not None:
                payroll[txn.findtext("EmployeeRef/FullName")][month] += amount

expected = {}
for list_id, account in accounts.items():
    kind = {"Income": "income", "CostOfGoodsSold": "cogs", "Expense": "expense"}.get(account.findtext("AccountType"))
    if kind and account.findtext("Sublevel") == "0":
        expected[(kind, account.findtext("Name"))] = sums[list_id]
for employee in root.findall("EmployeeRet"):
    expected[("payroll", employee.findtext("Name"))] = payroll[employee.findtext("Name")]

program = os.path.join(build, "WXN8_QB2004", "tests", "qbsums")
output = subprocess.run([program, company, str(start_month), str(start_year)], check=True, capture_output=True,
                        text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
actual = {}
for line in output.splitlines():
    fields = line.split("\t")
    actual[(fields[0], fields[1])] = [float(x) for x in fields[2:]]

problems = []
for key in sorted(set(expected) | set(actual)):
    want, got = expected.get(key), actual.get(key)
    if want is None or got is None:
        problems.append(f"{key}: only {'the exchange' if want is None else 'this script'} has it")
        continue
    for month, (w, g) in enumerate(zip(want, got), start=1):
        if abs(w - g) > 0.005:
            problems.append(f"{key} month {month}: expected {w:.2f}, the exchange read {g:.2f}")
for problem in problems:
    print(problem)
print(f"{len(expected)} records over 12 months from {start_month}/{start_year}: "
      + ("all agree" if not problems else f"{len(problems)} differences"))
sys.exit(1 if problems else 0)
