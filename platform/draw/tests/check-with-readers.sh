#!/bin/sh
# Hands the tree chart metafile that the drawing tests write to other programs that read metafiles, and checks
# that they find its boxes and texts. Needs file, wmf2svg (libwmf-bin) and soffice (LibreOffice); the test suite
# does not. Run the drawing tests first:
#   build/platform/draw/tests/platform_draw_tests && platform/draw/tests/check-with-readers.sh build
set -e
build=${1:-build}
wmf="$build/platform/draw/tests/tree-chart.wmf"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0
check() { # what, condition
    if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi
}

check "file calls it a Windows metafile" "file '$wmf' | grep -q 'Windows metafile'"

wmf2svg -o "$out/libwmf.svg" "$wmf"
# Three boxes and their three shadows; the texts come character by character.
check "libwmf finds six rectangles" "[ \$(grep -c '<rect' '$out/libwmf.svg') -eq 6 ]"
letters=$(sed -n 's/^[[:space:]]*>\(.*\)<\/text>$/\1/p' "$out/libwmf.svg" | tr -d '\n')
for text in Owner "Jane Miller" Sales "Tom Baker" Operations "Ana Ruiz"; do
    check "libwmf finds $text" "echo '$letters' | grep -q '$text'"
done
check "libwmf keeps solid fills opaque" "! grep -q 'fill-opacity:0.5' '$out/libwmf.svg'"

HOME="$out" soffice --headless --convert-to svg --outdir "$out" "$wmf" >/dev/null 2>&1
for text in Owner "Jane Miller" Sales "Tom Baker" Operations "Ana Ruiz"; do
    check "LibreOffice finds $text" "grep -q '$text' '$out/tree-chart.svg'"
done
HOME="$out" soffice --headless --convert-to png --outdir "$out" "$wmf" >/dev/null 2>&1
check "LibreOffice renders it" "[ -s '$out/tree-chart.png' ]"
[ -z "$KEEP" ] || cp "$out"/*.svg "$out"/*.png "$KEEP"/

[ $fail -eq 0 ] && echo "all checks passed"
exit $fail
