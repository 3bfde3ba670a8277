"""Type stubs of the tqtools3d package."""

import os
from typing import Callable, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

__all__ = [
    "Grid",
    "Profile",
    "Repair",
    "Selection",
    "TqError",
    "Validation",
    "profile",
    "repair",
    "select",
    "status_message",
    "status_name",
    "validate",
    "Soundings",
    "read_soundings",
    "write_soundings",
]

ArrayLike = npt.ArrayLike
Crs = Union[None, int, str]

class TqError(RuntimeError):
    """A call of the library failed with a status."""

    status: int
    """The library's status code."""
    name: str
    """The status's qualified name, such as 'TUVIKHeightStatus::STEP_NOT_POSITIVE'."""
    sounding: Optional[int]
    """The position in the input of the sounding the status names, or None."""
    band: Optional[int]
    """The index in radii of the radius band the status names, or None."""

def status_name(status: int) -> str:
    """The qualified name of a status of the library; 'OK' for 0, 'UNKNOWN' for a code it does not name."""

def status_message(status: int) -> str:
    """One line saying what a status of the library means."""

class Grid:
    """A grid of heights in memory, in the layout of a GDAL raster."""

    def __init__(
        self,
        values: ArrayLike,
        geotransform: Sequence[float],
        nodata: Optional[float] = None,
        crs: Crs = None,
    ) -> None: ...
    @property
    def shape(self) -> Tuple[int, int]:
        """(rows, columns) of the grid."""
    @property
    def geotransform(self) -> Tuple[float, float, float, float, float, float]:
        """The geotransform as given."""
    @property
    def extent(self) -> Tuple[float, float, float, float]:
        """(xmin, ymin, xmax, ymax) covered by the cells."""
    @property
    def nodata(self) -> Optional[float]:
        """The no-data value, or None."""
    @property
    def crs(self) -> Crs:
        """The coordinate system as given."""

class Profile(NamedTuple):
    """Samples of a profile: distance along the line, x, y and height."""

    distance: npt.NDArray[np.float64]
    x: npt.NDArray[np.float64]
    y: npt.NDArray[np.float64]
    height: npt.NDArray[np.float64]

def profile(
    raster: Union[Grid, str, "os.PathLike[str]"], line: ArrayLike, step: float, bilinear: bool = True
) -> Profile:
    """Heights along a line, one sample every `step` along each segment plus every vertex."""

class Selection:
    """The soundings select() kept."""

    @property
    def indices(self) -> npt.NDArray[np.int64]:
        """The kept soundings' positions in the input arrays, ascending."""
    @property
    def ids(self) -> Optional[npt.NDArray[np.int64]]:
        """The kept soundings' ids when ids were given, in the order of indices."""
    @property
    def partitions(self) -> int:
        """The number of partitions the survey was processed in."""
    @property
    def timings(self) -> dict[str, float]:
        """Seconds spent per phase and in all ('total')."""
    @property
    def warnings(self) -> list[str]:
        """What the library found doubtful, one line each (also issued as RuntimeWarning)."""
    def __len__(self) -> int: ...

def select(
    x: ArrayLike,
    y: ArrayLike,
    z: ArrayLike,
    ids: Optional[ArrayLike] = None,
    *,
    scale: float,
    radii: Optional[Sequence[Tuple[float, float, float]]] = None,
    mode: str = "radius",
    z_is: str = "depth",
    budget_mb: Optional[int] = None,
    crs: Crs = None,
    ground: bool = False,
    font: Optional[Tuple[float, float]] = None,
    progress: Optional[Callable[[float], object]] = None,
) -> Selection:
    """Chooses the soundings to show on a chart of scale 1 : `scale`."""

class Soundings(NamedTuple):
    """Soundings read from a file (builds with GDAL only)."""

    x: npt.NDArray[np.float64]
    y: npt.NDArray[np.float64]
    depth: npt.NDArray[np.float64]
    """Positive down, whatever the file holds."""
    ids: npt.NDArray[np.int64]
    crs: Optional[str]
    """The coordinate system's definition, None for a local system."""
    driver: str
    """GDAL's name of the format, or 'XYZ text'."""

def read_soundings(
    path: Union[str, "os.PathLike[str]"],
    layer: Optional[str] = None,
    positive_down: Optional[bool] = None,
    *,
    depth_field: Optional[str] = None,
    band: int = 1,
    crs: Crs = None,
) -> Soundings:
    """Reads the soundings of a vector layer, raster or x y z text through GDAL (builds with GDAL only)."""

def write_soundings(
    path: Union[str, "os.PathLike[str]"],
    x: ArrayLike,
    y: ArrayLike,
    z: ArrayLike,
    ids: Optional[ArrayLike] = None,
    *,
    crs: Crs = None,
    format: Optional[str] = None,
    layer: Optional[str] = None,
    value_field: str = "DEPTH",
) -> None:
    """Writes soundings as a layer of 3-D points through GDAL (builds with GDAL only)."""

class Validation:
    """What validate() found; soundings are named by their positions in the input arrays."""

    @property
    def passes(self) -> bool: ...
    @property
    def failures(self) -> dict[str, npt.NDArray[np.int64]]:
        """Per test ('triangle', 'edge', 'uncovered', 'shoal_inversion') the dropped soundings failing it."""
    @property
    def failing(self) -> npt.NDArray[np.int64]:
        """The dropped soundings failing at least one test, ascending."""
    @property
    def legibility_conflicts(self) -> npt.NDArray[np.int64]:
        """(m, 2) kept pairs whose second lies within the radius of the first, or whose labels overlap."""
    @property
    def mode(self) -> str:
        """The mode whose reach the tests used: 'radius', 'overplot' or 'none'."""
    @property
    def reach_tested(self) -> bool: ...
    @property
    def shoalest_kept(self) -> bool: ...
    @property
    def counts(self) -> dict[str, int]: ...
    def __bool__(self) -> bool: ...

class Repair:
    """What repair() did; soundings are named by their positions in the input arrays."""

    @property
    def indices(self) -> npt.NDArray[np.int64]:
        """The repaired selection, ascending."""
    @property
    def added(self) -> npt.NDArray[np.int64]: ...
    @property
    def dropped(self) -> npt.NDArray[np.int64]: ...
    @property
    def validation(self) -> Validation: ...
    def __len__(self) -> int: ...

def validate(
    x: ArrayLike,
    y: ArrayLike,
    z: ArrayLike,
    kept: Union[Selection, ArrayLike],
    *,
    scale: float,
    radii: Optional[Sequence[Tuple[float, float, float]]] = None,
    mode: str = "radius",
    z_is: str = "depth",
    crs: Crs = None,
    ground: bool = False,
    font: Optional[Tuple[float, float]] = None,
    edge_tolerance: float = 0.5,
) -> Validation:
    """Tests whether a selection is safe for a chart."""

def repair(
    x: ArrayLike,
    y: ArrayLike,
    z: ArrayLike,
    kept: Union[Selection, ArrayLike],
    *,
    scale: float,
    radii: Optional[Sequence[Tuple[float, float, float]]] = None,
    mode: str = "radius",
    z_is: str = "depth",
    crs: Crs = None,
    ground: bool = False,
    font: Optional[Tuple[float, float]] = None,
    edge_tolerance: float = 0.5,
    thin: bool = False,
) -> Repair:
    """Adds soundings back to a selection until every test of validate() passes."""
