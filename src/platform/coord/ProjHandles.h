#pragma once

#include <proj.h>

#include <string>
#include <utility>

namespace TUVIKPP_3_12_0 {

/// A PROJ context of one coordinate system, silent (no log output) and offline.
class ProjContext {
public:
    ProjContext() : m_Context(proj_context_create())
    {
        proj_log_level(m_Context, PJ_LOG_NONE);
        proj_context_set_enable_network(m_Context, 0);
    }
    ProjContext(const ProjContext &) = delete;
    ProjContext &operator=(const ProjContext &) = delete;
    ~ProjContext() { proj_context_destroy(m_Context); }

    PJ_CONTEXT *get() const { return m_Context; }

private:
    PJ_CONTEXT *m_Context;
};

/// Owning handle of a PROJ object.
class ProjObject {
public:
    ProjObject() = default;
    explicit ProjObject(PJ *object) : m_Object(object) {}
    ProjObject(const ProjObject &) = delete;
    ProjObject &operator=(const ProjObject &) = delete;
    ProjObject(ProjObject &&other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    ProjObject &operator=(ProjObject &&other) noexcept
    {
        if (this != &other) {
            proj_destroy(m_Object);
            m_Object = std::exchange(other.m_Object, nullptr);
        }
        return *this;
    }
    ~ProjObject() { proj_destroy(m_Object); }

    PJ *get() const { return m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

private:
    PJ *m_Object = nullptr;
};

/// Parses a definition into a coordinate reference system; empty on failure.
/// A PROJ string that describes a projection without "+type=crs" is read as
/// the projected system it defines.
ProjObject parseCrs(PJ_CONTEXT *context, const std::string &definition);

/// The horizontal component of a system: the system itself, the first part of
/// a compound system, or the source of a bound system.
ProjObject horizontalPart(PJ_CONTEXT *context, const PJ *crs);

/// The transformation from one system to another with longitude or easting
/// first on both sides; empty when none can be set up.
ProjObject makeOperation(PJ_CONTEXT *context, const PJ *source, const PJ *target);

} // namespace TUVIKPP_3_12_0
