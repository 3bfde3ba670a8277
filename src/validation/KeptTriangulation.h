#pragma once

#include "PlanarBox.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace TQTIN_3_12_0 {

/// The Delaunay triangulation of the positions of the kept soundings (sites),
/// with the triangle and edge tests of a dropped sounding against it.
///
/// Each site carries the depth the tests compare with. The triangulation is
/// CGAL's, with exact predicates; this is the only file that sees CGAL. Point
/// location walks from the face the previous one found, so soundings given in
/// spatial order are located in a few steps each. Sites are numbered in the
/// order they are built or inserted; a removed site's number is not reused.
class KeptTriangulation {
public:
    static constexpr std::uint32_t NO_SITE = 0xffffffffu;

    struct Site {
        double x;
        double y;
        double depth;
    };

    /// What the two tests found for one sounding.
    struct Verdict {
        /// The vertices of a triangle the sounding fails, or at a coincident
        /// site that site alone; NO_SITE when the triangle test passes.
        std::array<std::uint32_t, 3> triangle{NO_SITE, NO_SITE, NO_SITE};
        /// The nearest edge the sounding fails; NO_SITE when the edge test passes.
        std::array<std::uint32_t, 2> edge{NO_SITE, NO_SITE};
        double edgeDistance = 0.0;

        bool failsTriangle() const { return triangle[0] != NO_SITE; }
        bool failsEdge() const { return edge[0] != NO_SITE; }
    };

    KeptTriangulation();
    KeptTriangulation(const KeptTriangulation &) = delete;
    KeptTriangulation &operator=(const KeptTriangulation &) = delete;
    ~KeptTriangulation();

    /// Replaces the triangulation by one over `sites`, whose positions are all different.
    void build(const std::vector<Site> &sites);
    /// Inserts a site; where a site already stands at (x, y), returns that one
    /// unchanged and sets `isNew` false.
    std::uint32_t insert(double x, double y, double depth, bool &isNew);
    void remove(std::uint32_t site);
    void setDepth(std::uint32_t site, double depth);
    double depth(std::uint32_t site) const;

    /// 2 once three sites are not collinear; 1, 0 or -1 for collinear, one or no sites.
    int dimension() const;
    std::size_t numTriangles() const;
    /// Every triangle as three sites, counter-clockwise.
    void triangles(std::vector<std::array<std::uint32_t, 3>> &out) const;
    /// The box of the triangles around `site` (the site's own position when it
    /// has none); the whole plane below dimension 2.
    PlanarBox starBox(std::uint32_t site) const;

    /// The triangle and edge tests of a sounding at (x, y) of `depth` (smaller
    /// is shoaler), with edges counting within `tolerance`. The point location
    /// walks from `nearSite` when given, else from where the last one ended.
    /// With `firstFailureOnly` the tests end at the first failure found, which
    /// is then not necessarily the nearest edge.
    Verdict test(double x, double y, double depth, double tolerance, std::uint32_t nearSite = NO_SITE,
                 bool firstFailureOnly = false);

    /// The triangles and edges that have one site as a corner or an end,
    /// copied out to test many soundings against them.
    class Star {
    public:
        /// Whether a sounding at (x, y) of `depth` fails one of the star's
        /// triangles or edges (the same tests as `test`, on those alone), or
        /// lies at the site's position shoaler than it. Below dimension 2 it
        /// makes the whole test.
        bool fails(double x, double y, double depth) const;

    private:
        friend class KeptTriangulation;
        struct Corner {
            double x;
            double y;
            double depth;
            bool finite;
            PlanarBox triangle; ///< the box of the triangle of the centre, this corner and the next
        };
        KeptTriangulation *m_Whole = nullptr; ///< set below dimension 2
        Corner m_Centre{};
        std::vector<Corner> m_Ring; ///< the neighbours counter-clockwise, the infinite vertex as not finite
        double m_Tolerance = 0.0;
        PlanarBox m_Reach; ///< the star's box widened by the tolerance
    };

    /// The star of `site`, with edges counting within `tolerance`. Inserting a site makes new triangles and edges only
    /// in its star, so a sounding that passed before an insertion fails after
    /// it exactly when the new site's star fails it.
    Star star(std::uint32_t site, double tolerance);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace TQTIN_3_12_0
