#!/bin/sh
# Runs the program unattended on received plans that point outside their folder, under strace, and checks that no
# system call opens, writes, renames, removes or changes anything outside the plan's folder: a workbook that is a
# link to the user's own text file, to a workbook elsewhere, and a link that points nowhere. Each case has its own
# HOME and temporary folder, a canary folder beside the plan, and answers Yes to the damaged-workbook question
# before File, Save.
# Usage: check_hostile_plans.sh BUILD_DIR. Needs strace; CI does not run it.
set -eu
build=${1:?build folder}
build=$(cd "$build" && pwd)
program="$build/WXN8_App/WXN8_App"
edition="$build/templates/SmallBusinessPlan"
status=0

run_case() {
    name=$1
    root=$(mktemp -d -p "${TMPDIR:-/tmp}")
    mkdir -p "$root/home" "$root/tmp" "$root/machine" "$root/user" "$root/common" "$root/received" "$root/canary"
    cp "$edition/Samples/HarbourStreetBakery.sbp" "$root/received/plan.sbp"
    case $name in
    text) printf 'Call the bank on Monday.\n' >"$root/canary/notes.txt" ;;
    workbook) cp "$edition/Samples/HarbourStreetBakery.xlsx" "$root/canary/notes.txt" ;;
    dangling) ;;
    esac
    ln -s "$root/canary/notes.txt" "$root/received/plan.xlsx"
    before=$(cd "$root/canary" && ls -A && find . -type f -exec sha256sum {} + | sort)

    (
    export HOME="$root/home" TMPDIR="$root/tmp" WXN8_MACHINE_SETTINGS="$root/machine"
    export WXN8_USER_SETTINGS="$root/user" WXN8_COMMON_DATA="$root/common" QT_QPA_PLATFORM=offscreen
    export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
    unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME DISPLAY WAYLAND_DISPLAY
    # The edition registered as an installer does, on a machine past its first run.
    "$build/templates/installedition" "$edition" >/dev/null
    for value in RanOnce=-1 WebUpdate=0 FMK=0; do
        "$build/platform/settings/tests/tools/settingstool" set machine 'Software\Quendral Software\8.0' \
            "${value%%=*}" sz "${value#*=}" >/dev/null
    done
    WXN8_TEST_ANSWERS=yes \
    WXN8_TEST_ACTIONS='<actions><a type="updatesetting" datatype="8" id="PlanTitle" value="Harbour Bakery Ltd"/><a type="invoke">File_Save</a></actions>' \
        strace -f -qq -o "$root/trace" \
        -e trace=open,openat,openat2,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,mkdir,mkdirat,rmdir,chmod,fchmodat,chown,lchown,fchownat,utimensat,setxattr,lsetxattr,removexattr \
        "$program" /id=SBP "$root/received/plan.sbp" >"$root/out" 2>&1 || true
    )

    after=$(cd "$root/canary" && ls -A && find . -type f -exec sha256sum {} + | sort)
    touched=$(grep -F "$root/canary" "$root/trace" || true)
    if [ -n "$touched" ] || [ "$before" != "$after" ]; then
        echo "FAIL $name: outside the plan's folder:"
        echo "$touched" | head -20
        status=1
    elif [ ! -L "$root/received/plan.damaged.xlsx" ] || [ -L "$root/received/plan.xlsx" ] || [ ! -f "$root/received/plan.xlsx" ]; then
        echo "FAIL $name: the link was not moved aside and replaced by a workbook"
        ls -l "$root/received"
        grep -E '^(prompt|message|error)' "$root/out" || tail -5 "$root/out"
        status=1
    else
        echo "ok   $name"
    fi
    rm -rf "$root"
}

for name in text workbook dangling; do
    run_case "$name"
done
exit $status
