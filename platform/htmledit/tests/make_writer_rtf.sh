#!/bin/sh
# Makes fixtures/rtf/writer-topic.rtf again: the rich text a word processor (LibreOffice Writer) writes for the
# page fixtures/rtf/writer-topic.source.html. Needs soffice; the tests themselves do not.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/fixtures/rtf/writer-topic.source.html" "$work/writer-topic.html"
cp "$here/fixtures/rtf/dot.png" "$work/dot.png"
soffice -env:UserInstallation="file://$work/profile" --headless --infilter="HTML (StarWriter)" \
    --convert-to 'rtf:Rich Text Format' --outdir "$work/out" "$work/writer-topic.html" >/dev/null
cp "$work/out/writer-topic.rtf" "$here/fixtures/rtf/writer-topic.rtf"
echo "wrote $here/fixtures/rtf/writer-topic.rtf"
