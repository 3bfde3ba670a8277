"""validate finds the dropped soundings a chart would hide, repair puts them back."""

import numpy as np
import pytest

import tqtools3d as tq
from conftest import survey

# Three deep kept soundings around a dropped shoal, and one dropped deep sounding.
X = np.array([0.0, 100.0, 50.0, 50.0, 50.0])
Y = np.array([0.0, 0.0, 90.0, 30.0, 200.0])
Z = np.array([20.0, 20.0, 20.0, 5.0, 30.0])
KEPT = [0, 1, 2]


def test_a_hidden_shoal_fails_the_triangle_test_and_is_repaired():
    found = tq.validate(X, Y, Z, KEPT, scale=1000, mode="none")
    assert not found and list(found.failures["triangle"]) == [3] and list(found.failing) == [3]
    assert found.counts["dropped"] == 2 and found.counts["triangles"] == 1 and not found.reach_tested
    repaired = tq.repair(X, Y, Z, KEPT, scale=1000, mode="none")
    assert list(repaired.indices) == [0, 1, 2, 3] and list(repaired.added) == [3]
    assert repaired.validation.passes
    # Given as elevations, the same soundings fail the same way.
    assert list(tq.validate(X, Y, -Z, KEPT, scale=1000, mode="none", z_is="elevation").failing) == [3]


def test_repair_of_a_selection_passes_validation(rng):
    x, y, z = survey(rng, 4000, extent=2000.0)
    kept = tq.select(x, y, z, scale=10000)
    before = tq.validate(x, y, z, kept, scale=10000)
    assert before.reach_tested and before.counts["kept"] == len(kept)
    repaired = tq.repair(x, y, z, kept, scale=10000)
    assert np.isin(kept.indices, repaired.indices).all() and len(repaired.added) == len(repaired) - len(kept)
    assert set(before.failing) >= set(repaired.added[:1])  # the first one added failed before
    again = tq.validate(x, y, z, repaired.indices, scale=10000)
    assert again.passes and repaired.validation.passes
    thinned = tq.repair(x, y, z, kept, scale=10000, thin=True)
    assert thinned.validation.passes and len(thinned) <= len(repaired)


def test_reach_is_measured_on_the_ground_as_select_measures_it(rng):
    # Web Mercator at 52 degrees north: projected lengths are 1.62 ground lengths.
    x, y, z = survey(rng, 3000, extent=3000.0)
    mx, my = 450000.0 + 1.624 * x, 6800000.0 + 1.624 * y
    kept = tq.select(mx, my, z, scale=10000, crs=3857)
    # select drops a sounding only within the radius of a kept one: none is uncovered.
    found = tq.validate(mx, my, z, kept, scale=10000, crs=3857)
    assert found.reach_tested and len(found.failures["uncovered"]) == 0


def test_geographic_soundings_are_tested_on_the_ground(rng):
    # Near 60 degrees north a degree of longitude is half one of latitude.
    x, y, z = survey(rng, 3000, extent=2000.0)
    lon, lat = 5.0 + x / 55800.0, 60.0 + y / 111412.0
    kept = tq.select(lon, lat, z, scale=10000, crs=4326)
    found = tq.validate(lon, lat, z, kept, scale=10000, crs=4326)
    assert found.counts["unmatched_kept"] == 0 and len(found.failures["uncovered"]) == 0
    # About as many failures as the same survey in metres: measured in
    # degrees, the edge tolerance would be a different length each way.
    planar = tq.validate(x, y, z, tq.select(x, y, z, scale=10000), scale=10000)
    assert abs(len(found.failing) - len(planar.failing)) <= 0.1 * len(planar.failing) + 3
    repaired = tq.repair(lon, lat, z, kept, scale=10000, crs=4326, thin=True)
    assert repaired.validation.passes
    assert tq.validate(lon, lat, z, repaired.indices, scale=10000, crs=4326).passes


def test_overplot_mode_measures_the_labels_select_measured(rng):
    x, y, z = survey(rng, 3000, extent=1500.0)
    labels = {"scale": 10000, "mode": "overplot", "font": (2.5, 1.5)}
    kept = tq.select(x, y, z, **labels)
    found = tq.validate(x, y, z, kept, **labels)
    # select dropped a sounding only under a kept label no deeper, and kept no two labels overlapping.
    assert found.mode == "overplot" and found.reach_tested
    assert len(found.failures["uncovered"]) == 0 and len(found.failures["shoal_inversion"]) == 0
    assert len(found.legibility_conflicts) == 0
    # Other labels than select's: kept labels overlap, or dropped soundings lie under none.
    assert len(tq.validate(x, y, z, kept, scale=10000, mode="overplot", font=(5.0, 3.0)).legibility_conflicts) > 0
    assert len(tq.validate(x, y, z, kept, scale=10000, mode="overplot", font=(1.0, 0.6)).failures["uncovered"]) > 0
    repaired = tq.repair(x, y, z, kept, thin=True, **labels)
    assert repaired.validation.passes and repaired.validation.mode == "overplot"
    assert tq.validate(x, y, z, repaired.indices, **labels).passes


@pytest.mark.parametrize(
    "kept, options, error, fragment",
    [
        ([0, 5], {}, ValueError, r"kept\[1\] is 5"),
        ([0.5], {}, TypeError, "kept: expected integers"),
        (KEPT, {"mode": "labels"}, ValueError, "mode"),
        (KEPT, {"mode": "overplot", "font": (0.0, 1.0)}, ValueError, "font"),
        (KEPT, {"z_is": "height"}, ValueError, "z_is"),
        (KEPT, {"edge_tolerance": -1.0}, tq.TqError, "BAD_EDGE_TOLERANCE"),
    ],
)
def test_unusable_arguments_are_refused(kept, options, error, fragment):
    with pytest.raises(error, match=fragment):
        tq.validate(X, Y, Z, kept, scale=1000, **options)
