#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>

#include <iosfwd>

namespace TUVIKPP_3_12_0 {

/// Root of every exported class: carries a status code, 0 meaning success.
/// A constructor that fails records its code with setStatus(); such an object
/// is good only for reading getStatus().
class TQPLATFORM_EXPORT TUVIKObject {
public:
    TUVIKObject() = default;
    TUVIKObject(const TUVIKObject &) = default;
    TUVIKObject &operator=(const TUVIKObject &) = default;
    virtual ~TUVIKObject();

    /// Writes a one-line description, indented by `indent` spaces.
    virtual void print(std::ostream &out, unsigned int indent) const;

    /// The status recorded by construction or by the last failing setter.
    long getStatus() const { return m_Status; }

protected:
    void setStatus(long status) { m_Status = status; }

private:
    long m_Status = 0;
};

} // namespace TUVIKPP_3_12_0
