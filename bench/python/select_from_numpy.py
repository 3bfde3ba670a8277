#!/usr/bin/env python3
"""Times select() on soundings held in NumPy arrays against the C++ library on
the same soundings held in memory, and prints the ratio.

    select_from_numpy.py [--soundings 10000000] [--repeats 3] [--program PATH]

with the installed module on PYTHONPATH. --program names the C++ side,
bench/python/bench_select_memory of a build with the benchmarks (by default
build/release's, or one on PATH).

The survey is synthetic (uniform positions over a square whose side grows with
the number of soundings, so the density stays that of a 10 m survey; depths
0 to 40 m). It is written once to a scratch file of float64 columns, which
the C++ program reads into memory before its clock starts. Both sides run the same selection (radius
mode, 1 : 25 000, the default radii), one after the other, and must keep
the same soundings; the best of the repeats counts on each side. The Python time includes reading
the arrays into the library's soundings, which a C++ host holding its own
soundings does not pay.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

import tqtools3d

SCALE = 25000.0


def survey(n, seed=20240611):
    rng = np.random.default_rng(seed)
    side = 10.0 * float(np.sqrt(n))  # one sounding per 100 square metres
    return rng.uniform(0.0, side, n), rng.uniform(0.0, side, n), np.round(rng.uniform(0.0, 40.0, n), 2)


def find_program(given):
    source = pathlib.Path(__file__).resolve().parents[2]
    release = source / "build" / "release" / "bench" / "python" / "bench_select_memory"
    for candidate in [given, release if release.is_file() else None, shutil.which("bench_select_memory")]:
        if candidate:
            return str(candidate)
    sys.exit("no bench_select_memory program: build the benchmarks and pass --program")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--soundings", type=int, default=10_000_000)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--program", help="the C++ side, bench_select_memory")
    args = parser.parse_args(argv)
    program = find_program(args.program)

    x, y, z = survey(args.soundings)
    cpp_best = python_best = read_best = float("inf")
    with tempfile.TemporaryDirectory() as scratch:
        columns = pathlib.Path(scratch) / "survey.f64"
        np.concatenate([x, y, z]).tofile(columns)
        # Alternately, so that the load of a shared machine weighs on both sides alike.
        for _ in range(args.repeats):
            done = subprocess.run([program, str(columns), str(args.soundings), str(SCALE), "1"],
                                  check=True, capture_output=True, text=True)
            cpp = json.loads(done.stdout)
            cpp_best = min(cpp_best, cpp["seconds"])
            start = time.perf_counter()
            kept = tqtools3d.select(x, y, z, scale=SCALE)
            python_best = min(python_best, time.perf_counter() - start)
            read_best = min(read_best, kept.timings["read"])
    if len(kept) != cpp["kept"] or int(kept.indices.sum()) != cpp["index_sum"]:
        sys.exit(f"the two sides kept different soundings: {len(kept)} and {cpp['kept']}")

    print(f"{args.soundings} soundings, {len(kept)} kept, best of {args.repeats}")
    print(f"  C++ library, soundings in memory: {cpp_best:.3f} s")
    print(f"  Python, NumPy arrays:             {python_best:.3f} s ({read_best:.3f} s reading the arrays)")
    # Below a million soundings fixed costs weigh too much for the target to mean anything.
    target = " (target at most 1.1)" if args.soundings >= 1_000_000 else " (smoke size: no target)"
    print(f"  ratio Python / C++: {python_best / cpp_best:.3f}{target}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
