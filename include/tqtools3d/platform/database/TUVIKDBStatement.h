#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace TUVIKPP_3_12_0 {

/// One statement that writes rows, compiled once by TUVIKDBConnection::prepare
/// and run many times with values bound to its parameters ?1, ?2, ...: the
/// values never become statement text, so no value can change what runs.
///
/// Bind every parameter, run(), bind again. A parameter left unbound is NULL.
/// The statement must not outlive its connection.
class TQPLATFORM_EXPORT TUVIKDBStatement : public TUVIKObject {
public:
    ~TUVIKDBStatement() override;
    TUVIKDBStatement(const TUVIKDBStatement &) = delete;
    TUVIKDBStatement &operator=(const TUVIKDBStatement &) = delete;

    /// Number of parameters the statement holds.
    int getParameterCount() const;

    // Each returns a status: BIND_FAILED for a parameter outside 1 to
    // getParameterCount().
    long bindNull(int parameter);
    long bindInteger(int parameter, std::int64_t value);
    long bindDouble(int parameter, double value);
    /// `length` bytes of UTF-8 text, copied.
    long bindText(int parameter, const char *text, std::size_t length);

    /// Runs the statement to its end with the values bound, then sets every
    /// parameter back to NULL. Returns a status (STEP_FAILED when the database
    /// refuses the row).
    long run();

private:
    friend class TUVIKDBConnection;
    struct Impl;
    explicit TUVIKDBStatement(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_Impl;
};

} // namespace TUVIKPP_3_12_0
