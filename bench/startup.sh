#!/usr/bin/env bash
# The game against bare programs, side by side in one run; see bench/README.md.
# Usage: bench/startup.sh BUILD_DIR
#
# Prints the figures of each run, then one table: each figure of the game,
# its floor, the ratio and whether the target is met. Exits non-zero only when
# a program failed to run; a missed target is reported, not failed, and
# missing build targets skip the benchmark.
set -u

build=${1:-build}
runs=${RUNS:-11}
idle=${IDLE_SECONDS:-10}
settle=${SETTLE_SECONDS:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
game=$build/escape
# The program with the demo scene's scripts (tests/CMakeLists.txt): the music round's.
demo=$build/tests/escape_demo
floor=$build/bench/bench_floor
ops=$build/bench/bench_game_ops

for bin in "$game" "$demo" "$floor" "$ops"; do
    if [ ! -x "$bin" ]; then
        echo "bench: $bin is not built; skipping"
        exit 0
    fi
done

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- one X server for every run, large enough for a 1440x2560 window
if [ -z "${DISPLAY:-}" ]; then
    n=99
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1440x2560x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -e "/tmp/.X11-unix/X$n" ]; then
        echo "bench: Xvfb did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$n"
fi
export SDL_VIDEODRIVER=x11
# An open audio device for every program, also on machines without a sound
# card (SDL's dummy device plays in real time, in periods, like a card).
export SDL_AUDIODRIVER=${BENCH_AUDIODRIVER:-dummy}

png=$root/Assets/Resources/title/title.png
clip=$root/Assets/Resources/se/soundlogo36.wav
for f in "$png" "$clip"; do
    [ -f "$f" ] || { echo "bench: $f is missing" >&2; exit 1; }
done

# The music scene: the title picture and one looping clip (tests/demo's DemoMusic).
music=$tmp/music
mkdir -p "$music/Scenes" "$music/Resources/title" "$music/Resources/se"
cp "$png" "$music/Resources/title/"
cp "$clip" "$music/Resources/se/"
echo '{"scenes": ["music"]}' >"$music/Scenes/scenes.json"
cat >"$music/Scenes/music.json" <<'JSON'
{ "objects": [
  { "name": "Title", "components": [
      { "type": "UIRect", "anchor": [0.5, 0.5], "offset": [0, 0], "size": [800, 1400], "order": 0 },
      { "type": "UIImage", "sprite": "title/title" } ] },
  { "name": "Music", "components": [
      { "type": "AudioChannel", "clip": "se/soundlogo36", "loop": true },
      { "type": "DemoMusic", "fields": { "music": "Music" } } ] }
] }
JSON

failed=0

cpu_ns() {  # CPU time of every thread of a process, in ns
    local t=0 f a
    for f in /proc/"$1"/task/*/schedstat; do
        read -r a _ <"$f" 2>/dev/null || continue
        t=$((t + a))
    done
    echo "$t"
}
wakeups() {  # context switches of every thread: each is a sleep ended
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {s += $2} END {print s + 0}' /proc/"$1"/task/*/status 2>/dev/null
}
hwm_kb() { awk '/^VmHWM:/{print $2}' "/proc/$1/status" 2>/dev/null; }

# launch NAME CMD...: starts it, waits for its first frame; sets pid and first
launch() {
    local name=$1
    shift
    out=$tmp/$name.out
    # The start clock is read in the subshell just before it becomes the program.
    (ESCAPE_START_TIME=$EPOCHREALTIME ESCAPE_BENCH_FIRST_FRAME=1 exec "$@") >"$out" 2>"$tmp/$name.err" &
    pid=$!
    first=
    local waited=0
    while ! grep -q '^first-frame ' "$out" 2>/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 600 ]; then
            echo "bench: $name showed no first frame; its stderr:" >&2
            tail -n 20 "$tmp/$name.err" >&2
            { kill -KILL "$pid"; wait "$pid"; } 2>/dev/null
            failed=1
            pid=
            return 1
        fi
        sleep 0.02
        waited=$((waited + 1))
    done
    first=$(awk '/^first-frame /{print $2; exit}' "$out")
}
finish() {
    kill "$1" 2>/dev/null
    for _ in $(seq 60); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
    { kill -KILL "$1"; wait "$1"; } 2>/dev/null
}

median() {  # median of column $2 in file $1
    [ -s "$1" ] || { echo nan; return; }
    awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# ---- start: first frame and peak RSS, game and floor taking turns
echo "bench: $runs start runs each, ${idle} s idle each, DISPLAY=$DISPLAY, SDL_AUDIODRIVER=$SDL_AUDIODRIVER"
for run in $(seq "$runs"); do
    line="  start $run:"
    for who in game floor; do
        if [ "$who" = game ]; then
            # at the floor's window size: left to itself the first window fits the display
            launch game "$game" --prefs "$tmp/start.$run.json" --size 540x960 || continue
        else
            launch floor "$floor" "$png" || continue
        fi
        sleep 1
        h=$(hwm_kb "$pid")
        # The default game must not load a GL driver (libgbm comes with SDL2 itself, the floor has it too).
        [ "$who" = game ] && grep -E 'lib(GL|GLX|EGL|LLVM|gallium)[._-]|_dri\.so' "/proc/$pid/maps" 2>/dev/null |
            awk '{print $6}' >>"$tmp/gl"
        finish "$pid"
        echo "$first $h" >>"$tmp/start.$who"
        line="$line  $who $first s $(awk -v h="$h" 'BEGIN{printf "%.1f MB", h / 1024}')"
    done
    echo "$line"
done

# ---- idle: CPU and wake-ups over IDLE_SECONDS once the first screen is up
# idle NAME CMD...: prints "cpu_percent wakeups_per_second"
idle() {
    local name=$1
    shift
    launch "$name" "$@" || { echo "nan nan"; return; }
    sleep "$settle"
    local c0 w0 t0 c1 w1 t1
    c0=$(cpu_ns "$pid"); w0=$(wakeups "$pid"); t0=$(date +%s.%N)
    sleep "$idle"
    c1=$(cpu_ns "$pid"); w1=$(wakeups "$pid"); t1=$(date +%s.%N)
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "bench: $name ended while idle; its stderr:" >&2
        tail -n 20 "$tmp/$name.err" >&2
        failed=1
        echo "nan nan"
        return
    fi
    finish "$pid"
    awk -v a="$c0" -v b="$c1" -v x="$w0" -v y="$w1" -v s="$t0" -v e="$t1" \
        'BEGIN { printf "%.4f %.1f\n", (b - a) / 1e9 / (e - s) * 100, (y - x) / (e - s) }'
}
read -r title_cpu title_wake < <(idle title "$game" --prefs "$tmp/idle-title.json" --size 540x960)
echo "  idle title:      game $title_cpu % CPU, $title_wake wake-ups/s"
read -r view_cpu view_wake < <(idle view "$game" --prefs "$tmp/idle-view.json" --scene gameScene --size 540x960)
echo "  idle game view:  game $view_cpu % CPU, $view_wake wake-ups/s"
read -r bare_cpu bare_wake < <(idle bare "$floor" "$png")
echo "  idle:            floor $bare_cpu % CPU, $bare_wake wake-ups/s"
# Music: the game and the bare player run at the same time, so both see the
# same machine; MUSIC_ROUNDS (default 5) rounds of IDLE_SECONDS, medians. A
# round's ratio swings by a third either way on a shared machine.
for round in $(seq "${MUSIC_ROUNDS:-5}"); do
    launch music "$demo" --assets "$music" --prefs "$tmp/idle-music.$round.json" --size 540x960 || continue
    gpid=$pid
    launch fmusic "$floor" --play "$clip" "$png" || { finish "$gpid"; continue; }
    fpid=$pid
    sleep "$settle"
    g0=$(cpu_ns "$gpid"); gw0=$(wakeups "$gpid"); f0=$(cpu_ns "$fpid"); fw0=$(wakeups "$fpid"); t0=$(date +%s.%N)
    sleep "$idle"
    g1=$(cpu_ns "$gpid"); gw1=$(wakeups "$gpid"); f1=$(cpu_ns "$fpid"); fw1=$(wakeups "$fpid"); t1=$(date +%s.%N)
    finish "$gpid"
    finish "$fpid"
    awk -v a="$g0" -v b="$g1" -v x="$gw0" -v y="$gw1" -v c="$f0" -v d="$f1" -v u="$fw0" -v v="$fw1" -v s="$t0" -v e="$t1" \
        'BEGIN { t = e - s; printf "%.4f %.1f %.4f %.1f\n", (b - a) / 1e9 / t * 100, (y - x) / t, (d - c) / 1e9 / t * 100, (v - u) / t }' \
        >>"$tmp/music.res"
    echo "  music round $round: game and floor (% CPU, wake-ups/s): $(tail -n 1 "$tmp/music.res")"
done
music_cpu=$(median "$tmp/music.res" 1); music_wake=$(median "$tmp/music.res" 2)
fmusic_cpu=$(median "$tmp/music.res" 3); fmusic_wake=$(median "$tmp/music.res" 4)

# ---- every place in a window, twice over
walk=$("$ops" walk "$root/Assets" "$tmp" 2>"$tmp/walk.err") || { echo "bench: walk failed" >&2; cat "$tmp/walk.err" >&2; failed=1; }
echo "  $walk"
walk_kb=$(echo "$walk" | awk '{for (i = 1; i < NF; ++i) if ($i == "lap2-kb") print $(i + 1)}')

# ---- single operations, headless, beside their floors
moves=$("$ops" moves "$root/Assets" "$tmp" 400 2>"$tmp/moves.err") || { cat "$tmp/moves.err" >&2; failed=1; }
echo "  $moves"
saves=$("$ops" saves "$root/Assets" "$tmp" 400 2>"$tmp/saves.err") || { cat "$tmp/saves.err" >&2; failed=1; }
echo "  $saves"
field() { echo "$1" | awk -v k="$2" '{for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1)}'; }

# ---- the large window: both presentations at 1440x2560
# redraw ms: a scripted run presents after every command; 240 redraws minus none
redraw_ms() {  # renderer
    local s="$tmp/redraws.txt" z="$tmp/none.txt" a b c d
    : >"$z"
    for _ in $(seq 240); do echo "frames 1"; done >"$s"
    a=$(date +%s.%N); "$game" --renderer "$1" --size 1440x2560 --prefs "$tmp/large.json" --scene gameScene --script "$z" >/dev/null 2>&1; b=$(date +%s.%N)
    c=$(date +%s.%N); "$game" --renderer "$1" --size 1440x2560 --prefs "$tmp/large.json" --scene gameScene --script "$s" >/dev/null 2>&1; d=$(date +%s.%N)
    awk -v a="$a" -v b="$b" -v c="$c" -v d="$d" 'BEGIN { printf "%.2f", ((d - c) - (b - a)) / 240 * 1000 }'
}
for r in software accelerated; do
    for run in $(seq 3); do
        launch "large-$r" "$game" --renderer "$r" --size 1440x2560 --prefs "$tmp/large.$r.$run.json" || continue
        sleep 1
        echo "$first $(hwm_kb "$pid")" >>"$tmp/large.$r"
        finish "$pid"
        flag=; [ "$r" = accelerated ] && flag=--accelerated
        launch "largefloor-$r" "$floor" $flag --size 1440x2560 "$png" || continue
        sleep 1
        echo "$first $(hwm_kb "$pid")" >>"$tmp/largefloor.$r"
        finish "$pid"
    done
    eval "redraw_$r=$(redraw_ms "$r")"
done

# ---- the table
gf=$(median "$tmp/start.game" 1); ff=$(median "$tmp/start.floor" 1)
gm=$(median "$tmp/start.game" 2); fm=$(median "$tmp/start.floor" 2)
awk -v gf="$gf" -v ff="$ff" -v gm="$gm" -v fm="$fm" \
    -v tc="$title_cpu" -v tw="$title_wake" -v vc="$view_cpu" -v vw="$view_wake" -v bc="$bare_cpu" -v bw="$bare_wake" \
    -v mc="$music_cpu" -v mw="$music_wake" -v fc="$fmusic_cpu" -v fw="$fmusic_wake" -v wk="${walk_kb:-nan}" \
    -v mg="$(field "$moves" game-ms)" -v mf="$(field "$moves" floor-ms)" \
    -v sg="$(field "$saves" game-ms)" -v sf="$(field "$saves" floor-ms)" '
function verdict(ok) { return ok ? "met" : "MISSED" }
BEGIN {
    printf "\n%-34s %12s %12s %10s   %s\n", "figure (medians of start runs)", "game", "floor", "ratio", "target"
    r = gf / ff
    printf "%-34s %10.3f s %10.3f s %9.2fx   <= 1.1x: %s\n", "start -> first frame", gf, ff, r, verdict(r <= 1.1)
    printf "%-34s %10.2f %% %10.2f %% %10s   0.00%%: %s (%s and %s wake-ups/s)\n", "idle CPU, title, nothing audible", tc, bc, "", verdict(sprintf("%.2f", tc) == "0.00"), tw, bw
    printf "%-34s %10.2f %% %10.2f %% %10s   0.00%%: %s (%s and %s wake-ups/s)\n", "idle CPU, game view, nothing aud.", vc, bc, "", verdict(sprintf("%.2f", vc) == "0.00"), vw, bw
    r = (fc > 0) ? mc / fc : 0
    printf "%-34s %10.2f %% %10.2f %% %9.2fx   <= 1.2x: %s (%s and %s wake-ups/s)\n", "idle CPU, music playing", mc, fc, r, verdict(fc > 0 && r <= 1.2), mw, fw
    d = (gm - fm) / 1024
    printf "%-34s %9.1f MB %9.1f MB %+8.1f MB   <= +8 MB: %s\n", "peak RSS at start", gm / 1024, fm / 1024, d, verdict(d <= 8)
    printf "%-34s %9.1f MB %12s %10s   <= 40 MB: %s\n", "peak RSS, every place twice", wk / 1024, "", "", verdict(wk / 1024 <= 40)
    r = mg / mf
    printf "%-34s %9.3f ms %9.3f ms %9.2fx   <= 1.1x: %s\n", "one view change (headless)", mg, mf, r, verdict(r <= 1.1)
    r = sg / sf
    printf "%-34s %9.3f ms %9.3f ms %9.2fx   <= 1.2x: %s\n", "saveFlag", sg, sf, r, verdict(r <= 1.2)
}'

if [ -s "$tmp/gl" ]; then
    echo "GL libraries in the default game: $(sort -u "$tmp/gl" | xargs -n1 basename | tr '\n' ' ')(target: none): MISSED"
else
    echo "GL libraries in the default game (/proc/PID/maps): none (target: none): met"
fi

echo
echo "1440x2560 window (medians of 3)    first frame    peak RSS   floor first / RSS   redraw+present"
for r in software accelerated; do
    eval "rd=\$redraw_$r"
    printf "  %-32s %9.3f s %8.1f MB   %7.3f s / %5.1f MB %9s ms\n" "$r" "$(median "$tmp/large.$r" 1)" \
        "$(median "$tmp/large.$r" 2 | awk '{print $1 / 1024}')" "$(median "$tmp/largefloor.$r" 1)" \
        "$(median "$tmp/largefloor.$r" 2 | awk '{print $1 / 1024}')" "$rd"
done

exit "$failed"
