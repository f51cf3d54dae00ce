#!/usr/bin/env bash
# Start to main window, and memory with the sample plan open: the program beside LibreOffice Writer holding the
# same plan as .docx, on one Xvfb display, runs alternated. Prints both rows and their ratios.
# Needs xvfb, xdotool and libreoffice-writer. Usage: WXN8_App/bench/compare-writer.sh [BUILD_DIR] [RUNS]
set -euo pipefail
B=$(realpath "${1:-build}")
RUNS=${2:-5}
SAMPLE="$B/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp"
R=$(mktemp -d)
. "$(dirname "$0")/display.sh"
start_display :77
make_account "$R"
mkdir -p "$R/lo"
cp "$SAMPLE" "$R/plan.sbp"
cp "${SAMPLE%.sbp}.xlsx" "$R/plan.xlsx"
"$B/WXN8_PlanData/tests/tools/plantool/plantool" todoc "$SAMPLE" "$R/plan.docx" >/dev/null 2>&1

WXN8=("$B/WXN8_App/WXN8_App" /id=SBP)
WRITER=(soffice -env:UserInstallation=file://$R/lo --norestore --nologo)
# The main windows' titles: the edition's product name, and the new document's.
WXN8_TITLE='Plan Writer$'
WRITER_TITLE='Writer$'
# A first start of each makes its profile and warms the disk cache; it is not counted.
"${WRITER[@]}" --headless --terminate_after_init >/dev/null 2>&1 || true

now() { date +%s.%N; }

# Runs a command in its own session; prints its session id.
start() {
    setsid "$@" >/dev/null 2>&1 &
    echo $!
}

stop() {
    pkill -KILL -s "$1" 2>/dev/null || true
    while pgrep -s "$1" >/dev/null; do sleep 0.05; done
}

# Whether the session $1 shows a window whose title matches $2.
visible() {
    local pid
    for pid in $(pgrep -s "$1"); do
        xdotool search --onlyvisible --pid "$pid" --name "$2" >/dev/null 2>&1 && return 0
    done
    return 1
}

# Seconds from start to the mapped main window (its title matching $1) of the command that follows; the program's
# splash window, shown first, does not count.
window_time() {
    local t0 sid title=$1
    shift
    t0=$(now)
    sid=$(start "$@")
    until visible "$sid" "$title"; do sleep 0.02; done
    echo "$(now) - $t0" | bc
    stop "$sid"
}

# Resident memory in MB of the session's processes, 12 s after start with the file open (if any): the sum, the
# number of processes, the first process's own, and the sum of their proportional sizes (a page that n processes
# share counts 1/n in each).
memory() {
    local sid kb own pss pid
    sid=$(start "$@")
    sleep 12
    kb=$(ps -o rss= --sid "$sid" | awk '{s += $1} END {print s}')
    own=$(ps -o rss= -p "$sid" | awk '{print $1}')
    pss=0
    for pid in $(pgrep -s "$sid"); do
        pss=$((pss + $(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)))
    done
    echo "$((kb / 1024)) $(pgrep -s "$sid" | wc -l) $((own / 1024)) $((pss / 1024))"
    stop "$sid"
}

window_time "$WXN8_TITLE" "${WXN8[@]}" >/dev/null
wxn8_times=()
writer_times=()
for ((i = 0; i < RUNS; i++)); do
    wxn8_times+=("$(window_time "$WXN8_TITLE" "${WXN8[@]}")")
    writer_times+=("$(window_time "$WRITER_TITLE" "${WRITER[@]}" --writer)")
done
read -r wxn8_mb wxn8_processes wxn8_own wxn8_pss < <(memory "${WXN8[@]}" "$R/plan.sbp")
read -r _ _ wxn8_own_empty _ < <(memory "${WXN8[@]}")
read -r writer_mb writer_processes _ writer_pss < <(memory "${WRITER[@]}" "$R/plan.docx")

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
wxn8_median=$(median "${wxn8_times[@]}")
writer_median=$(median "${writer_times[@]}")
printf 'start to main window, %d runs (s)\n' "$RUNS"
printf '  WXN8    %s  median %.2f\n' "${wxn8_times[*]}" "$wxn8_median"
printf '  Writer  %s  median %.2f\n' "${writer_times[*]}" "$writer_median"
printf '  ratio   %.2f\n' "$(echo "$wxn8_median / $writer_median" | bc -l)"
printf 'memory with the sample plan open, 12 s after start (MB, summed over processes)\n'
printf '  WXN8    %d in %d processes\n' "$wxn8_mb" "$wxn8_processes"
printf '          the program itself %d, of which the plan %d (its own process without a plan: %d)\n' \
    "$wxn8_own" "$((wxn8_own - wxn8_own_empty))" "$wxn8_own_empty"
printf '  Writer  %d in %d processes\n' "$writer_mb" "$writer_processes"
printf '  ratio   %.2f\n' "$(echo "$wxn8_mb / $writer_mb" | bc -l)"
printf 'the same, proportional (PSS: a page shared by n processes counts 1/n in each; MB)\n'
printf '  WXN8 %d, Writer %d, ratio %.2f\n' "$wxn8_pss" "$writer_pss" "$(echo "$wxn8_pss / $writer_pss" | bc -l)"
