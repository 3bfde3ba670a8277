/*
 * Keeps a Delaunay triangulation of sites with depths while sites come and go, and tells whether a
 * given point is less deep than what surrounds it: than the corners of the triangle that holds it,
 * or than both ends of an edge within a tolerance. A site's index ties its vertex to its depth. A
 * query goes to a search over faces or, while the sites do not span a plane, to a walk along a
 * sorted list; a star copies one site's surroundings to answer for them alone. Changing the sites
 * must renew the walk's hint and mark that list stale, as later queries start from them.
 */
#include "KeptTriangulation.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_data_structure_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace TQTIN_3_12_0 {

namespace {

// Marks the faces one breadth-first search has reached.
struct FaceMark {
    // Zero never equals a running search's stamp, so a new face counts as unreached.
    std::uint64_t stamp = 0;
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<FaceMark, Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, DataStructure>;
using Point = Kernel::Point_2;
using VertexHandle = Delaunay::Vertex_handle;
using FaceHandle = Delaunay::Face_handle;

} // namespace

// A site's index is its position in both vertices and depths, which grow together. Removal only
// nulls the handle, so indices stay valid and are not handed out again until the next build.
struct KeptTriangulation::Impl {
    Delaunay triangulation;
    std::vector<VertexHandle> vertices; ///< by site; null once removed
    std::vector<double> depths;         ///< by site
    FaceHandle hint;                    ///< where the next walk starts
    bool stopAtFirst = false;           ///< the tests end at the first failure found
    // The number of the current search. Raising it makes the marks of earlier searches void
    // without a pass over the faces.
    std::uint64_t stamp = 0;
    // Faces reached whose edges are still to be looked at; a member so that its memory is reused
    // from one search to the next.
    std::vector<FaceHandle> stack;

    // Below dimension 2 the sites lie on a line: they are kept sorted along
    // its longer axis, and the edges join neighbours in that order.
    bool lineStale = true;
    // 0 when the line is sorted by x, 1 when by y.
    unsigned int lineAxis = 0;
    std::vector<std::uint32_t> line;

    double x(std::uint32_t site) const { return vertices[site]->point().x(); }
    double y(std::uint32_t site) const { return vertices[site]->point().y(); }
    double along(std::uint32_t site) const { return lineAxis == 0 ? x(site) : y(site); }
    // The vertex must be finite: the infinite one stands for no site.
    double depthOf(VertexHandle v) const { return depths[v->info()]; }

    void sortLine();
    void testOnLine(double px, double py, double depth, double tolerance, Verdict &verdict);
    void testInPlane(double px, double py, double depth, double tolerance, Verdict &verdict);
    FaceHandle nearestHullFace(FaceHandle outside, const Point &p, double &distance2) const;
    void testTriangle(FaceHandle face, double depth, Verdict &verdict) const;
    // Queues a face once per search. Infinite faces are turned away here, so the search loop can
    // read three real corners from whatever it pops.
    void push(FaceHandle face)
    {
        if (triangulation.is_infinite(face) || face->info().stamp == stamp)
            return;
        face->info().stamp = stamp;
        stack.push_back(face);
    }
};

KeptTriangulation::KeptTriangulation() : m_Impl(new Impl) {}

KeptTriangulation::~KeptTriangulation() = default;

// Replaces all sites; the index of each is its position in the given list. Coincident sites share
// one vertex, which carries a single index, so the handles of the others stay null.
void KeptTriangulation::build(const std::vector<Site> &sites)
{
    Impl &impl = *m_Impl;
    impl.triangulation.clear();
    // Clearing destroys the faces, so a hint kept from before would dangle.
    impl.hint = FaceHandle();
    impl.lineStale = true;
    std::vector<std::pair<Point, std::uint32_t>> points;
    points.reserve(sites.size());
    impl.depths.clear();
    for (std::size_t i = 0; i < sites.size(); ++i) {
        points.emplace_back(Point(sites[i].x, sites[i].y), static_cast<std::uint32_t>(i));
        impl.depths.push_back(sites[i].depth);
    }
    impl.triangulation.insert(points.begin(), points.end()); // sorted along a Hilbert curve first
    impl.vertices.assign(sites.size(), VertexHandle());
    for (auto v = impl.triangulation.finite_vertices_begin(); v != impl.triangulation.finite_vertices_end(); ++v)
        impl.vertices[v->info()] = v;
}

// Returns the index of the site at (x, y). If one is already there, its index comes back with
// isNew false and its stored depth is left as it was; the caller has to call setDepth to change
// it.
std::uint32_t KeptTriangulation::insert(double x, double y, double depth, bool &isNew)
{
    Impl &impl = *m_Impl;
    const std::size_t before = impl.triangulation.number_of_vertices();
    const VertexHandle v = impl.triangulation.insert(Point(x, y), impl.hint);
    // A coincident point adds no vertex, so the count tells a new site from an old one.
    isNew = impl.triangulation.number_of_vertices() != before;
    if (isNew) {
        v->info() = static_cast<std::uint32_t>(impl.vertices.size());
        impl.vertices.push_back(v);
        impl.depths.push_back(depth);
        impl.lineStale = true;
    }
    // Insertion may restructure the faces around the point, so the hint is taken afresh from the
    // vertex. Below dimension 2 there is no triangle to start from.
    impl.hint = impl.triangulation.dimension() == 2 ? v->face() : FaceHandle();
    return v->info();
}

// The site must still have its vertex. Its index and last depth remain in the arrays.
void KeptTriangulation::remove(std::uint32_t site)
{
    Impl &impl = *m_Impl;
    const VertexHandle v = impl.vertices[site];
    // A finite neighbour survives the removal and gives the next walk its start.
    VertexHandle neighbour;
    // The neighbour must be found before the removal, which destroys the faces around the vertex,
    // the old hint perhaps among them.
    if (impl.triangulation.dimension() == 2) {
        auto around = impl.triangulation.incident_vertices(v), done = around;
        do {
            if (!impl.triangulation.is_infinite(around))
                neighbour = around;
        } while (neighbour == VertexHandle() && ++around != done);
    }
    impl.triangulation.remove(v);
    impl.vertices[site] = VertexHandle();
    impl.lineStale = true;
    // Removing a site can leave the others on one line, so the dimension is asked again.
    impl.hint = impl.triangulation.dimension() == 2 && neighbour != VertexHandle() ? neighbour->face() : FaceHandle();
}

// Moves no vertex, so the hint and the sorted line stay valid. A star copied earlier in the plane
// case keeps the old depth.
void KeptTriangulation::setDepth(std::uint32_t site, double depth) { m_Impl->depths[site] = depth; }

double KeptTriangulation::depth(std::uint32_t site) const { return m_Impl->depths[site]; }

// -1 without sites, 0 for one, 1 when they are collinear and 2 once there are triangles.
int KeptTriangulation::dimension() const { return m_Impl->triangulation.dimension(); }

std::size_t KeptTriangulation::numTriangles() const
{
    return m_Impl->triangulation.dimension() == 2 ? m_Impl->triangulation.number_of_faces() : 0;
}

void KeptTriangulation::triangles(std::vector<std::array<std::uint32_t, 3>> &out) const
{
    out.clear();
    const Delaunay &triangulation = m_Impl->triangulation;
    if (triangulation.dimension() != 2)
        return;
    out.reserve(triangulation.number_of_faces());
    for (auto f = triangulation.finite_faces_begin(); f != triangulation.finite_faces_end(); ++f)
        out.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
}

// The box around the triangles that meet at the site. Below dimension 2 there are none to bound
// it, so the box spans the whole plane.
PlanarBox KeptTriangulation::starBox(std::uint32_t site) const
{
    const Impl &impl = *m_Impl;
    if (impl.triangulation.dimension() != 2)
        return {-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX};
    const VertexHandle v = impl.vertices[site];
    PlanarBox box;
    box.expand(v->point().x(), v->point().y());
    auto face = impl.triangulation.incident_faces(v), done = face;
    do {
        // The continue still runs the loop's condition, so the circulator moves on past the
        // infinite face.
        if (impl.triangulation.is_infinite(face))
            continue;
        for (int i = 0; i < 3; ++i)
            box.expand(face->vertex(i)->point().x(), face->vertex(i)->point().y());
    } while (++face != done);
    return box;
}

// A nearSite must still have its vertex; it only moves the start of the walk and leaves the
// outcome alone. Without sites the verdict stays empty. Tests write the hint, stamps and stack, so
// two must not run at once on the same object.
KeptTriangulation::Verdict KeptTriangulation::test(double x, double y, double depth, double tolerance,
                                                   std::uint32_t nearSite, bool firstFailureOnly)
{
    Verdict verdict;
    m_Impl->stopAtFirst = firstFailureOnly;
    if (nearSite != NO_SITE && m_Impl->triangulation.dimension() == 2)
        m_Impl->hint = m_Impl->vertices[nearSite]->face();
    if (m_Impl->triangulation.dimension() == 2)
        m_Impl->testInPlane(x, y, depth, tolerance, verdict);
    else if (m_Impl->triangulation.dimension() >= 0)
        m_Impl->testOnLine(x, y, depth, tolerance, verdict);
    return verdict;
}

KeptTriangulation::Star KeptTriangulation::star(std::uint32_t site, double tolerance)
{
    Impl &impl = *m_Impl;
    Star star;
    star.m_Tolerance = tolerance;
    if (impl.triangulation.dimension() != 2) {
        // With no ring to copy, the star refers back to this object, which must then outlive it.
        star.m_Whole = this;
        return star;
    }
    const VertexHandle v = impl.vertices[site];
    star.m_Centre = {v->point().x(), v->point().y(), impl.depths[site], true, {}};
    auto around = impl.triangulation.incident_vertices(v), done = around;
    do {
        // On the hull the infinite vertex takes its place in the ring as a gap, so that the two
        // hull neighbours beside it are not joined into a triangle.
        if (impl.triangulation.is_infinite(around))
            star.m_Ring.push_back({0.0, 0.0, 0.0, false, {}});
        else
            star.m_Ring.push_back({around->point().x(), around->point().y(), impl.depthOf(around), true, {}});
    } while (++around != done);
    const std::size_t n = star.m_Ring.size();
    star.m_Reach.expand(star.m_Centre.x, star.m_Centre.y);
    for (std::size_t i = 0; i < n; ++i) {
        Star::Corner &a = star.m_Ring[i];
        const Star::Corner &b = star.m_Ring[(i + 1) % n];
        if (!a.finite)
            continue;
        star.m_Reach.expand(a.x, a.y);
        // Each neighbour holds the box of the triangle it forms with the centre and the next
        // neighbour, a cheap rejection before the exact orientation tests.
        a.triangle.expand(star.m_Centre.x, star.m_Centre.y);
        a.triangle.expand(a.x, a.y);
        if (b.finite)
            a.triangle.expand(b.x, b.y);
    }
    // Edges fail at a distance up to the tolerance, so the reach needs that margin. The triangle
    // boxes do not, as a triangle fails only for points in it.
    star.m_Reach = star.m_Reach.grown(tolerance);
    return star;
}

bool KeptTriangulation::Star::fails(double x, double y, double depth) const
{
    if (m_Whole != nullptr) {
        const Verdict verdict = m_Whole->test(x, y, depth, m_Tolerance, NO_SITE, true);
        return verdict.failsTriangle() || verdict.failsEdge();
    }
    const Corner &c = m_Centre;
    // On the centre itself only its own depth counts, whatever the neighbours hold.
    if (c.x == x && c.y == y)
        return depth < c.depth;
    // Every triangle and edge of the star has the centre as a corner.
    if (!(depth < c.depth) || !m_Reach.contains(x, y))
        return false;
    const double tolerance2 = m_Tolerance * m_Tolerance;
    const Point p(x, y), centre(c.x, c.y);
    const std::size_t n = m_Ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Corner &a = m_Ring[i];
        if (!a.finite)
            continue;
        if (depth < a.depth && squaredDistanceToSegment(x, y, c.x, c.y, a.x, a.y) <= tolerance2)
            return true;
        // The triangle of the centre, this neighbour and the next one counter-clockwise.
        const Corner &b = m_Ring[(i + 1) % n];
        if (!b.finite || !(depth < std::min(a.depth, b.depth)) || !a.triangle.contains(x, y))
            continue;
        const Point pa(a.x, a.y), pb(b.x, b.y);
        // Only a right turn puts the point outside, so one on the triangle's border counts as
        // within.
        if (CGAL::orientation(centre, pa, p) != CGAL::RIGHT_TURN && CGAL::orientation(pa, pb, p) != CGAL::RIGHT_TURN &&
            CGAL::orientation(pb, centre, p) != CGAL::RIGHT_TURN)
            return true;
    }
    return false;
}

// Records the face when the depth is less than that of all three corners. With corners at 12, 9
// and 15 a depth of 8.5 fails and 9 does not. The first failed triangle is kept.
void KeptTriangulation::Impl::testTriangle(FaceHandle face, double depth, Verdict &verdict) const
{
    if (verdict.failsTriangle() || triangulation.is_infinite(face))
        return;
    const double shoalest = std::min({depthOf(face->vertex(0)), depthOf(face->vertex(1)), depthOf(face->vertex(2))});
    if (depth < shoalest)
        verdict.triangle = {face->vertex(0)->info(), face->vertex(1)->info(), face->vertex(2)->info()};
}

// Locates the point, tests the triangles that hold it, then spreads from them over the faces
// within the tolerance to find the nearest failing edge.
void KeptTriangulation::Impl::testInPlane(double px, double py, double depth, double tolerance, Verdict &verdict)
{
    const Point p(px, py);
    Delaunay::Locate_type type;
    int index = 0;
    const FaceHandle found = triangulation.locate(p, type, index, hint);
    hint = found;

    ++stamp;
    stack.clear();
    // With only the yes or no wanted, a failed triangle makes the edges moot.
    const auto decided = [&] { return stopAtFirst && verdict.failsTriangle(); };
    switch (type) {
    case Delaunay::VERTEX: {
        const VertexHandle v = found->vertex(index);
        if (depth < depthOf(v))
            verdict.triangle = {v->info(), NO_SITE, NO_SITE};
        // The point touches all the faces around the vertex, so the search starts from each of
        // them.
        auto face = triangulation.incident_faces(v), done = face;
        do
            push(face);
        while (++face != done);
        break;
    }
    case Delaunay::EDGE:
        testTriangle(found, depth, verdict);
        // On a hull edge one of the two faces is infinite, and both calls pass over it.
        testTriangle(found->neighbor(index), depth, verdict);
        push(found);
        push(found->neighbor(index));
        break;
    case Delaunay::FACE:
        testTriangle(found, depth, verdict);
        push(found);
        break;
    case Delaunay::OUTSIDE_CONVEX_HULL: {
        double distance2 = 0.0;
        const FaceHandle hull = nearestHullFace(found, p, distance2);
        // No triangle holds the point here, but hull edges may still lie within the tolerance. The
        // search enters by the finite face behind the nearest one.
        if (distance2 <= tolerance * tolerance)
            push(hull->neighbor(hull->index(triangulation.infinite_vertex())));
        break;
    }
    case Delaunay::OUTSIDE_AFFINE_HULL:
        break;
    }

    // Every face within the tolerance is reached through edges within it, as
    // the disc of that radius around p meets the triangulation in one piece.
    const double tolerance2 = tolerance * tolerance;
    double nearest2 = DBL_MAX;
    if (decided())
        stack.clear();
    while (!stack.empty()) {
        const FaceHandle face = stack.back();
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const VertexHandle a = face->vertex(Delaunay::cw(i)), b = face->vertex(Delaunay::ccw(i));
            const double distance2 =
                squaredDistanceToSegment(px, py, a->point().x(), a->point().y(), b->point().x(), b->point().y());
            // An edge beyond the tolerance neither fails nor lets the search through.
            if (distance2 > tolerance2)
                continue;
            // Both ends must be deeper than the point. Of failing edges at equal distance the
            // first found stays.
            if (depth < std::min(depthOf(a), depthOf(b)) && distance2 < nearest2) {
                nearest2 = distance2;
                verdict.edge = {a->info(), b->info()};
                if (stopAtFirst) {
                    stack.clear();
                    break;
                }
            }
            // Crossed whether or not the edge failed, since a nearer failing edge may lie behind
            // it.
            push(face->neighbor(i));
        }
    }
    if (verdict.failsEdge())
        verdict.edgeDistance = std::sqrt(nearest2);
}

// Outside the triangulation: the infinite face whose hull edge lies nearest to
// p. Along the hull edges that face p, the distance to p falls to its least
// and rises again, so the walk from the located one goes downhill.
FaceHandle KeptTriangulation::Impl::nearestHullFace(FaceHandle outside, const Point &p, double &distance2) const
{
    const VertexHandle infinite = triangulation.infinite_vertex();
    const auto edgeDistance2 = [&](FaceHandle face) {
        const int at = face->index(infinite);
        const Point &a = face->vertex(Delaunay::cw(at))->point();
        const Point &b = face->vertex(Delaunay::ccw(at))->point();
        return squaredDistanceToSegment(p.x(), p.y(), a.x(), a.y(), b.x(), b.y());
    };
    FaceHandle best = outside;
    distance2 = edgeDistance2(outside);
    // The second direction is tried only when the first brought no step closer.
    for (const bool clockwise : {false, true}) {
        FaceHandle face = outside;
        for (;;) {
            // The next infinite face across the edge from the infinite vertex
            // to this face's end on the walking side.
            const int at = face->index(infinite);
            const FaceHandle next = face->neighbor(clockwise ? Delaunay::ccw(at) : Delaunay::cw(at));
            // Back at the start: the walk has gone round the whole hull.
            if (next == outside)
                break;
            const double nextDistance2 = edgeDistance2(next);
            if (!(nextDistance2 < distance2))
                break;
            distance2 = nextDistance2;
            best = face = next;
        }
        if (best != outside)
            break; // downhill was this way
    }
    return best;
}

void KeptTriangulation::Impl::sortLine()
{
    line.clear();
    PlanarBox box;
    for (std::uint32_t site = 0; site < vertices.size(); ++site) {
        if (vertices[site] == VertexHandle())
            continue;
        line.push_back(site);
        box.expand(x(site), y(site));
    }
    // The longer axis tells the sites apart even on an upright line. For (0, 0), (1, 4) and (2, 8)
    // the extents are 2 and 8, so y is taken.
    lineAxis = box.maxX - box.minX >= box.maxY - box.minY ? 0 : 1;
    std::sort(line.begin(), line.end(), [this](std::uint32_t a, std::uint32_t b) { return along(a) < along(b); });
    lineStale = false;
}

// Does on the sorted line what testInPlane does in the plane: a site at the very point is reported
// as the triangle, and the nearest failing edge between neighbours as the edge.
void KeptTriangulation::Impl::testOnLine(double px, double py, double depth, double tolerance, Verdict &verdict)
{
    if (lineStale)
        sortLine();
    if (line.empty())
        return;
    const double at = lineAxis == 0 ? px : py;
    // Collinear sites differ along the longer axis, so one site at most has p's coordinate there.
    const auto first = std::lower_bound(line.begin(), line.end(), at - tolerance,
                                        [this](std::uint32_t site, double value) { return along(site) < value; });
    std::size_t i = static_cast<std::size_t>(first - line.begin());
    // One step back, as the edge from the site before may run past the point. With sites at 0, 10
    // and 20, the point at 14 and a tolerance of 1, the bound finds 20 and the step back gives 10,
    // whose edge to 20 is the one to test.
    i = i == 0 ? 0 : i - 1;
    const double tolerance2 = tolerance * tolerance;
    double nearest2 = DBL_MAX;
    for (; i < line.size() && along(line[i]) <= at + tolerance; ++i) {
        const std::uint32_t a = line[i];
        if (x(a) == px && y(a) == py && depth < depths[a])
            verdict.triangle = {a, NO_SITE, NO_SITE};
        // The last site can coincide with the point but begins no edge.
        if (i + 1 == line.size())
            break;
        const std::uint32_t b = line[i + 1];
        const double distance2 = squaredDistanceToSegment(px, py, x(a), y(a), x(b), y(b));
        if (distance2 <= tolerance2 && depth < std::min(depths[a], depths[b]) && distance2 < nearest2) {
            nearest2 = distance2;
            verdict.edge = {a, b};
        }
    }
    if (verdict.failsEdge())
        verdict.edgeDistance = std::sqrt(nearest2);
}

} // namespace TQTIN_3_12_0
