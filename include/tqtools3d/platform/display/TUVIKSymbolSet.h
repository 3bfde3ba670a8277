#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>

namespace TUVIKPP_3_12_0 {

/// The glyphs in which sounding labels are drawn, as far as label measurement
/// needs them: the advance width of each digit.
///
/// Abstract; a holder keeps its own copy through copy(). Widths are in units of
/// the font's character width (TUVIKFont2), so one set serves every font size.
class TQPLATFORM_EXPORT TUVIKSymbolSet {
public:
    /// A new copy of this set, owned by the caller.
    virtual TUVIKType<TUVIKSymbolSet> copy() const = 0;
    virtual ~TUVIKSymbolSet();

    /// Advance width of the digit `digit` (0 to 9), in character widths.
    virtual double getDigitWidth(unsigned int digit) const = 0;

protected:
    TUVIKSymbolSet() = default;
    TUVIKSymbolSet(const TUVIKSymbolSet &) = default;
    TUVIKSymbolSet &operator=(const TUVIKSymbolSet &) = default;
};

/// The default set: every digit one character width wide, as on charts
/// printed with tabular digits.
class TQPLATFORM_EXPORT TUVIKDefaultSymbolSet : public TUVIKSymbolSet {
public:
    TUVIKDefaultSymbolSet() = default;
    TUVIKDefaultSymbolSet(const TUVIKDefaultSymbolSet &) = default;
    ~TUVIKDefaultSymbolSet() override;

    TUVIKType<TUVIKSymbolSet> copy() const override;
    double getDigitWidth(unsigned int digit) const override;
};

} // namespace TUVIKPP_3_12_0
