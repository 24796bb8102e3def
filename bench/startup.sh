#!/usr/bin/env bash
# Start-up and idle cost of the game against the floor (bench_floor: a bare
# SDL2 program showing one 640x960 picture). Usage: bench/startup.sh BUILD_DIR
#
# Runs the two alternately under one X server, RUNS times each (default 5):
# time to the first presented frame, CPU used while idle for IDLE_SECONDS
# (default 10) after it, and peak RSS. Prints medians and the comparison.
# Exits non-zero only when a program failed to run; a missed target is
# reported, not failed, and missing build targets skip the benchmark.
set -u

build=${1:-build}
runs=${RUNS:-5}
idle=${IDLE_SECONDS:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
game=$build/escape
floor=$build/bench/bench_floor

for bin in "$game" "$floor"; do
    if [ ! -x "$bin" ]; then
        echo "startup bench: $bin is not built; skipping"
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

# ---- one X server for every run
if [ -z "${DISPLAY:-}" ]; then
    n=99
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -e "/tmp/.X11-unix/X$n" ]; then
        echo "startup bench: Xvfb did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$n"
fi
export SDL_VIDEODRIVER=x11

# ---- the floor's picture: the game's title if there is one, else a made one
png=$root/Assets/Resources/title/title.png
if [ ! -f "$png" ]; then
    png=$tmp/floor.png
    if ! python3 - "$png" <<'PY' 2>/dev/null; then
import struct, sys, zlib
w, h = 640, 960
raw = bytearray()
for y in range(h):
    raw.append(0)
    g = y * 255 // h
    raw += b"".join(bytes((x * 255 // w, g, (x ^ y) & 255)) for x in range(w))
def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))
PY
        png=$(find "$root/Assets/Resources" -name '*.png' -size +50k 2>/dev/null | head -n 1)
        if [ -z "$png" ]; then
            echo "startup bench: no picture for the floor (no title.png, no python3, no PNG in Assets)" >&2
            exit 1
        fi
    fi
fi

clk_tck=$(getconf CLK_TCK)
failed=0

cpu_ticks() {  # utime+stime of every thread of a process
    local s
    s=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    s=${s##*) }
    local -a f
    read -ra f <<<"$s"
    echo $((f[11] + f[12]))
}

now_s() { date +%s.%N; }

# measure LABEL RUN COMMAND...: writes "first idle_pct hwm_kb" to $tmp/LABEL.RUN.res
# and appends it to $tmp/LABEL
measure() {
    local label=$1 run=$2
    shift 2
    local out=$tmp/$label.$run.out err=$tmp/$label.$run.err
    ESCAPE_BENCH_FIRST_FRAME=1 "$@" >"$out" 2>"$err" &
    local pid=$!
    local waited=0
    while ! grep -q '^first-frame ' "$out" 2>/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 600 ]; then
            echo "startup bench: $label run $run showed no first frame; its stderr:" >&2
            tail -n 20 "$err" >&2
            { kill -KILL "$pid"; wait "$pid"; } 2>/dev/null
            failed=1
            return
        fi
        sleep 0.05
        waited=$((waited + 1))
    done
    local first t0 t1 w0 w1 hwm
    first=$(awk '/^first-frame /{print $2; exit}' "$out")
    t0=$(cpu_ticks "$pid")
    w0=$(now_s)
    sleep "$idle"
    t1=$(cpu_ticks "$pid")
    w1=$(now_s)
    hwm=$(awk '/^VmHWM:/{print $2}' "/proc/$pid/status" 2>/dev/null)
    if [ -z "$t0" ] || [ -z "$t1" ] || [ -z "$hwm" ]; then
        echo "startup bench: $label run $run ended while idle; its stderr:" >&2
        tail -n 20 "$err" >&2
        failed=1
    else
        awk -v f="$first" -v a="$t0" -v b="$t1" -v w0="$w0" -v w1="$w1" -v hz="$clk_tck" -v m="$hwm" \
            'BEGIN { printf "%s %.3f %d\n", f, (b - a) / hz / (w1 - w0) * 100, m }' >"$tmp/$label.$run.res"
        cat "$tmp/$label.$run.res" >>"$tmp/$label"
    fi
    kill "$pid" 2>/dev/null
    for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    { kill -KILL "$pid"; wait "$pid"; } 2>/dev/null
}

show() {  # the figures of one run, or "failed"
    if [ -s "$1" ]; then
        awk '{printf "%.3f s, %.2f %% CPU, %.1f MB", $1, $2, $3 / 1024}' "$1"
    else
        echo failed
    fi
}

echo "startup bench: $runs runs each, ${idle} s idle, DISPLAY=$DISPLAY, floor picture $(basename "$png")"
for run in $(seq "$runs"); do
    # the floor's window size: the game's own first window would fit the display instead
    measure game "$run" "$game" --prefs "$tmp/prefs.$run" --size 540x960
    measure floor "$run" "$floor" "$png"
    printf '  run %d:  game %s  |  floor %s\n' "$run" "$(show "$tmp/game.$run.res")" "$(show "$tmp/floor.$run.res")"
done

median() {  # median of column $2 in file $1
    [ -s "$1" ] || { echo nan; return; }
    awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

gf=$(median "$tmp/game" 1); ff=$(median "$tmp/floor" 1)
gc=$(median "$tmp/game" 2); fc=$(median "$tmp/floor" 2)
gm=$(median "$tmp/game" 3); fm=$(median "$tmp/floor" 3)

awk -v gf="$gf" -v ff="$ff" -v gc="$gc" -v fc="$fc" -v gm="$gm" -v fm="$fm" 'BEGIN {
    mark = "within target"; over = "OVER target"
    printf "\n%-18s %10s %10s %14s   %s\n", "median", "game", "floor", "game vs floor", "target"
    if (gf == "nan" || ff == "nan") { print "(no complete runs)"; exit }
    r = gf / ff
    printf "%-18s %10.3f %10.3f %13.2fx   <= 1.5x: %s\n", "first frame (s)", gf, ff, r, (r <= 1.5 ? mark : over)
    printf "%-18s %10.2f %10.2f %14s   game <= 0.2%%: %s\n", "idle CPU (% core)", gc, fc, "", (gc <= 0.2 ? mark : over)
    d = (gm - fm) / 1024
    printf "%-18s %10.1f %10.1f %+12.1f MB   <= +30 MB: %s\n", "peak RSS (MB)", gm / 1024, fm / 1024, d, (d <= 30 ? mark : over)
}'

exit "$failed"
