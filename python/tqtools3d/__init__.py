"""Three-dimensional and hydrographic tools for chart production, from NumPy.

Sounding selection for nautical charts and its safety check and repair, height profiles over grids and
raster files, and sounding files of any format GDAL reads, by the tqtools3d
library:

    import numpy as np, tqtools3d
    x, y, z = np.loadtxt("survey.xyz", unpack=True)
    kept = tqtools3d.select(x, y, z, scale=50000, radii=[(-1e9, 10, 4), (10, 1e9, 6)])
    np.savetxt("kept.xyz", np.column_stack([x, y, z])[kept.indices])
    print(len(kept), "soundings kept in", kept.partitions, "partition(s)")

Long calls release the GIL; a progress callable receives the fraction done,
and Ctrl-C cancels them with KeyboardInterrupt. A status of the library is
raised as TqError, with its code (status) and name (name).
"""

from ._tqtools3d import (
    Grid,
    Profile,
    Repair,
    Selection,
    TqError,
    Validation,
    profile,
    repair,
    select,
    status_message,
    status_name,
    validate,
)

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
]

# Sounding files, in builds with the GDAL component.
try:
    from ._tqtools3d import Soundings, read_soundings, write_soundings
except ImportError:
    pass
else:
    __all__ += ["Soundings", "read_soundings", "write_soundings"]

for _name in __all__:
    if getattr(globals()[_name], "__module__", None) == "tqtools3d._tqtools3d":
        globals()[_name].__module__ = __name__
del _name
