#!/usr/bin/env python3
"""Walks the game through every place its move buttons reach, in one process.

Usage: walk.py ESCAPE [ARGS...]   (ESCAPE's --script - is added)

Drives the executable line by line: at each place it reads `state`, takes
every move button and taps every shown tap area not yet tried (going by the
shortest known path to the nearest place with one), closing any dialog that
opens, until nothing untried is left. It solves no puzzle: places behind a
lock that stays shut are not visited. While it walks it samples the
process's VmHWM; at the end it prints, on standard output:

    visited N: p0 p1 ...
    moves M
    peak-rss-kb K
"""
import collections
import json
import subprocess
import sys

BUTTONS = ["MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight"]
CLOSERS = ["ItemDialogClose", "DoorOpenClose", "ClearClose"]
LIMIT = 3000  # actions


def actions(s):
    """What can be done here: ("move", i) for shown move buttons, ("tap", i) for shown tap areas."""
    out = [("move", i) for i, b in enumerate(BUTTONS)
           if s["buttons"].get(b, {}).get("shown") and s["moveTargets"][i] >= 0]
    place = s.get("place") or {}
    out += [("tap", a["index"]) for a in place.get("tapAreas", []) if a.get("shown")]
    return out


def command(action):
    kind, i = action
    return ("click " + BUTTONS[i]) if kind == "move" else ("tap-area %d" % i)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    proc = subprocess.Popen(sys.argv[1:] + ["--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    peak = 0

    def hwm():
        nonlocal peak
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass

    def send(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()

    def state():
        send("state")
        line = proc.stdout.readline()
        if not line:
            raise SystemExit("walk: the game ended early")
        hwm()
        return json.loads(line)

    send("frames 2")
    s = state()
    edges = {}  # (place, button) -> place
    shownAt = {}  # place -> the move buttons it shows
    visited = {s["currentPlace"]}
    moves = 0
    def act(a):
        nonlocal s, moves
        send(command(a))
        send("wait 1")  # the fade between views
        s = state()
        for name in CLOSERS:
            if s["buttons"].get(name, {}).get("shown"):
                send("click " + name)
                send("wait 1")
                s = state()
        moves += 1

    while moves < LIMIT:
        here = s["currentPlace"]
        shown = actions(s)
        shownAt[here] = shown
        untried = [a for a in shown if (here, a) not in edges]
        if untried:
            a = untried[0]
            act(a)
            edges[(here, a)] = s["currentPlace"]
            visited.add(s["currentPlace"])
            continue
        # The nearest place with a move not yet tried, by the moves known so far.
        pending = {p for p, shown in shownAt.items() if any((p, i) not in edges for i in shown)}
        prev = {here: None}
        queue = collections.deque([here])
        goal = None
        while queue and goal is None:
            p = queue.popleft()
            for (q, i), r in edges.items():
                if q == p and r not in prev:
                    prev[r] = (p, i)
                    queue.append(r)
                    if r in pending:
                        goal = r
                        break
        if goal is None:
            break
        path = []
        p = goal
        while prev[p] is not None:
            q, i = prev[p]
            path.append(i)
            p = q
        for a in reversed(path):
            act(a)
            if s["currentPlace"] == goal:
                break
    send("quit")
    proc.stdin.close()
    proc.wait()
    print("visited %d: %s" % (len(visited), " ".join("p%d" % p for p in sorted(visited))))
    print("moves %d" % moves)
    print("peak-rss-kb %d" % peak)
    return 0


if __name__ == "__main__":
    sys.exit(main())
