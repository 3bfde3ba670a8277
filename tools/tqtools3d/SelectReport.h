#pragma once

#include "SelectOptions.h"

#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <optional>
#include <ostream>
#include <string>

namespace tqcli {

/// What a run of select read, chose and took.
struct SelectRun {
    const SelectOptions &options;
    const TQTIN_3_12_0::TUVIKSoundingTextReader::Result &read;
    const TQTIN_3_12_0::TUVIKSoundingSelection::Result &selection;
    double readSeconds;
    double writeSeconds;
    bool geographic;                     ///< the input's coordinates are longitudes and latitudes
    std::optional<double> repairSeconds; ///< set when --repair ran
};

/// The message for a reader's refusal: the input, its line and what was wrong.
std::string readRefusal(long status, const SelectRun &run);

/// The message for a selection's refusal that the user can mend (naming the
/// option to change), or "" for a failure of the library.
std::string selectionRefusal(long status, const SelectRun &run);

/// One line per warning of the selection, with the option that answers it.
void printWarnings(std::ostream &out, const SelectRun &run);

/// The summary: read, skipped, kept, partitions, ground factor, seconds.
void printSummary(std::ostream &out, const SelectRun &run, std::size_t kept);

} // namespace tqcli
