#pragma once

namespace tqcli {

/// The exit codes of every subcommand.
namespace ExitCode {
/// The run did what was asked.
constexpr int SUCCESS = 0;
/// The run did what was asked, and what it checked failed (validate: a test failed).
constexpr int CHECK_FAILED = 1;
/// The input, an option or the output path is not usable; the message says which.
constexpr int BAD_INPUT = 2;
/// The library failed; its status is printed with its number, name and meaning.
constexpr int LIBRARY_FAILED = 3;
/// Memory ran out.
constexpr int OUT_OF_MEMORY = 4;
/// Ctrl-C stopped the run; no output was left half-written.
constexpr int CANCELLED = 130;
} // namespace ExitCode

} // namespace tqcli
