#!/bin/sh
# Builds the libFuzzer target for the script parser with clang, outside the CMake build:
#   platform/script/fuzz/build.sh /tmp/parser-fuzz && /tmp/parser-fuzz/parser-fuzz -max_total_time=300 /tmp/parser-fuzz/corpus
set -e
out=${1:-/tmp/parser-fuzz}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$out/obj" "$out/corpus"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER -I$root $(pkg-config --cflags Qt6Core)"
moc=/usr/lib/qt6/libexec/moc
for h in $(grep -l Q_OBJECT "$root"/platform/script/*.h "$root"/platform/com/*.h); do
    m="$out/obj/moc_$(basename "$h" .h).cpp"
    [ "$m" -nt "$h" ] || "$moc" -I"$root" "$h" -o "$m"
done
sources="$(ls "$out"/obj/moc_*.cpp) $root/platform/script/fuzz/ParserFuzz.cpp $(ls "$root"/platform/script/*.cpp) \
    $(ls "$root"/platform/com/*.cpp)"
newest=$(ls -t "$root"/platform/script/*.h "$root"/platform/com/*.h | head -n 1)
for s in $sources; do
    o="$out/obj/$(basename "$s" .cpp).o"
    [ "$o" -nt "$s" ] && [ "$o" -nt "$newest" ] || echo "$s"
done | xargs -P2 -I{} sh -c "clang++ $flags -c {} -o $out/obj/\$(basename {} .cpp).o"
clang++ -fsanitize=fuzzer,address,undefined "$out"/obj/*.o $(pkg-config --libs Qt6Core) -o "$out/parser-fuzz"
# Seeds: the scripts the tests run.
cp "$root"/platform/script/tests/fixtures/*.vbs "$out/corpus/" 2>/dev/null || true
