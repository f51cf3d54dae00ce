#!/usr/bin/env bash
# The waits a user meets, in seconds, the program shown on an Xvfb display with the sample edition and a fresh home:
# a new plan from the Welcome window to the Plan Setup window (a key press timed until the window is mapped), and,
# on the sample plan, a topic, the sales chart, the organisation chart and the whole plan printed to PDF (each as the
# program's own command, timed by the program). A first start warms the disk cache and is not counted.
# Needs xvfb and xdotool. Usage: WXN8_App/bench/waits.sh [BUILD_DIR] [RUNS]
set -euo pipefail
B=$(realpath "${1:-build}")
RUNS=${2:-3}
R=$(mktemp -d)
. "$(dirname "$0")/display.sh"
start_display :78
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME WAYLAND_DISPLAY QT_QPA_PLATFORM

# A fresh account for each start.
fresh() {
    rm -rf "$R/account"
    make_account "$R/account"
    mkdir -p "$R/account/work"
}
WXN8=$B/WXN8_App/WXN8_App
SAMPLE=$B/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp
TOPIC=10000000000000000000000000000110
CHART=30000000000000000000000000000400
ORGCHART=50000000000000000000000000000100

now() { date +%s.%N; }

# Fails the run when a command keeps the program busy for two minutes.
deadline() {
    if [ $((SECONDS - $1)) -gt 120 ]; then
        echo "no answer from the program within two minutes" >&2
        exit 1
    fi
}

# Ends a program started here and waits until it is gone.
end() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Seconds from Return on the Welcome window (a new plan) to the mapped Plan Setup window.
new_plan_wait() {
    fresh
    (cd "$R/account/work" && exec "$WXN8" /id=SBP) >/dev/null 2>&1 &
    local pid=$! w t0 started=$SECONDS
    until w=$(xdotool search --onlyvisible --name '^Welcome$' 2>/dev/null); do
        deadline $started
        sleep 0.05
    done
    # The main window settles behind the Welcome window first.
    sleep 1
    # A window found may be gone by the time the key is sent: the key goes to the one showing then.
    t0=$(now)
    until xdotool key --window "$(xdotool search --onlyvisible --name '^Welcome$' | tail -n 1)" Return 2>/dev/null; do
        deadline $started
        t0=$(now)
    done
    until xdotool search --onlyvisible --name '^Plan Setup$' >/dev/null 2>&1; do
        deadline $started
        sleep 0.02
    done
    echo "$(now) - $t0" | bc
    end $pid
}

# The program's own times of the topic, chart, organisation chart and PDF commands on a copy of the sample plan:
# four figures in seconds.
sample_plan_waits() {
    fresh
    local work=$R/account/work
    cp "$SAMPLE" "$work/plan.sbp"
    cp "${SAMPLE%.sbp}.xlsx" "$work/plan.xlsx"
    chmod u+w "$work/plan.sbp" "$work/plan.xlsx"
    local actions="<actions><a type=\"showitem\" id=\"$TOPIC\"/><a type=\"showitem\" id=\"$CHART\"/>"
    actions+="<a type=\"showitem\" id=\"$ORGCHART\"/><a type=\"script\"><![CDATA[Set job = Application.PrintObject
job.Go Application.Document.Plandata.Outline.Nodes, 6, \"$work/plan.pdf\"
Set Application.PrintObject = Nothing]]></a></actions>"
    (cd "$work" && WXN8_TEST_ACTIONS=$actions exec "$WXN8" /id=SBP plan.sbp) >"$R/actions.txt" 2>&1 &
    local pid=$! started=$SECONDS
    until grep -q '^actions done' "$R/actions.txt"; do
        deadline $started
        sleep 0.1
    done
    end $pid
    grep '^action ' "$R/actions.txt" | awk '{ printf "%.2f ", $3 / 1000 }'
    echo
}

# The first start is not counted.
new_plan_wait >/dev/null
printf '%-4s %9s %7s %7s %9s %5s\n' run new-plan topic chart orgchart pdf
for i in $(seq "$RUNS"); do
    new=$(new_plan_wait)
    read -r topic chart orgchart pdf <<<"$(sample_plan_waits)"
    printf '%-4s %9.2f %7s %7s %9s %5s\n' "$i" "$new" "$topic" "$chart" "$orgchart" "$pdf"
done
