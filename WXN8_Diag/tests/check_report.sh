#!/usr/bin/env bash
# Runs the diagnostics on the built program, recorded in a folder whose name holds "&" and "<", and checks the report
# with xmllint. Usage: WXN8_Diag/tests/check_report.sh [BUILD_FOLDER]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/machine" "$work/R&D <1>"
cp "$build/WXN8_App/WXN8_App" "$work/R&D <1>/"
export WXN8_MACHINE_SETTINGS="$work/machine" WXN8_USER_SETTINGS="$work/user" HOME="$work"
"$build/WXN8_Update/installprograms" "$build" > /dev/null
"$build/templates/installedition" "$build/templates/SmallBusinessPlan" > /dev/null
sed -i "s|^@=sz:.*/WXN8_App/WXN8_App\$|@=sz:$work/R\\&D <1>/WXN8_App|" "$work/machine/registry.ini"
WXN8_TEST_ANSWERS= QT_QPA_PLATFORM=offscreen "$build/WXN8_Diag/WXN8_Diag" /id=SBP 2> /dev/null > "$work/report.xml"
xmllint --noout "$work/report.xml"
grep -q 'R&amp;D &lt;1&gt;' "$work/report.xml"
echo "report.xml is well-formed and names the program's folder escaped"
