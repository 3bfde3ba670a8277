#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>

namespace TUVIKPP_3_12_0 {

/// Schema of a file layer: the kind of feature the layer is made for.
class TQPLATFORM_EXPORT TUVIKFLSchemaConfig {
public:
    /// Feature types, as bit values.
    enum SCHEMA_TYPE : unsigned long {
        TYPE_LINES = 1,
        TYPE_AREAS = 2,
        TYPE_SYMBOLS = 4,
        TYPE_SOUNDINGS = 8,
        TYPE_SPOTHEIGHTS = 16,
        TYPE_NAMES = 32
    };

    explicit TUVIKFLSchemaConfig(unsigned long type) : m_Type(type) {}

    unsigned long getType() const { return m_Type; }
    void setType(unsigned long type) { m_Type = type; }

private:
    unsigned long m_Type;
};

} // namespace TUVIKPP_3_12_0
