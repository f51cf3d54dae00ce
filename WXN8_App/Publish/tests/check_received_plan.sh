#!/bin/sh
# Runs the received-plan tests (a plan whose markup names files outside it and addresses on the loopback listener,
# exported, previewed and printed by the program) under strace, and lists every file of those outside folders that
# the program or its helpers opened and every connection they made, beside the tests' own watch.
# Usage: check_received_plan.sh BUILD_DIR. Needs strace.
set -eu
build=$(cd "${1:?build folder}" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox" \
    strace -f -qq -e trace=open,openat,connect -o "$log" \
    "$build/WXN8_App/Publish/tests/WXN8_App_Publish_tests" --gtest_filter='*ReceivedPlan*' >/dev/null 2>&1 ||
    echo "the tests themselves failed: run them without strace for the reason" >&2
# The first process is the test program, which makes the outside files; every other one is the program or a helper.
tests=$(head -n 1 "$log" | cut -d' ' -f1)
opened=$(grep -v "^$tests " "$log" | grep -E 'open(at)?\(' | grep '/work/outside/' || true)
# The print system's own port (631) is asked for printers by every print job.
called=$(grep -v "^$tests " "$log" | grep 'connect(' | grep 'inet_addr("127.0.0.1")' | grep -v 'htons(631)' || true)
status=0
if [ -n "$opened" ]; then
    echo "FAIL: files outside the plan were opened:" >&2
    echo "$opened" >&2
    status=1
fi
if [ -n "$called" ]; then
    echo "FAIL: the loopback listener was called:" >&2
    echo "$called" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "OK: nothing outside the plan was opened and no address was called"
exit "$status"
