/*
 * Gives the base object an out-of-line destructor and a one-line status dump, indented by a number
 * of spaces.
 */
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <ostream>
#include <string>

namespace TUVIKPP_3_12_0 {

TUVIKObject::~TUVIKObject() = default;

void TUVIKObject::print(std::ostream &out, unsigned int indent) const
{
    out << std::string(indent, ' ') << "object status " << m_Status << '\n';
}

} // namespace TUVIKPP_3_12_0
