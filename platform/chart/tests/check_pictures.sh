#!/usr/bin/env bash
# Checks the chart pictures the tests wrote with ImageMagick: JPEG quality 65, and that GIF, BMP and PNG files
# are what their names say. Needs `identify` (imagemagick); the test suite does not.
# Usage: platform/chart/tests/check_pictures.sh [build folder]
set -euo pipefail
build="${1:-build}"
folder="$build/screenshots/chart"
command -v identify >/dev/null || { echo "identify (imagemagick) is not installed"; exit 2; }
[ -f "$folder/picture-chart.jpg" ] || { echo "run platform_chart_tests first"; exit 2; }
status=0
quality="$(identify -verbose "$folder/picture-chart.jpg" | sed -n 's/^ *Quality: *//p')"
if [ "$quality" = "65" ]; then echo "JPEG quality 65: ok"; else echo "JPEG quality is '$quality', not 65"; status=1; fi
for pair in gif:GIF bmp:BMP png:PNG; do
    ext="${pair%%:*}"; want="${pair##*:}"
    got="$(identify -format '%m' "$folder/picture-chart.$ext")"
    case "$got" in "$want"*) echo "$ext is $got: ok" ;; *) echo "$ext is $got, not $want"; status=1 ;; esac
done
exit $status
