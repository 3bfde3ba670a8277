/*
 * Provides the default symbol set, in which every digit is one character width wide, and lets it
 * be copied through its base type.
 */
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>

namespace TUVIKPP_3_12_0 {

TUVIKSymbolSet::~TUVIKSymbolSet() = default;

TUVIKDefaultSymbolSet::~TUVIKDefaultSymbolSet() = default;

TUVIKType<TUVIKSymbolSet> TUVIKDefaultSymbolSet::copy() const
{
    return TUVIKType<TUVIKSymbolSet>(new TUVIKDefaultSymbolSet(*this));
}

double TUVIKDefaultSymbolSet::getDigitWidth(unsigned int) const { return 1.0; }

} // namespace TUVIKPP_3_12_0
