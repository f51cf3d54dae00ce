#!/bin/sh
# Checks that the misspelled words the spelling test expects are those the hunspell program lists for the same
# fixture text (EditTextSpellingWebTest.cpp, kFixture and kMisspelled). Needs the hunspell program
# (apt-get install hunspell); ./test does not run it.
set -eu
fixture='Our bakry sells fresh bread and pastrys to the neighbourhood.
We recieve flour every morning, and our custommers pay by card. Revenue in 2025 was 120,000 dollars.'
expected='bakry
pastrys
neighbourhood
recieve
custommers'
if ! command -v hunspell >/dev/null 2>&1; then
    echo "hunspell is not installed; nothing checked" >&2
    exit 77
fi
listed=$(printf '%s\n' "$fixture" | hunspell -d en_US -l)
if [ "$listed" != "$expected" ]; then
    printf 'hunspell lists:\n%s\nthe test expects:\n%s\n' "$listed" "$expected" >&2
    exit 1
fi
echo "the spelling test's words are hunspell's"
