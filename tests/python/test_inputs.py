"""Every layout of array a user passes is read as its values, or refused with a clear error."""

import numpy as np
import pytest

import tqtools3d as tq
from conftest import survey


def _layouts(x):
    """(name, x given in that layout, the float64 values the library must see)."""
    doubled = np.repeat(x, 2)
    big_endian = x.astype(">f8")
    record = np.zeros(x.size, dtype=[("id", "i4"), ("x", "f8"), ("flag", "u1")])
    record["x"] = x
    packed = np.zeros(x.size, dtype=np.dtype([("flag", "u1"), ("x", "f8")], align=False))
    packed["x"] = x
    return [
        ("float64", x, x),
        ("float32", x.astype(np.float32), x.astype(np.float32).astype(np.float64)),
        ("strided slice", doubled[::2], x),
        ("reversed view", x[::-1].copy()[::-1], x),
        ("column of a Fortran array", np.asfortranarray(np.column_stack([x, x]))[:, 1], x),
        ("big-endian", big_endian, x),
        ("structured field", record["x"], x),
        ("unaligned packed field", packed["x"], x),
        ("list", x.tolist(), x),
        ("tuple", tuple(x.tolist()), x),
        ("int64", np.round(x).astype(np.int64), np.round(x)),
        ("uint16", np.round(x).astype(np.uint16), np.round(x)),
    ]


def test_every_layout_selects_as_its_values(rng):
    x, y, z = survey(rng, 3000)
    for name, given, values in _layouts(x):
        expected = tq.select(values, y, z, scale=10000).indices
        got = tq.select(given, y, z, scale=10000).indices
        assert np.array_equal(got, expected), name
    for name, given, values in _layouts(z):
        expected = tq.select(x, y, values, scale=10000).indices
        assert np.array_equal(tq.select(x, y, given, scale=10000).indices, expected), name


@pytest.mark.parametrize(
    "column, value, error, fragment",
    [
        ("x", np.array(["1"] * 4), TypeError, "x: expected real numbers"),
        ("y", np.ones(4, dtype=complex), TypeError, "y: expected real numbers"),
        ("z", np.ones(4, dtype=bool), TypeError, "z: expected real numbers"),
        ("x", [1.0, None, 2.0, 3.0], TypeError, "x: expected real numbers"),
        ("z", np.ones((2, 2)), ValueError, "z: expected 1 dimension"),
        ("x", 1.0, ValueError, "x: expected 1 dimension"),
        ("y", np.ones(3), ValueError, "one length"),
        ("x", [[1.0], [2.0, 3.0], [4.0], [5.0]], ValueError, "x:"),
        ("z", np.ma.masked_array(np.ones(4), mask=[0, 1, 0, 0]), ValueError, "masked"),
        ("x", np.array([0.0, 1.0, np.nan, 3.0]), ValueError, "x[2] is nan"),
        ("y", np.array([0.0, np.inf, 2.0, 3.0], dtype=np.float32), ValueError, "y[1] is inf"),
        ("z", np.array([1.0, 2.0, 3.0, -np.inf])[::-1], ValueError, "z[0] is -inf"),
        ("ids", np.arange(4.0), TypeError, "ids: expected integers"),
        ("ids", np.arange(5), ValueError, "ids: expected one per sounding"),
        ("ids", np.array([2**63, 0, 1, 2], dtype=np.uint64), ValueError, "64-bit"),
    ],
)
def test_unusable_inputs_are_refused(column, value, error, fragment):
    arguments = {"x": np.arange(4.0), "y": np.arange(4.0), "z": np.arange(4.0), "ids": None}
    arguments[column] = value
    with pytest.raises(error, match=fragment.replace("[", r"\[").replace("]", r"\]")):
        tq.select(arguments["x"], arguments["y"], arguments["z"], arguments["ids"], scale=10000)


@pytest.mark.parametrize(
    "options, error, fragment",
    [
        ({"scale": 0}, ValueError, "scale"),
        ({"scale": float("nan")}, ValueError, "scale"),
        ({"scale": 1e4, "mode": "overplots"}, ValueError, "mode"),
        ({"scale": 1e4, "z_is": "height"}, ValueError, "z_is"),
        ({"scale": 1e4, "radii": [(0, 10)]}, ValueError, "radii"),
        ({"scale": 1e4, "budget_mb": 0}, ValueError, "budget_mb"),
        ({"scale": 1e4, "budget_mb": 2.5}, TypeError, "budget_mb"),
        ({"scale": 1e4, "font": (2.0, 0.0)}, ValueError, "font"),
        ({"scale": 1e4, "crs": 3.5}, TypeError, "crs"),
        ({"scale": 1e4, "progress": 1}, TypeError, "progress"),
    ],
)
def test_unusable_options_are_refused(options, error, fragment):
    with pytest.raises(error, match=fragment):
        tq.select(np.arange(4.0), np.arange(4.0), np.arange(4.0), **options)


def test_the_input_arrays_are_left_unchanged(rng):
    x, y, z = survey(rng, 500)
    elevation = -z
    given = [a.copy() for a in (x, y, elevation)]
    tq.select(x, y, elevation, scale=10000, z_is="elevation")
    for array, copy in zip((x, y, elevation), given):
        assert np.array_equal(array, copy)


@pytest.mark.parametrize(
    "radii, name, band, sounding",
    [
        ([(-1e9, 1e9, float("nan"))], "RADIUS_BAND_BAD", 0, None),
        ([(-1e9, 2.0, 3.0), (2.5, 1e9, 4.0)], "RADIUS_BANDS_GAP", 1, None),
        ([(-1e9, 2.0, 3.0), (1.5, 1e9, 4.0)], "RADIUS_BANDS_OVERLAP", 1, None),
        ([(0.0, 2.5, 3.0), (2.5, 1e9, 4.0)], "DEPTH_OUTSIDE_BANDS", None, 1),
    ],
)
def test_the_library_names_the_band_or_sounding_it_refuses(radii, name, band, sounding):
    with pytest.raises(tq.TqError) as raised:
        tq.select(np.arange(4.0), np.arange(4.0), np.array([1.0, -0.5, 2.0, 3.0]), scale=1e4, radii=radii)
    assert raised.value.name == "TUVIKSelectionStatus::" + name
    assert (raised.value.band, raised.value.sounding) == (band, sounding)
    assert name in str(raised.value)
