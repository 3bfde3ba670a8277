#pragma once

namespace TUVIKPP_3_12_0 {

/// Status codes raised by the attribute database. 0 is success.
namespace TUVIKDatabaseStatus {
constexpr long OK = 0;
/// The database could not be opened.
constexpr long CANNOT_OPEN = 910601;
/// The connection is not open (it failed to open).
constexpr long NOT_OPEN = 910602;
/// The statement text is missing or could not be compiled.
constexpr long BAD_STATEMENT = 910603;
/// The text holds more than the one statement a query may run.
constexpr long MORE_THAN_ONE_STATEMENT = 910604;
/// The database reported an error while the statement ran.
constexpr long STEP_FAILED = 910605;
/// A script of statements failed.
constexpr long EXECUTE_FAILED = 910606;
/// A value could not be bound: no such parameter, or text too long.
constexpr long BIND_FAILED = 910607;
} // namespace TUVIKDatabaseStatus

} // namespace TUVIKPP_3_12_0
