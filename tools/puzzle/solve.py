#!/usr/bin/env python3
"""The airport-jam solver: a level's board as rows of cells, searched breadth first.

A board is a list of equal-length strings, top row first. "." is free apron; a letter is a
vehicle, its cells in one straight run (its length and axis follow from them). "P" is the
player's vehicle, upright; the exit lies below the bottom row in its column. A move slides one
vehicle any number of free cells along its axis; the level is solved as soon as nothing stands
between the player's vehicle and the bottom edge.

    python3 tools/puzzle/solve.py [--manifest FILE] [--json]   # every puzzle level of the manifest
    python3 tools/puzzle/solve.py --rows ROW ... [--json]      # one board
"""
import argparse
import collections
import json
import os
import sys

PLAYER = "P"


class BoardError(ValueError):
    pass


class Vehicle:
    """A vehicle of a board: `col`, `row` of its top-left cell (rows count from the top)."""

    def __init__(self, name, col, row, length, vertical):
        self.name, self.col, self.row, self.length, self.vertical = name, col, row, length, vertical

    def __repr__(self):
        return "%s %s%d at %d,%d" % (self.name, "v" if self.vertical else "h", self.length, self.col, self.row)


def parse(rows):
    """(width, height, vehicles) of a board; a BoardError names what is wrong."""
    if not rows or any(len(r) != len(rows[0]) for r in rows):
        raise BoardError("the rows of a board are all one length")
    width, height = len(rows[0]), len(rows)
    cells = collections.defaultdict(list)
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            if ch != ".":
                if not ch.isalpha():
                    raise BoardError("cell %d,%d: %r is neither a vehicle letter nor '.'" % (c, r, ch))
                cells[ch].append((c, r))
    vehicles = []
    for name in sorted(cells):
        cs = cells[name]
        cols = {c for c, _ in cs}
        rws = {r for _, r in cs}
        vertical = len(cols) == 1 and len(cs) > 1
        if not vertical and len(rws) != 1 or len(cs) < 2:
            raise BoardError("vehicle %s: its cells are not one straight run of two or more" % name)
        span = rws if vertical else cols
        if max(span) - min(span) + 1 != len(cs):
            raise BoardError("vehicle %s: its cells are not one straight run of two or more" % name)
        vehicles.append(Vehicle(name, min(cols), min(rws), len(cs), vertical))
    player = [v for v in vehicles if v.name == PLAYER]
    if not player or not player[0].vertical:
        raise BoardError("a board has an upright player's vehicle %s" % PLAYER)
    for v in vehicles:
        # An upright vehicle in the exit's column could leave the apron through it.
        if v.vertical and v.name != PLAYER and v.col == player[0].col:
            raise BoardError("vehicle %s: upright in the exit's column" % v.name)
    return width, height, vehicles


def solve(rows):
    """The fewest moves that clear the player's way out, as [(vehicle, cells)] with cells counted
    towards the bottom or right; None when the board cannot be solved."""
    width, height, vehicles = parse(rows)
    fixed = [(v.vertical, v.col if v.vertical else v.row, v.length) for v in vehicles]
    start = tuple(v.row if v.vertical else v.col for v in vehicles)
    pi = next(i for i, v in enumerate(vehicles) if v.name == PLAYER)
    exit_col = vehicles[pi].col

    def occupancy(state):
        grid = [[False] * width for _ in range(height)]
        for (vertical, lane, length), at in zip(fixed, state):
            for k in range(length):
                if vertical:
                    grid[at + k][lane] = True
                else:
                    grid[lane][at + k] = True
        return grid

    def clear(state, grid):
        return all(not grid[r][exit_col] for r in range(state[pi] + fixed[pi][2], height))

    prev = {start: None}
    queue = collections.deque([start])
    while queue:
        state = queue.popleft()
        grid = occupancy(state)
        if clear(state, grid):
            path = []
            while prev[state] is not None:
                state, move = prev[state]
                path.append(move)
            return path[::-1]
        for i, (vertical, lane, length) in enumerate(fixed):
            limit = height if vertical else width
            for step in (-1, 1):
                at = state[i]
                while True:
                    head = at - 1 if step < 0 else at + length
                    if head < 0 or head >= limit:
                        break
                    if grid[head][lane] if vertical else grid[lane][head]:
                        break
                    at += step
                    nxt = state[:i] + (at,) + state[i + 1:]
                    if nxt not in prev:
                        prev[nxt] = (state, (vehicles[i].name, at - state[i]))
                        queue.append(nxt)
    return None


def apply(rows, moves):
    """The board after `moves` (as solve gives them), each checked to slide over free apron."""
    width, height, vehicles = parse(rows)
    grid = [list(r) for r in rows]
    by_name = {v.name: v for v in vehicles}
    for name, cells in moves:
        v = by_name[name]
        step = 1 if cells > 0 else -1
        for _ in range(abs(cells)):
            if v.vertical:
                head = v.row + v.length if step > 0 else v.row - 1
                if not 0 <= head < height or grid[head][v.col] != ".":
                    raise BoardError("move %s %+d is blocked" % (name, cells))
                grid[head][v.col] = name
                grid[v.row if step > 0 else v.row + v.length - 1][v.col] = "."
                v.row += step
            else:
                head = v.col + v.length if step > 0 else v.col - 1
                if not 0 <= head < width or grid[v.row][head] != ".":
                    raise BoardError("move %s %+d is blocked" % (name, cells))
                grid[v.row][head] = name
                grid[v.row][v.col if step > 0 else v.col + v.length - 1] = "."
                v.col += step
    return ["".join(r) for r in grid]


def main():
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes"))
    import manifest
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", default=manifest.DEFAULT_PATH)
    parser.add_argument("--rows", nargs="+", help="solve this board instead of the manifest's")
    parser.add_argument("--json", action="store_true", help="print the moves as JSON")
    args = parser.parse_args()
    if args.rows:
        boards = [(0, args.rows)]
    else:
        boards = [(n, entry["place"]["rows"]) for _, n, entry in manifest.load(args.manifest).levels(kind="puzzle")]
    out = []
    for n, rows in boards:
        try:
            moves = solve(rows)
            out.append({"level": n, "rows": rows, "moves": moves})
        except BoardError as e:
            out.append({"level": n, "rows": rows, "error": str(e)})
    if args.json:
        print(json.dumps(out))
        return
    for r in out:
        what = r.get("error") or ("no solution" if r["moves"] is None else "%d moves" % len(r["moves"]))
        print("level %2d: %s" % (r["level"], what))


if __name__ == "__main__":
    main()
