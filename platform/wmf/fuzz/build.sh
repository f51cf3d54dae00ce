#!/bin/sh
# Builds the libFuzzer target for the metafile reader and player with clang, outside the CMake build:
#   platform/wmf/fuzz/build.sh /tmp/wmf-fuzz && LSAN_OPTIONS=suppressions=platform/wmf/fuzz/lsan.supp \
#       /tmp/wmf-fuzz/wmf-fuzz -max_total_time=300 -rss_limit_mb=4096 \
#       -dict=platform/wmf/fuzz/wmf.dict /tmp/wmf-fuzz/corpus
set -e
out=${1:-/tmp/wmf-fuzz}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$out/obj" "$out/corpus"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER -I$root \
    $(pkg-config --cflags Qt6Gui)"
sources="$root/platform/wmf/fuzz/MetafileFuzz.cpp $(ls "$root"/platform/wmf/*.cpp) $root/platform/files/AtomicFile.cpp"
newest=$(ls -t "$root"/platform/wmf/*.h | head -n 1)
for s in $sources; do
    o="$out/obj/$(basename "$s" .cpp).o"
    [ "$o" -nt "$s" ] && [ "$o" -nt "$newest" ] || echo "$s"
done | xargs -P2 -I{} sh -c "clang++ $flags -c {} -o $out/obj/\$(basename {} .cpp).o"
clang++ -fsanitize=fuzzer,address,undefined "$out"/obj/*.o $(pkg-config --libs Qt6Gui) -o "$out/wmf-fuzz"
# Seeds: the metafiles of the tests.
cp "$root"/platform/wmf/tests/fixtures/*.wmf "$out/corpus/" 2>/dev/null || true
