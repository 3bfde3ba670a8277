#pragma once

#include <tqtools3d/platform/foundation/TUVIKObject.h>

namespace TUVIKPP_3_12_0 {

/// The font in which sounding labels are printed: the height and the advance
/// width of one character on the chart, in millimetres.
///
/// Sizes that are not positive, finite numbers put the font in error (status).
class TQPLATFORM_EXPORT TUVIKFont2 : public TUVIKObject {
public:
    TUVIKFont2(double charHeightMm, double charWidthMm);
    TUVIKFont2(const TUVIKFont2 &other);
    TUVIKFont2 &operator=(const TUVIKFont2 &other);
    ~TUVIKFont2() override;

    double getCharHeight() const { return m_CharHeight; }
    double getCharWidth() const { return m_CharWidth; }

private:
    double m_CharHeight;
    double m_CharWidth;
};

} // namespace TUVIKPP_3_12_0
