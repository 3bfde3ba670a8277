"""Shared fixtures of the Python module's tests.

The suite runs against the installed package: put its site-packages folder on
PYTHONPATH (scripts/test.sh does). Real inputs come from ../shared/data or
TQTOOLS3D_DATA_DIR; tests that need them skip without them.
"""

import os
import pathlib

import numpy as np
import pytest

import tqtools3d

SOURCE_TREE = pathlib.Path(__file__).resolve().parents[2]


def pytest_report_header(config):
    return f"tqtools3d from {pathlib.Path(tqtools3d.__file__).parent}"


@pytest.fixture
def rng():
    return np.random.default_rng(20240611)


def survey(rng, n, extent=1000.0, depth=(0.0, 40.0)):
    """n soundings of a synthetic survey: positions and depths to the millimetre."""
    x = np.round(rng.uniform(0.0, extent, n), 3)
    y = np.round(rng.uniform(0.0, extent, n), 3)
    z = np.round(rng.uniform(depth[0], depth[1], n), 3)
    return x, y, z


@pytest.fixture
def data_dir():
    folder = pathlib.Path(os.environ.get("TQTOOLS3D_DATA_DIR", SOURCE_TREE.parent / "shared" / "data"))
    if not folder.is_dir():
        pytest.skip(f"no sample data folder at {folder}")
    return folder
