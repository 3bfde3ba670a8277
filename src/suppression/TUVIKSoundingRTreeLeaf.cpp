/*
 * Provides what the radius and cover leaves share: a printable name, a fixed memory size, bounds
 * read from the leaf's box, and equality by position.
 */
#include <tqtools3d/suppression/TUVIKSoundingRTreeLeaf.h>

#include <charconv>

namespace TQTIN_3_12_0 {

namespace {

// Fixed notation with six decimals, independent of the C locale, with the
// decimal point written as "P".
void appendCoordinate(std::string &name, double value)
{
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so the conversion fits.
    char text[400];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    std::string part(text, written.ptr);
    const std::string::size_type point = part.find('.');
    // Infinity and not-a-number are written without a point.
    if (point != std::string::npos)
        part[point] = 'P';
    name += part;
}

} // namespace

TUVIKSoundingRTreeLeaf::~TUVIKSoundingRTreeLeaf() = default;

double TUVIKSoundingRTreeLeaf::getMin(unsigned int axis) const { return getBox().getMin(axis == 0 ? 0 : 1); }

double TUVIKSoundingRTreeLeaf::getMax(unsigned int axis) const { return getBox().getMax(axis == 0 ? 0 : 1); }

unsigned int TUVIKSoundingRTreeLeaf::getMemSize() const { return MEM_SIZE; }

// Replaces the old content of name. The position (1.5, -2, 3) gives 1P500000_-2P000000_3P000000.
void TUVIKSoundingRTreeLeaf::getLeafName(std::string &name) const
{
    name.clear();
    appendCoordinate(name, m_Sounding.position.x);
    name += '_';
    appendCoordinate(name, m_Sounding.position.y);
    name += '_';
    appendCoordinate(name, m_Sounding.position.z);
}

// Position alone decides, so differing identifiers do not matter.
bool TUVIKSoundingRTreeLeaf::isEqual(const Leaf &other) const
{
    const auto *sounding = dynamic_cast<const TUVIKSoundingRTreeLeaf *>(&other);
    return sounding != nullptr && sounding->m_Sounding.position == m_Sounding.position;
}

} // namespace TQTIN_3_12_0
