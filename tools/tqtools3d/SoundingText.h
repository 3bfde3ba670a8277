#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace tqcli {

using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

/// Reads soundings as "x y z [id]" lines whose fields are separated by
/// spaces, tabs, commas or semicolons. Blank lines, lines starting with '#'
/// and a first line that does not start with a number (a header) are skipped.
/// A sounding without an identifier gets its number in the file, from 0.
/// Returns false, with a message naming the line, on a malformed line or a
/// value that is not a finite number.
bool readSoundingText(std::istream &in, std::vector<Sounding> &soundings, std::string &error);

/// Decimals written for the positions (x, y) and for the depths (z).
struct Decimals {
    int position;
    int depth;
};

/// Writes one "x y z id" line per sounding, or comma-separated lines after an
/// "x,y,z,id" header when `csv`; values in fixed notation with the given
/// decimals (each at most 12), so the tiny offsets of the suppression's
/// scaling do not show.
void writeSoundingText(std::ostream &out, const std::vector<Sounding> &soundings, bool csv, Decimals decimals);

/// Decimals that show a value to `resolution` (a positive number): 2 for 0.01.
int decimalsFor(double resolution);

} // namespace tqcli
