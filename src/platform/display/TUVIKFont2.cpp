/*
 * Holds a character height and width in millimetres for sizing label text.
 */
#include <tqtools3d/platform/display/TUVIKFont2.h>

#include <tqtools3d/platform/display/TUVIKDisplayStatus.h>

#include <cmath>

namespace TUVIKPP_3_12_0 {

TUVIKFont2::TUVIKFont2(double charHeightMm, double charWidthMm) : m_CharHeight(charHeightMm), m_CharWidth(charWidthMm)
{
    // Bad sizes are stored all the same, so users of the font must look at its status first.
    if (!(std::isfinite(charHeightMm) && charHeightMm > 0.0 && std::isfinite(charWidthMm) && charWidthMm > 0.0))
        setStatus(TUVIKDisplayStatus::FONT_BAD_SIZE);
}

TUVIKFont2::TUVIKFont2(const TUVIKFont2 &other) = default;

TUVIKFont2 &TUVIKFont2::operator=(const TUVIKFont2 &other) = default;

TUVIKFont2::~TUVIKFont2() = default;

} // namespace TUVIKPP_3_12_0
