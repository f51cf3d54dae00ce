# Sourced by the scripts beside it. Needs B (the build folder) and R (a scratch folder, removed at exit).

# Starts Xvfb on display $1 and waits until it answers.
start_display() {
    Xvfb "$1" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB=$!
    trap 'kill $XVFB 2>/dev/null || true; rm -rf "$R"' EXIT
    export DISPLAY=$1
    until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done
    # The browser engine's sandbox does not run as root.
    if [ "$(id -u)" -eq 0 ]; then
        export QTWEBENGINE_DISABLE_SANDBOX=1
    fi
}

# An account under $1: home, settings and temporary folders, the sample edition registered, no first-run questions.
make_account() {
    mkdir -p "$1"/{home,machine,user,common,tmp}
    export HOME=$1/home WXN8_MACHINE_SETTINGS=$1/machine WXN8_USER_SETTINGS=$1/user WXN8_COMMON_DATA=$1/common
    export TMPDIR=$1/tmp
    local st=$B/platform/settings/tests/tools/settingstool key='Software\Quendral Software\8.0' kv
    "$st" set machine "$key\\SBP" "" sz "$B/templates/SmallBusinessPlan" >/dev/null
    for kv in RanOnce=-1 WebUpdate=0 FMK=0; do "$st" set machine "$key" "${kv%%=*}" sz "${kv#*=}" >/dev/null; done
}
