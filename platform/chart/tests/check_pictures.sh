#!/usr/bin/env bash
# Checks the chart pictures the tests wrote with ImageMagick: JPEG quality 65, and that GIF, BMP and PNG files
# are what their names say; where `wmf2svg` (libwmf-bin) is installed, that it reads the metafiles and finds texts
# in them. Needs `identify` (imagemagick); the test suite needs neither.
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
if command -v wmf2svg >/dev/null; then
    for file in "$folder/picture-chart.wmf" "$build/screenshots/chartview/published-sales.wmf"; do
        [ -f "$file" ] || { echo "$file is missing: run the chart tests first"; status=1; continue; }
        svg="$(mktemp)"
        if wmf2svg -o "$svg" "$file" 2>/dev/null && grep -q '<svg' "$svg" && grep -q '<text' "$svg"; then
            echo "$(basename "$file") read by wmf2svg: ok"
        else
            echo "$(basename "$file") is not read by wmf2svg, or holds no text"; status=1
        fi
        rm -f "$svg"
    done
else
    echo "wmf2svg (libwmf-bin) is not installed: metafiles not checked"
fi
exit $status
