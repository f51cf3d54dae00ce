#!/bin/sh
# Builds the libFuzzer target with clang, outside the CMake build:
#   platform/wordproc/fuzz/build.sh /tmp/docx-fuzz && /tmp/docx-fuzz/docx-fuzz -max_total_time=300 /tmp/docx-fuzz/corpus
set -e
out=${1:-/tmp/docx-fuzz}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$out/obj" "$out/corpus"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER -I$root \
    $(pkg-config --cflags Qt6Core minizip libdeflate libxml-2.0)"
sources="$root/platform/wordproc/fuzz/DocxFuzz.cpp $root/platform/wordproc/DocxReader.cpp \
    $root/platform/wordproc/DocxWriter.cpp $root/platform/wordproc/WordDocument.cpp \
    $root/platform/sheet/io/ZipReader.cpp $root/platform/sheet/io/ZipWriter.cpp $root/platform/sheet/io/ZipMemory.cpp \
    $root/platform/files/AtomicFile.cpp $root/platform/htmledit/TopicMarkup.cpp"
newest=$(ls -t "$root"/platform/wordproc/*.h "$root"/platform/sheet/io/Zip*.h "$root"/platform/htmledit/TopicMarkup.h | head -n 1)
for s in $sources; do
    o="$out/obj/$(basename "$s" .cpp).o"
    [ "$o" -nt "$s" ] && [ "$o" -nt "$newest" ] || echo "$s"
done | xargs -P4 -I{} sh -c "clang++ $flags -c {} -o $out/obj/\$(basename {} .cpp).o"
clang++ -fsanitize=fuzzer,address,undefined "$out"/obj/*.o $(pkg-config --libs Qt6Core minizip libdeflate libxml-2.0) -lz \
    -o "$out/docx-fuzz"
