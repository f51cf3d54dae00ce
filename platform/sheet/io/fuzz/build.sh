#!/bin/sh
# Builds the libFuzzer target with clang, outside the CMake build:
#   platform/sheet/io/fuzz/build.sh /tmp/fuzz && /tmp/fuzz/workbook-fuzz -max_total_time=600 /tmp/fuzz/corpus
set -e
out=${1:-/tmp/workbook-fuzz}
root=$(cd "$(dirname "$0")/../../../.." && pwd)
mkdir -p "$out/obj"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER -I$root $(pkg-config --cflags Qt6Core libxml-2.0 minizip libdeflate)"
moc=/usr/lib/qt6/libexec/moc
for h in $(grep -l Q_OBJECT "$root"/platform/sheet/*.h); do
    m="$out/obj/moc_$(basename "$h" .h).cpp"
    [ "$m" -nt "$h" ] || "$moc" -I"$root" "$h" -o "$m"
done
sources="$(ls "$out"/obj/moc_*.cpp) $root/platform/sheet/io/fuzz/WorkbookFuzz.cpp $(ls "$root"/platform/sheet/io/*.cpp | grep -v WorkbookFile.cpp) \
    $(ls "$root"/platform/sheet/*.cpp)"
newest=$(ls -t "$root"/platform/sheet/*.h "$root"/platform/sheet/io/*.h | head -n 1)
for s in $sources; do
    o="$out/obj/$(basename "$s" .cpp).o"
    [ "$o" -nt "$s" ] && [ "$o" -nt "$newest" ] || echo "$s"
done | xargs -P4 -I{} sh -c "clang++ $flags -c {} -o $out/obj/\$(basename {} .cpp).o"
clang++ -fsanitize=fuzzer,address,undefined "$out"/obj/*.o $(pkg-config --libs Qt6Core libxml-2.0 minizip libdeflate) -lz \
    -o "$out/workbook-fuzz"
