#pragma once

#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <cstdint>

namespace TQTIN_3_12_0 {

/// How far the kept soundings of a selection reach in the mode it was made
/// in: which dropped soundings a kept one would have suppressed, and which
/// kept pairs the suppression would not have kept together.
///
/// Soundings reach by kind: all soundings of one kind (a row of the radius
/// table, a label of the same digits) reach alike about their positions.
class SoundingReach {
public:
    /// The kind of a sounding whose reach cannot be measured.
    static constexpr std::uint32_t NO_KIND = 0xffffffffu;

    virtual ~SoundingReach() = default;

    /// The suppression mode whose reach this is; SUPPRESS_NONE for none.
    virtual TUVIKSoundingSuppression::SUPPRESS_MODE mode() const = 0;
    /// False when kept soundings reach nothing: only the triangle and edge tests are made.
    bool isActive() const { return mode() != TUVIKSoundingSuppression::SUPPRESS_NONE; }
    /// The kind of a sounding of value z, or NO_KIND; it may make a new kind,
    /// which can widen span().
    virtual std::uint32_t kindOf(double z) = 0;
    /// The farthest, along x or y, that a sounding a kept one reaches or
    /// conflicts with can lie from it, over the kinds made so far.
    virtual double span() const = 0;
    /// The same for a kept sounding of kind `kind`.
    virtual double spanOf(std::uint32_t kind) const = 0;
    /// Whether a kept sounding of kind `kept` reaches a dropped one of kind
    /// `dropped` at (dx, dy) from it, with the reach widened by `widen`.
    virtual bool reaches(std::uint32_t kept, std::uint32_t dropped, double dx, double dy, double widen) const = 0;
    /// The radius of the disc about a kept sounding of kind `kind` beyond
    /// which no kept sounding conflicts with it.
    virtual double conflictRadius(std::uint32_t kind) const = 0;
    /// True when every kept sounding in that disc that competes later conflicts.
    virtual bool conflictIsDisc() const = 0;
    /// Whether a kept sounding of kind `second` at (dx, dy) from one of kind
    /// `first`, which competes before it, conflicts with it.
    virtual bool conflicts(std::uint32_t first, std::uint32_t second, double dx, double dy) const = 0;
};

} // namespace TQTIN_3_12_0
