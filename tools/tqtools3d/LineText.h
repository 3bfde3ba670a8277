#pragma once

#include <tqtools3d/height/TUVIKHeightSource.h>

#include <iosfwd>
#include <string>

namespace tqcli {

/// A polyline given inline as "x1,y1,x2,y2,...". False, with a message, when
/// a value is not a finite number or the count is odd or below four.
bool parseInlineLine(const std::string &text, TQTIN_3_12_0::TUVIKHeightSource::Line2D &line, std::string &error);

/// A polyline read as one "x y" (or "x,y") vertex a line; blank lines and
/// lines starting with '#' are skipped. False, with a message naming the
/// line, on a malformed one or fewer than two vertices.
bool readLineText(std::istream &in, TQTIN_3_12_0::TUVIKHeightSource::Line2D &line, std::string &error);

} // namespace tqcli
