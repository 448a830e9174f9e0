#!/usr/bin/env python3
"""Searches for airport-jam boards by their fewest moves: random boards grown by hill climbing
on the solver's move count; prints a board the first time a move count is reached, as
manifest rows.

    python3 tools/puzzle/design.py [--width 6] [--height 7] [--seed 1] [--rounds 4000]
"""
import argparse
import json
import random

import solve


def empty(width, height):
    return [["."] * width for _ in range(height)]


def place(grid, name, col, row, length, vertical):
    cells = [(col, row + k) if vertical else (col + k, row) for k in range(length)]
    if any(c >= len(grid[0]) or r >= len(grid) or grid[r][c] != "." for c, r in cells):
        return False
    for c, r in cells:
        grid[r][c] = name
    return True


def mutate(rng, rows, exit_col):
    grid = [list(r) for r in rows]
    names = sorted({ch for r in rows for ch in r if ch not in ".P"})
    if names and rng.random() < 0.4:
        gone = rng.choice(names)
        grid = [[("." if ch == gone else ch) for ch in r] for r in grid]
    free = [ch for ch in "ABCDEFGHIJKLMNOQRSTUVWXYZ" if all(ch not in r for r in grid)]
    for _ in range(30):
        vertical = rng.random() < 0.5
        col = rng.randrange(len(grid[0]))
        if vertical and col == exit_col:
            continue
        if place(grid, free[0], col, rng.randrange(len(grid)), rng.choice((2, 2, 3)), vertical):
            break
    return ["".join(r) for r in grid]


def depth(rows):
    try:
        moves = solve.solve(rows)
    except solve.BoardError:
        return None
    return None if moves is None else len(moves)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--width", type=int, default=6)
    parser.add_argument("--height", type=int, default=7)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rounds", type=int, default=4000)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    found = {}
    exit_col = args.width // 2 - 1
    for _ in range(args.rounds // 400):
        grid = empty(args.width, args.height)
        place(grid, "P", exit_col, rng.randrange(1, 3), 2, True)
        best = ["".join(r) for r in grid]
        best_depth = depth(best) or 0
        for _ in range(400):
            cand = mutate(rng, best, exit_col)
            d = depth(cand)
            if d is None:
                continue
            if d not in found:
                found[d] = cand
                print("%3d %s" % (d, json.dumps(cand)), flush=True)
            if d >= best_depth:
                best, best_depth = cand, d


if __name__ == "__main__":
    main()
