#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>

namespace TUVIKPP_3_12_0 {

class TUVIKCoordSystem;
class TUVIKFont2;
class TUVIKSoundingAttributes;
class TUVIKSoundingRounding;
class TUVIKSymbolSet;

/// Measures the printed label of a sounding.
class TQPLATFORM_EXPORT TUVIKSoundingSymbolizer {
public:
    /// Where the label sits relative to the sounding's position.
    enum JUSTIFICATION {
        JUSTIFY_CENTRE = 0,    ///< the integer part is centred on the position
        JUSTIFY_LOWER_LEFT = 1 ///< the integer part's lower-left corner is on the position
    };

    /// Footprints of the label of the sounding `position` (x, y, value) in user
    /// units of `coordSystem`.
    ///
    /// The value is rounded by `rounding` (towards the shallower value: down
    /// when `isDepth`, up for a drying height). `integerCover` receives the box
    /// of the integer part, in the font's character size; `decimalCover` the box
    /// of the decimal digits, a smaller subscript to its lower right, or nothing
    /// when the rules show no decimal. Each box is four points (x, y)
    /// counter-clockwise from the minimum corner, so point 2 is the maximum
    /// corner. Character sizes in chart millimetres become ground millimetres
    /// at 1 : `scaleX` across and 1 : `scaleY` up, then user units through the
    /// system's ground-to-user factor. A `rotation` in degrees turns the label
    /// counter-clockwise about the position; the boxes then enclose the turned
    /// parts. Returns a status; on failure both lists are empty.
    static long getCovers(const TUVIKArray<double> &position, bool isDepth, double scaleX, double scaleY,
                          const TUVIKCoordSystem &coordSystem, const TUVIKSymbolSet &symbols, const TUVIKFont2 &font,
                          const TUVIKSoundingAttributes &attributes, double rotation, long justification,
                          const TUVIKSoundingRounding &rounding, TUVIKArray<TUVIKArray<double>> &integerCover,
                          TUVIKArray<TUVIKArray<double>> &decimalCover);
};

} // namespace TUVIKPP_3_12_0
