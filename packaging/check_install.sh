#!/usr/bin/env bash
# The installed game, checked where it is installed, never where it was built.
#
#   check_install.sh tree CMAKE BUILD_DIR   cmake --install into a scratch prefix
#   check_install.sh deb PACKAGE.deb        dpkg -i into a scratch root (its own
#                                           dpkg database), then dpkg -r
#
# Either way: the layout (executable, assets, menu entry, icons at their
# sizes), the menu entry's command started headless from an empty folder with
# a few automation commands, its save in the player's data folder (and a second
# start resuming it), --validate, the same program refusing to start once its
# installed assets are gone (so nothing else, the source tree least of all,
# stood in for them), and the uninstall leaving nothing behind.
set -u

fail() { echo "check_install: $*" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/escape-install.XXXXXX") || fail "no scratch folder"
trap 'rm -rf "$tmp"' EXIT

# files DIR: every file and link under DIR, sorted
files() { (cd "$1" && find . \( -type f -o -type l \) -print | LC_ALL=C sort); }

# png_size FILE: "W H" from the PNG header
png_size() {
    local b
    read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
    [ "${#b[@]}" -eq 8 ] || return 1
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3])) $(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

check_layout() {
    local prefix=$1 n
    [ -x "$prefix/bin/escape" ] || fail "no executable at $prefix/bin/escape"
    [ -f "$prefix/share/escape/Assets/Scenes/scenes.json" ] || fail "no assets in $prefix/share/escape/Assets"
    [ -f "$prefix/share/escape/Assets/Resources/title/title.png" ] || fail "the pictures are not installed"
    [ -f "$prefix/share/applications/escape.desktop" ] || fail "no menu entry"
    for n in 16 22 24 32 48 64 128; do
        local icon=$prefix/share/icons/hicolor/${n}x${n}/apps/escape.png
        [ -f "$icon" ] || fail "no ${n}x${n} icon"
        [ "$(png_size "$icon")" = "$n $n" ] || fail "$icon is $(png_size "$icon"), not ${n}x${n}"
    done
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$prefix/share/applications/escape.desktop" || fail "the menu entry does not validate"
    else
        fail "desktop-file-validate is missing (Debian's desktop-file-utils; make deps installs it)"
    fi
    grep -qx 'Icon=escape' "$prefix/share/applications/escape.desktop" || fail "the menu entry names another icon"
}

# The command of the menu entry, its field codes (%U, %f, ...) dropped.
menu_command() {
    sed -n 's/^Exec=//p' "$1/share/applications/escape.desktop" | head -n 1 | sed 's/ *%[fFuUdDnNickvm]//g'
}

# run PREFIX HOME XDG_DATA_HOME ARGS... < commands: the menu entry's command,
# with the installed bin first on PATH, from an empty folder, with nothing of
# the build's environment; XDG_DATA_HOME "" leaves it unset.
run() {
    local prefix=$1 home=$2 data=$3
    shift 3
    local cmd
    cmd=$(menu_command "$prefix")
    [ -n "$cmd" ] || fail "the menu entry has no command"
    mkdir -p "$tmp/cwd" "$home"
    local env=(env -i "HOME=$home" "PATH=$prefix/bin:/usr/bin:/bin" "LANG=C.UTF-8")
    [ -n "$data" ] && env+=("XDG_DATA_HOME=$data")
    # shellcheck disable=SC2086  # the command is words, as a menu splits it
    (cd "$tmp/cwd" && "${env[@]}" sh -c 'p=$(command -v "$1") && [ "$p" = "$2" ] || { echo "menu command resolves to $p" >&2; exit 9; }' \
        _ "${cmd%% *}" "$prefix/bin/escape") || fail "the menu entry does not start the installed program"
    (cd "$tmp/cwd" && "${env[@]}" $cmd "$@")
}

field() { grep -o "\"$1\":[^,}]*" | head -n 1 | cut -d: -f2- | tr -d '"'; }

check_runs() {
    local prefix=$1 out save
    "$prefix/bin/escape" --version | grep -q '^escape [0-9]' || fail "--version says nothing"
    out=$(run "$prefix" "$tmp/home" "" --validate 2>&1) || fail "--validate of the installed game failed: $out"

    # Where the save goes: the data folder, or ~/.local/share without one.
    local cases=("xdg:$tmp/data:$tmp/data/escape/save.json" "home::$tmp/home/.local/share/escape/save.json")
    local c name data
    for c in "${cases[@]}"; do
        IFS=: read -r name data save <<<"$c"
        out=$(printf 'frames 2\nstate\nclick StartButton\nwait 1\nclick MoveBtnCenter\nwait 1\nstate\nquit\n' |
            run "$prefix" "$tmp/home" "$data" --headless --script - 2>"$tmp/err") ||
            fail "$name: the installed game failed: $(cat "$tmp/err")"
        [ "$(echo "$out" | sed -n 1p | field scene)" = title ] || fail "$name: it did not start at the title: $out"
        local place
        place=$(echo "$out" | sed -n 2p | field currentPlace)
        [ "$(echo "$out" | sed -n 2p | field scene)" = gameScene ] || fail "$name: START did not lead into the game"
        [ -n "$place" ] && [ "$place" != 0 ] || fail "$name: the move did not go anywhere: $place"
        [ -f "$save" ] || fail "$name: no save at $save"
        grep -q "\"currentPlace\": *$place" "$save" || fail "$name: $save does not hold place $place: $(cat "$save")"
        # A second start resumes there.
        out=$(printf 'frames 2\nclick StartButton\nwait 1\nstate\n' | run "$prefix" "$tmp/home" "$data" --headless --script - 2>/dev/null)
        [ "$(echo "$out" | field currentPlace)" = "$place" ] || fail "$name: a second start did not resume at $place"
    done

    # Without its installed assets the same program has nothing to play.
    mv "$prefix/share/escape/Assets" "$prefix/share/escape/Assets.away"
    out=$(run "$prefix" "$tmp/home" "" --validate 2>&1)
    local code=$?
    mv "$prefix/share/escape/Assets.away" "$prefix/share/escape/Assets"
    [ "$code" -ne 0 ] || fail "with its assets moved away it still found some: $out"
}

case "${1:-}" in
tree)
    [ $# -eq 3 ] || fail "usage: check_install.sh tree CMAKE BUILD_DIR"
    prefix=$tmp/prefix
    "$2" --install "$3" --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "cmake --install failed: $(cat "$tmp/install.log")"
    files "$prefix" >"$tmp/installed"
    check_layout "$prefix"
    check_runs "$prefix"
    # Uninstalling: the files the install laid out are all there is (the game
    # wrote nothing beside them), and removing them leaves nothing.
    files "$prefix" | diff "$tmp/installed" - >&2 || fail "running the game changed its installed tree"
    (cd "$prefix" && xargs -d '\n' rm -f <"$tmp/installed")
    [ -z "$(files "$prefix")" ] || fail "left after removing the installed files: $(files "$prefix")"
    ;;
deb)
    [ $# -eq 2 ] || fail "usage: check_install.sh deb PACKAGE.deb"
    deb=$(realpath "$2")
    root=$tmp/root
    admin=$tmp/dpkg
    mkdir -p "$root" "$admin/updates" "$admin/info" "$admin/triggers"
    : >"$admin/status"
    dpkg_=(dpkg --force-not-root --force-depends --admindir="$admin" --instdir="$root" --log=/dev/null)
    dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' >"$tmp/outside"
    [ -s "$tmp/outside" ] && fail "the package installs outside /usr: $(cat "$tmp/outside")"
    "${dpkg_[@]}" -i "$deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$tmp/dpkg.log")"
    check_layout "$root/usr"
    check_runs "$root/usr"
    "${dpkg_[@]}" -r escape >"$tmp/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$tmp/dpkg.log")"
    [ -z "$(files "$root")" ] || fail "left after dpkg -r: $(files "$root")"
    [ -z "$(find "$root" -mindepth 1 -type d)" ] || fail "folders left after dpkg -r: $(find "$root" -mindepth 1 -type d)"
    ;;
*)
    fail "usage: check_install.sh tree CMAKE BUILD_DIR | deb PACKAGE.deb"
    ;;
esac
echo "check_install: $1: installed, started from its menu entry, saved, resumed, validated, uninstalled"
