#pragma once

namespace tqcli {

/// The steps to which a kept sounding's position matches its source
/// sounding's in the validator: a centimetre on the ground, and in a
/// geographic system 1e-7 degree (at most 1.1 cm on the ground).
constexpr double GROUND_MATCH_RESOLUTION = 0.01;
constexpr double DEGREE_MATCH_RESOLUTION = 1e-7;

} // namespace tqcli
