#include "ProfileSampling.h"

#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <cmath>
#include <limits>

namespace tqcli {

long sampleProfile(const TQTIN_3_12_0::TUVIKHeightSource &surface, const TQTIN_3_12_0::TUVIKHeightSource::Line2D &line,
                   double step, TUVIKPP_3_12_0::TUVIKProgress *progress, std::vector<ProfileRow> &rows)
{
    using Line2D = TQTIN_3_12_0::TUVIKHeightSource::Line2D;
    rows.clear();
    if (line.size() < 2)
        return TQTIN_3_12_0::TUVIKHeightStatus::LINE_TOO_SHORT;
    // The whole line is held to the library's limit on the positions of one
    // profile, although it is sampled a segment at a time.
    // (A step that is not positive and a vertex that is not finite are refused by
    // the library's own calls.)
    if (step > 0.0) {
        double expected = 1.0;
        for (Line2D::size_type i = 0; i + 1 < line.size(); ++i)
            expected += std::ceil(std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y) / step);
        if (std::isfinite(expected) && expected > static_cast<double>(TQTIN_3_12_0::TUVIKHeightSource::MAX_SAMPLES))
            return TQTIN_3_12_0::TUVIKHeightStatus::TOO_MANY_SAMPLES;
        if (std::isfinite(expected))
            rows.reserve(static_cast<std::size_t>(expected));
    }
    if (progress != nullptr)
        progress->setNumSteps(line.size() - 1);

    const double dummy = surface.getDummyValue();
    const double noHeight = std::numeric_limits<double>::quiet_NaN();
    Line2D segment;
    segment.setSize(2);
    TQTIN_3_12_0::TUVIKHeightSource::Points3D points;
    double distance = 0.0;
    for (Line2D::size_type i = 0; i + 1 < line.size(); ++i) {
        segment[0] = line[i];
        segment[1] = line[i + 1];
        const long status = surface.getLine(segment, step, points);
        if (status != 0) {
            rows.clear();
            return status;
        }
        // Every segment after the first repeats its start vertex: skip it.
        for (Line2D::size_type k = i == 0 ? 0 : 1; k < points.size(); ++k) {
            const auto &p = points[k];
            if (!rows.empty())
                distance += std::hypot(p.x - rows.back().x, p.y - rows.back().y);
            const bool missing = p.z == dummy || std::isnan(p.z);
            rows.push_back(ProfileRow{distance, p.x, p.y, missing ? noHeight : p.z});
        }
        if (progress != nullptr && !progress->step()) {
            rows.clear();
            return PROFILE_CANCELLED;
        }
    }
    return 0;
}

} // namespace tqcli
