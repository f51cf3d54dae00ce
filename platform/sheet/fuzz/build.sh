#!/bin/sh
# Builds the libFuzzer target for formulas with clang, outside the CMake build:
#   platform/sheet/fuzz/build.sh /tmp/formula-fuzz && /tmp/formula-fuzz/formula-fuzz -max_total_time=300 /tmp/formula-fuzz/corpus
set -e
out=${1:-/tmp/formula-fuzz}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$out/obj" "$out/corpus"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER -I$root $(pkg-config --cflags Qt6Core)"
moc=/usr/lib/qt6/libexec/moc
for h in $(grep -l Q_OBJECT "$root"/platform/sheet/*.h); do
    m="$out/obj/moc_$(basename "$h" .h).cpp"
    [ "$m" -nt "$h" ] || "$moc" -I"$root" "$h" -o "$m"
done
sources="$(ls "$out"/obj/moc_*.cpp) $root/platform/sheet/fuzz/FormulaFuzz.cpp $(ls "$root"/platform/sheet/*.cpp)"
newest=$(ls -t "$root"/platform/sheet/*.h | head -n 1)
for s in $sources; do
    o="$out/obj/$(basename "$s" .cpp).o"
    [ "$o" -nt "$s" ] && [ "$o" -nt "$newest" ] || echo "$s"
done | xargs -P2 -I{} sh -c "clang++ $flags -c {} -o $out/obj/\$(basename {} .cpp).o"
clang++ -fsanitize=fuzzer,address,undefined "$out"/obj/*.o $(pkg-config --libs Qt6Core) -o "$out/formula-fuzz"
# Seeds: the formulas of the test book, one per input.
i=0
cut -f2 "$root"/platform/sheet/tests/fixtures/formula-book.txt | sed -n 's/^=//p' | while read -r f; do
    i=$((i + 1)); printf '%s' "$f" > "$out/corpus/seed$i"
done
