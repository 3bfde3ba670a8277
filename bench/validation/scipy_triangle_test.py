"""The triangle test as a user would script it with SciPy.

Reads kept.npy and source.npy (rows x, y, depth) from the folder given,
triangulates the kept points, locates every source point with find_simplex
and counts the points shoaler than every vertex of their triangle by more
than the 0.0001 to which the selection rounds depths (so that a kept
sounding's own source point does not count against its copy). Writes the
seconds taken (triangulation, location and test, not the reading) and the
count to result.txt.
"""

import sys
import time

import numpy as np
from scipy.spatial import Delaunay

Z_ROUNDING = 0.0001


def main(folder):
    kept = np.load(folder + "/kept.npy")
    source = np.load(folder + "/source.npy")
    start = time.perf_counter()
    triangulation = Delaunay(kept[:, :2])
    simplex = triangulation.find_simplex(source[:, :2])
    inside = simplex >= 0
    shoalest = kept[triangulation.simplices, 2].min(axis=1)
    failing = int(np.count_nonzero(source[inside, 2] < shoalest[simplex[inside]] - Z_ROUNDING))
    seconds = time.perf_counter() - start
    with open(folder + "/result.txt", "w") as out:
        out.write(f"{seconds} {failing}\n")


if __name__ == "__main__":
    main(sys.argv[1])
