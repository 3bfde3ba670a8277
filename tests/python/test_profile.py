"""profile samples a NumPy grid placed by its geotransform, as the library's line sampling does."""

import numpy as np
import pytest

import tqtools3d as tq


def _plane(x, y):
    return 3.0 + 0.5 * x - 0.25 * y


def _plane_grid(rows, cols, gt):
    """Cell values of the plane at the cell centres of a geotransform."""
    col, row = np.meshgrid(np.arange(cols) + 0.5, np.arange(rows) + 0.5)
    return _plane(gt[0] + col * gt[1], gt[3] + row * gt[5])


@pytest.mark.parametrize(
    "gt",
    [
        (100.0, 2.0, 0.0, 300.0, 0.0, -2.0),  # north up, the usual raster
        (100.0, 2.0, 0.0, 200.0, 0.0, 2.0),  # south up
        (180.0, -2.0, 0.0, 300.0, 0.0, -2.0),  # east to west
    ],
)
def test_every_orientation_gives_the_plane(gt):
    values = _plane_grid(50, 40, gt)
    grid = tq.Grid(values, gt)
    assert grid.extent == (100.0, 200.0, 180.0, 300.0)
    line = np.array([(101.0, 201.0), (179.0, 299.0), (101.0, 299.0)])
    samples = tq.profile(grid, line, 0.7)
    # Bilinear interpolation of a plane between cell centres is the plane.
    assert np.allclose(samples.height, _plane(samples.x, samples.y), atol=1e-4)
    nearest = tq.profile(grid, line, 0.7, bilinear=False)
    assert np.all(np.abs(nearest.height - _plane(nearest.x, nearest.y)) <= 0.75 * 2 + 1e-4)
    # Every vertex is a sample, distances run along the line.
    for vertex in line:
        assert np.any((samples.x == vertex[0]) & (samples.y == vertex[1]))
    assert samples.distance[0] == 0.0
    assert np.isclose(samples.distance[-1], np.hypot(78, 98) + 78)
    assert np.all(np.diff(samples.distance) > 0)


def test_cells_without_a_height_give_nan():
    values = np.full((4, 4), 10.0, dtype=np.float32)
    values[0, 0] = -9999.0  # north-west corner
    values[3, 3] = np.nan  # south-east corner
    grid = tq.Grid(values, (0, 1, 0, 4, 0, -1), nodata=-9999.0)
    diagonal = tq.profile(grid, [(0.5, 3.5), (3.5, 0.5)], np.sqrt(2.0), bilinear=False).height
    assert np.array_equal(diagonal, [np.nan, 10.0, 10.0, np.nan], equal_nan=True)
    # Bilinear: no height where a cell with weight has none; none outside the grid.
    bilinear = tq.profile(grid, [(1.0, 3.0), (2.0, 2.0), (2.5, 1.5)], 0.5).height
    assert np.isnan(bilinear[0]) and np.all(bilinear[2:] == 10.0)
    assert np.all(np.isnan(tq.profile(grid, [(5.0, 5.0), (9.0, 9.0)], 1.0).height))
    assert grid.nodata == -9999.0 and grid.shape == (4, 4)


def test_layouts_of_the_grid_and_line_are_their_values():
    gt = (0.0, 1.0, 0.0, 30.0, 0.0, -1.0)
    values = _plane_grid(30, 30, gt)
    line = np.array([(0.5, 0.5), (29.5, 20.0)])
    expected = tq.profile(tq.Grid(values, gt), line, 0.3).height
    for given in (values.tolist(), np.asfortranarray(values), np.repeat(values, 2, axis=1)[:, ::2]):
        assert np.array_equal(tq.profile(tq.Grid(given, list(gt)), line, 0.3).height, expected)
    single = tq.profile(tq.Grid(values.astype(np.float32), gt), line.astype(np.float32), 0.3).height
    assert np.array_equal(single, expected)  # the library holds the cells as float32 either way
    for given in (line.tolist(), np.asfortranarray(line), np.repeat(line, 2, axis=0)[::2]):
        assert np.array_equal(tq.profile(tq.Grid(values, gt), given, 0.3).height, expected)


@pytest.mark.parametrize(
    "call, error, fragment",
    [
        (lambda g: tq.Grid(np.ones((2, 2)), (0, 1, 0.1, 2, 0, -1)), ValueError, "rotated"),
        (lambda g: tq.Grid(np.ones((2, 2)), (0, 1, 0, 2, 0)), ValueError, "6 numbers"),
        (lambda g: tq.Grid(np.ones((2, 2)), (0, 1, 0, np.nan, 0, -1)), ValueError, "finite"),
        (lambda g: tq.Grid(np.ones(4), (0, 1, 0, 2, 0, -1)), ValueError, "2 dimensions"),
        (lambda g: tq.Grid(np.array([[1.0, np.inf]]), (0, 1, 0, 2, 0, -1)), ValueError, "float32"),
        (lambda g: tq.Grid(np.array([[1.0, 1e39]]), (0, 1, 0, 2, 0, -1)), ValueError, "float32"),
        (lambda g: tq.Grid(np.ones((2, 2), dtype=complex), (0, 1, 0, 2, 0, -1)), TypeError, "real numbers"),
        (lambda g: tq.profile(np.ones((2, 2)), [(0, 0), (1, 1)], 1.0), TypeError, "Grid"),
        (lambda g: tq.profile(g, [(0, 0, 0), (1, 1, 1)], 1.0), ValueError, "shape"),
        (lambda g: tq.profile(g, [(0, 0), (np.nan, 1)], 1.0), ValueError, "finite"),
        (lambda g: tq.profile(g, [(0, 0), ("a", 1)], 1.0), TypeError, "real numbers"),
    ],
)
def test_unusable_grids_and_lines_are_refused(call, error, fragment):
    grid = tq.Grid(np.ones((2, 2)), (0, 1, 0, 2, 0, -1))
    with pytest.raises(error, match=fragment):
        call(grid)


@pytest.mark.parametrize(
    "line, step, name",
    [
        ([(0.0, 0.0)], 1.0, "LINE_TOO_SHORT"),
        ([(0.0, 0.0), (1.0, 1.0)], 0.0, "STEP_NOT_POSITIVE"),
        ([(0.0, 0.0), (1.0, 1.0)], float("nan"), "STEP_NOT_POSITIVE"),
    ],
)
def test_library_refusals_are_tqerrors(line, step, name):
    grid = tq.Grid(np.ones((2, 2)), (0, 1, 0, 2, 0, -1))
    with pytest.raises(tq.TqError) as raised:
        tq.profile(grid, line, step)
    assert raised.value.name == "TUVIKHeightStatus::" + name
    assert tq.status_name(raised.value.status) == raised.value.name

