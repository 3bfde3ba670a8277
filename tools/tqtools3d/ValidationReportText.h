#pragma once

#include <tqtools3d/validation/TUVIKValidationReport.h>

#include <iosfwd>
#include <vector>

namespace tqcli {

/// Appends "x y z id" of `s`, each number as the survey gave it.
void appendSounding(std::string &text, const TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct &s);

/// Writes the counts and rates of a validation, one "name: value" line each.
void writeValidationText(std::ostream &out, const TQTIN_3_12_0::TUVIKValidationReport &report);

/// Writes the validation as one JSON object: the counts and rates, every
/// failure with its sounding and the kept soundings it failed against (as
/// "x y z id" of `kept`), and the legibility conflicts as pairs of indices.
void writeValidationJson(std::ostream &out, const TQTIN_3_12_0::TUVIKValidationReport &report,
                         const std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> &kept);

/// The name of a test in reports: triangle, edge, uncovered or inversion.
const char *failureName(TQTIN_3_12_0::TUVIKValidationReport::Failure_Type type);

} // namespace tqcli
