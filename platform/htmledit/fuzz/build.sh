#!/bin/sh
# Builds the libFuzzer targets for the rich-text reader and the paste cleaner with clang, outside the CMake build:
#   platform/htmledit/fuzz/build.sh /tmp/htmledit-fuzz
#   /tmp/htmledit-fuzz/rtf-fuzz -max_total_time=300 /tmp/htmledit-fuzz/rtf-corpus
#   /tmp/htmledit-fuzz/paste-fuzz -max_total_time=300 /tmp/htmledit-fuzz/paste-corpus
set -e
out=${1:-/tmp/htmledit-fuzz}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$out/obj" "$out/rtf-corpus" "$out/paste-corpus"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER -I$root \
    $(pkg-config --cflags Qt6Core libxml-2.0)"
dir=$root/platform/htmledit
for s in "$dir/RtfReader.cpp" "$dir/HtmlPasteCleaner.cpp" "$dir/TopicMarkup.cpp" "$root/platform/html/HtmlEscape.cpp" \
    "$dir/fuzz/RtfFuzz.cpp" "$dir/fuzz/PasteCleanerFuzz.cpp"; do
    echo "$s"
done | xargs -P2 -I{} sh -c "clang++ $flags -c {} -o $out/obj/\$(basename {} .cpp).o"
libs="$(pkg-config --libs Qt6Core libxml-2.0)"
clang++ -fsanitize=fuzzer,address,undefined "$out/obj/RtfReader.o" "$out/obj/HtmlEscape.o" "$out/obj/RtfFuzz.o" $libs \
    -o "$out/rtf-fuzz"
clang++ -fsanitize=fuzzer,address,undefined "$out/obj/HtmlPasteCleaner.o" "$out/obj/TopicMarkup.o" \
    "$out/obj/PasteCleanerFuzz.o" $libs \
    -o "$out/paste-fuzz"
# Seeds: the rich text of the tests, and pages and fragments of the tests.
cp "$dir"/tests/fixtures/rtf/*.rtf "$out/rtf-corpus/"
printf '%s' '{\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\pard\qc\f0\fs20\cf1 a\b b\par{\listtext 1.\tab}\ls1 c\par\trowd\cellx1000\pard\intbl d\cell\row{\field{\*\fldinst HYPERLINK "x"}{\fldrslt y}}{\pict\pngblip 00}}' \
    > "$out/rtf-corpus/seed-small.rtf"
cp "$dir"/tests/fixtures/rtf/*.html "$out/paste-corpus/"
printf '%s' '<!--StartFragment--><p style="color:red" onclick="x"><v:imagedata src="a.png"/><![if !vml]><img src="http://x/y"><![endif]><a href="javascript:x">a</a><script>x</script></p><!--EndFragment-->' \
    > "$out/paste-corpus/seed-small.html"
