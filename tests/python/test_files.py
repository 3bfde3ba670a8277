"""Sounding files and raster files through GDAL, in builds with the GDAL component."""

import numpy as np
import pytest

import tqtools3d as tq
from conftest import survey

if not hasattr(tq, "read_soundings"):
    pytest.skip("this build has no GDAL component", allow_module_level=True)


@pytest.mark.parametrize("name", ["kept.geojson", "kept.csv", "kept.gpkg", "kept.shp"])
def test_written_soundings_read_back_as_they_were(tmp_path, rng, name):
    x, y, z = survey(rng, 500, extent=5000.0)
    x, y = x + 500000.0, y + 5200000.0
    path = tmp_path / name
    tq.write_soundings(path, x, y, z, np.arange(x.size) + 7, crs=32631)
    back = tq.read_soundings(path)
    assert np.allclose(back.x, x, rtol=0, atol=1e-6) and np.allclose(back.y, y, rtol=0, atol=1e-6)
    assert np.allclose(back.depth, z, rtol=0, atol=1e-9)
    if not name.endswith(".csv"):  # CSV holds no coordinate system
        assert back.crs is not None and "31N" in back.crs


def test_text_holds_elevations_unless_told(tmp_path):
    path = tmp_path / "survey.xyz"
    path.write_text("x y z\n10 20 -3.5\n11,21,-4.25\n# a comment\n12;22;1.5\n")
    elevations = tq.read_soundings(path)
    assert elevations.driver == "XYZ text" and elevations.crs is None
    assert np.array_equal(elevations.x, [10, 11, 12]) and np.array_equal(elevations.ids, [0, 1, 2])
    assert np.array_equal(elevations.depth, [3.5, 4.25, -1.5])
    assert np.array_equal(tq.read_soundings(path, positive_down=True).depth, [-3.5, -4.25, 1.5])


def test_a_raster_file_profiles_as_the_same_grid(tmp_path):
    # An ESRI ASCII grid: rows from the north, corner at the lower left.
    rows, cols, cell = 30, 40, 2.0
    col, row = np.meshgrid(np.arange(cols) + 0.5, np.arange(rows) + 0.5)
    values = 3.0 + 0.5 * (100.0 + col * cell) - 0.25 * (260.0 - row * cell)
    values[5, 7] = -9999.0
    path = tmp_path / "plane.asc"
    header = f"ncols {cols}\nnrows {rows}\nxllcorner 100\nyllcorner 200\ncellsize {cell}\nNODATA_value -9999\n"
    path.write_text(header + "\n".join(" ".join(f"{v:.6f}" for v in line) for line in values) + "\n")
    grid = tq.Grid(values, (100.0, cell, 0.0, 260.0, 0.0, -cell), nodata=-9999.0)
    line = [(101.0, 201.0), (179.0, 259.0), (101.0, 259.0), (115.0, 249.0)]  # ends in the no-data cell
    for bilinear in (True, False):
        from_file = tq.profile(str(path), line, 0.3, bilinear=bilinear)
        from_grid = tq.profile(grid, line, 0.3, bilinear=bilinear)
        assert np.array_equal(from_file.x, from_grid.x) and np.array_equal(from_file.distance, from_grid.distance)
        assert np.allclose(from_file.height, from_grid.height, atol=1e-5, equal_nan=True)
        assert np.isnan(from_file.height[-1])


def test_files_gdal_cannot_use_raise_tqerror(tmp_path):
    with pytest.raises(tq.TqError, match="FILE_NOT_FOUND"):
        tq.read_soundings(tmp_path / "missing.gpkg")
    with pytest.raises(tq.TqError, match="FORMAT_UNKNOWN"):
        tq.write_soundings(tmp_path / "kept.unknown", [0.0], [0.0], [1.0])
    with pytest.raises(tq.TqError):
        tq.profile(tmp_path / "missing.tif", [(0, 0), (1, 1)], 0.5)
    with pytest.raises(TypeError, match="bytes"):
        tq.read_soundings(b"survey.xyz")


def test_a_chart_cell_selects_from_its_soundings(data_dir):
    cell = tq.read_soundings(data_dir / "US5WA22M.000")
    assert cell.driver == "S57" and cell.x.size == 978
    assert np.isclose(cell.depth.min(), 0.1) and np.isclose(cell.depth.max(), 177.3)
    kept = tq.select(cell.x, cell.y, cell.depth, cell.ids, scale=15000, crs=cell.crs)
    assert 0 < len(kept) < cell.x.size and np.array_equal(kept.ids, cell.ids[kept.indices])
