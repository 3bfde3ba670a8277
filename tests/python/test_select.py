"""select keeps the shoalest soundings, apart by their radii, as the command-line tool does."""

import os
import shutil
import subprocess

import numpy as np
import pytest

import tqtools3d as tq
from conftest import survey

RADII = [(-1e9, 10.0, 3.0), (10.0, 20.0, 5.0), (20.0, 1e9, 8.0)]


def _radius_of(z, radii, scale):
    """Ground radius of each depth, chart millimetres at 1 : scale."""
    out = np.empty_like(z)
    for low, high, mm in radii:
        out[(z >= low) & (z < high)] = mm * scale / 1000.0
    return out


def test_radius_mode_against_brute_force(rng):
    x, y, z = survey(rng, 2000)
    scale = 10000
    kept = tq.select(x, y, z, scale=scale, radii=RADII).indices
    assert np.all(np.diff(kept) > 0), "indices in input order"

    radius = _radius_of(z, RADII, scale)
    dx = x[:, None] - x[kept][None, :]
    dy = y[:, None] - y[kept][None, :]
    distance = np.hypot(dx, dy)
    # A kept sounding keeps every deeper one out of its radius.
    among_kept = distance[kept]
    np.fill_diagonal(among_kept, np.inf)
    zk, rk = z[kept], radius[kept]
    shoaler_radius = np.where(zk[:, None] <= zk[None, :], rk[:, None], rk[None, :])
    assert np.all(among_kept > shoaler_radius - 0.01)
    # Every dropped sounding lies within the radius of a kept one at most as deep.
    dropped = np.setdiff1d(np.arange(x.size), kept)
    near = (distance[dropped] <= rk[None, :] + 0.01) & (zk[None, :] <= z[dropped][:, None])
    assert np.all(near.any(axis=1))


def test_elevations_select_as_the_same_depths(rng):
    x, y, z = survey(rng, 3000)
    as_depth = tq.select(x, y, z, scale=10000, radii=RADII).indices
    as_elevation = tq.select(x, y, -z, scale=10000, radii=RADII, z_is="elevation").indices
    assert np.array_equal(as_depth, as_elevation)
    # Taken as depths, elevations keep the deepest instead, with a warning.
    with pytest.warns(RuntimeWarning, match="depths are negative"):
        mistaken = tq.select(x, y, -z, scale=10000, radii=RADII)
    assert not np.array_equal(mistaken.indices, as_depth)
    assert len(mistaken.warnings) == 1 and "negative" in mistaken.warnings[0]


def test_ids_mode_none_budget_and_empty_input(rng):
    x, y, z = survey(rng, 4000)
    ids = rng.permutation(10**12 + np.arange(x.size))
    selection = tq.select(x, y, z, ids, scale=25000)
    assert np.array_equal(selection.ids, ids[selection.indices])
    assert selection.indices.dtype == np.int64 and selection.partitions == 1
    assert set(selection.timings) >= {"total"} and selection.timings["total"] >= 0.0

    everything = tq.select(x, y, z, scale=25000, mode="none")
    assert np.array_equal(everything.indices, np.arange(x.size)) and everything.ids is None

    split = tq.select(x, y, z, scale=25000, budget_mb=1)
    assert split.partitions >= 1 and len(split) > 0

    empty = tq.select([], [], [], scale=25000)
    assert len(empty) == 0 and empty.indices.dtype == np.int64


def test_overplot_mode_keeps_fewer_with_larger_labels(rng):
    x, y, z = survey(rng, 3000)
    small = tq.select(x, y, z, scale=10000, mode="overplot", font=(1.0, 0.7))
    large = tq.select(x, y, z, scale=10000, mode="overplot", font=(4.0, 2.8))
    assert 0 < len(large) < len(small) < x.size


def test_library_status_is_a_tqerror():
    assert tq.status_name(0) == "OK"
    assert tq.status_name(-1) == "TUVIKSuppressionStatus::CANCELLED"
    assert tq.status_message(-1) == "cancelled"
    with pytest.raises(tq.TqError) as raised:
        tq.select([0.0], [0.0], [1.0], scale=10000, crs="EPSG:0")
    assert raised.value.status != 0
    assert raised.value.name == tq.status_name(raised.value.status)
    assert raised.value.name in str(raised.value)


def _tool():
    tool = os.environ.get("TQTOOLS3D_TOOL") or shutil.which("tqtools3d")
    if not tool:
        pytest.skip("no command-line tool (set TQTOOLS3D_TOOL)")
    return tool


def _tool_kept_ids(tmp_path, x, y, z, arguments):
    source = tmp_path / "survey.xyz"
    np.savetxt(source, np.column_stack([x, y, z, np.arange(x.size)]), fmt=["%.3f", "%.3f", "%.3f", "%d"])
    out = tmp_path / "kept.xyz"
    subprocess.run([_tool(), "select", str(source), "-o", str(out), *arguments], check=True)
    return np.sort(np.loadtxt(out, usecols=3, dtype=np.int64, ndmin=1))


@pytest.mark.parametrize(
    "options, arguments",
    [
        ({"radii": RADII}, ["--radius=-1e9:10:3", "--radius=10:20:5", "--radius=20:1e9:8"]),
        ({"mode": "overplot"}, ["--mode", "overplot"]),
    ],
)
def test_same_kept_ids_as_the_tool(tmp_path, rng, options, arguments):
    x, y, z = survey(rng, 20000, extent=3000.0)
    kept = tq.select(x, y, z, scale=20000, **options).indices
    assert np.array_equal(kept, _tool_kept_ids(tmp_path, x, y, z, ["--scale", "20000", *arguments]))


def test_same_kept_ids_as_the_tool_on_a_real_survey(tmp_path, data_dir):
    x, y, elevation = np.loadtxt(data_dir / "sloehaven-10m.xyz", unpack=True)
    kept = tq.select(x, y, elevation, scale=25000, z_is="elevation", crs=28992).indices
    tool = _tool_kept_ids(tmp_path, x, y, -elevation, ["--scale", "25000", "--crs", "EPSG:28992"])
    assert np.array_equal(kept, tool)


def test_radii_are_ground_lengths_in_geographic_coordinates(rng):
    x, y, z = survey(rng, 3000, extent=2000.0)
    latitude0 = 52.0
    lon = 4.0 + x / (111320.0 * np.cos(np.radians(latitude0)))
    lat = latitude0 + y / 111132.0
    kept = tq.select(lon, lat, z, scale=10000, radii=[(-1e9, 1e9, 3.0)], crs=4326).indices
    # Kept soundings stand 30 m apart on the ground (haversine), not 30 degrees.
    p, q = np.radians(lat[kept]), np.radians(lon[kept])
    a = np.sin((p[:, None] - p[None]) / 2) ** 2 + np.cos(p[:, None]) * np.cos(p[None]) * np.sin((q[:, None] - q[None]) / 2) ** 2
    metres = 2 * 6371008.8 * np.arcsin(np.sqrt(a))
    np.fill_diagonal(metres, np.inf)
    assert metres.min() > 29.5
    planar = len(tq.select(x, y, z, scale=10000, radii=[(-1e9, 1e9, 3.0)]))
    assert abs(kept.size - planar) < 0.03 * planar
