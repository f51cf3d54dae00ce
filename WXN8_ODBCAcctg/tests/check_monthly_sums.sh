#!/usr/bin/env bash
# Computes the monthly sums of the two fixture companies again with sqlite3, straight from the fixture SQL, and
# compares them with the sums the exchange read through ODBC (written by the MonthlySumsReport tests).
# Usage: check_monthly_sums.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sqlite3 "$work/workshop.db" < "$here/fixtures/myob-company.sql"
sqlite3 "$work/catering.db" < "$here/fixtures/sage-company.sql"

QT_QPA_PLATFORM=offscreen "$build/WXN8_ODBCAcctg/tests/WXN8_ODBCAcctg_tests" \
    --gtest_filter='Cases/MonthlySumsReport.*' >/dev/null
actual="$build/WXN8_ODBCAcctg/monthly-sums"

workshop() { # month year
    local m=$1 y=$2 s p yr cols_act="" cols_wage=""
    for s in $(seq 1 12); do
        p=$(( (s - 1 + m - 1) % 12 + 1 ))
        if (( m == 1 || p >= m )); then yr=$y; else yr=$((y + 1)); fi
        # The closing entries of a period past the twelfth add to the twelfth.
        cols_act+=" || '|' || printf('%.2f', COALESCE((SELECT Amount FROM AccountActivities x WHERE x.AccountID = l.id
            AND x.FinancialYear = $yr AND x.Period = $p AND x.Amount IS NOT NULL ORDER BY x.rowid DESC LIMIT 1), 0)
            + CASE WHEN $p = 12 THEN COALESCE((SELECT SUM(Amount) FROM AccountActivities x WHERE x.AccountID = l.id
            AND x.FinancialYear = $yr AND x.Period > 12), 0) ELSE 0 END)"
        cols_wage+=" || '|' || printf('%.2f', COALESCE((SELECT SUM(Dollars) FROM WageDollarHistory x
            WHERE x.CardRecordID = l.id AND x.PayrollYear = $yr AND (x.Period = $p OR ($p = 12 AND x.Period > 12))), 0))"
    done
    local kind class
    for kind in expense:EXP income:I cost:COG; do
        class=${kind#*:}
        sqlite3 "$work/workshop.db" "SELECT '${kind%%:*}|' || l.id $cols_act FROM (SELECT rowid AS pos,
            AccountID AS id FROM Accounts a WHERE AccountClassificationID = '$class' AND AccountLevel = 3 AND NOT EXISTS
            (SELECT 1 FROM Accounts b WHERE b.AccountClassificationID = '$class' AND b.AccountLevel = 3 AND
            lower(b.AccountName) = lower(a.AccountName) AND b.rowid < a.rowid)) l ORDER BY l.pos"
    done
    sqlite3 "$work/workshop.db" "SELECT 'employee|' || l.id $cols_wage FROM (SELECT rowid AS pos, CardRecordID AS id
        FROM Employees a WHERE NOT EXISTS (SELECT 1 FROM Employees b WHERE lower(b.Name) = lower(a.Name)
        AND b.rowid < a.rowid)) l ORDER BY l.pos"
}

catering() { # month year
    local m=$1 y=$2 start financial s month year k p column
    start=$(sqlite3 "$work/catering.db" "SELECT Start_Month FROM Company")
    financial=$(sqlite3 "$work/catering.db" "SELECT Financial_Year FROM Company")
    local kind list low high sign cols
    for kind in expense:7000:9999:1 income:4000:4999:-1 cost:5000:6999:1; do
        IFS=: read -r list low high sign <<<"$kind"
        cols=""
        for s in $(seq 1 12); do
            month=$(( (m - 1 + s - 1) % 12 + 1 ))
            year=$(( y + (m - 1 + s - 1) / 12 ))
            k=$(( financial - year )); p=$month
            if (( start != 1 )); then
                p=$(( month - start + 1 ))
                if (( p <= 0 )); then p=$((p + 12)); k=$((k + 1)); fi
            fi
            if (( k < 0 || k > 4 )); then column=""
            elif (( k == 0 )); then column="Balance_Mth$p"
            elif (( k == 1 )); then column="Prior_Yr_Mth$p"
            else column="Prior_Yr${k}_Mth$p"; fi
            if [ -z "$column" ]; then
                cols+=" || '|0.00'"
            else
                cols+=" || '|' || printf('%.2f', $sign * COALESCE((SELECT x.$column FROM Nominal_Ledger x
                    WHERE lower(x.Name) = lower(l.Name) AND x.Account_Ref >= $low AND x.Account_Ref <= $high
                    AND x.$column IS NOT NULL ORDER BY x.rowid DESC LIMIT 1), 0))"
            fi
        done
        sqlite3 "$work/catering.db" "SELECT '$list|' || l.Account_Ref $cols FROM (SELECT rowid AS pos, * FROM
            Nominal_Ledger a WHERE Account_Ref >= $low AND Account_Ref <= $high AND NOT EXISTS (SELECT 1 FROM
            Nominal_Ledger b WHERE b.Account_Ref >= $low AND b.Account_Ref <= $high AND lower(b.Name) = lower(a.Name)
            AND b.rowid < a.rowid)) l ORDER BY l.pos"
    done
}

status=0
for case in workshop:7:2023 workshop:1:2024 workshop:7:2024 catering:4:2023 catering:1:2024 catering:4:2024; do
    IFS=: read -r company month year <<<"$case"
    name="$company-$year-$(printf '%02d' "$month")"
    "$company" "$month" "$year" >"$work/$name.expected"
    if diff -u "$work/$name.expected" "$actual/$name.csv"; then
        echo "$name: $(wc -l <"$work/$name.expected") records agree"
    else
        status=1
    fi
done
exit $status
