/*
 * Writes an R-tree leaf as a Graphviz DOT node, labelled with the lower and upper corners of its
 * box, and instantiates the tree templates for two-dimensional doubles. The node name comes from
 * the leaf's address, so it is distinct among live leaves but can differ between runs.
 */
#include <tqtools3d/platform/geometry/TUVIKRTreeLeaf.h>
#include <tqtools3d/platform/geometry/TUVIKRTreeNode.h>

#include <cstdint>
#include <cstdio>
#include <ostream>

namespace TUVIKPP_3_12_0 {

template <typename T, std::size_t N> void TUVIKRTreeLeaf<T, N>::getDotName(std::string &name) const
{
    // Room for the two-character prefix, two hex digits per address byte and the terminator: 19
    // characters with 8-byte addresses.
    char text[2 + 2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(text, sizeof text, "L_%jx", static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(this)));
    name = text;
}

template <typename T, std::size_t N> void TUVIKRTreeLeaf<T, N>::toDot(std::ostream &out) const
{
    std::string name;
    getDotName(name);
    const TUVIKnBox<T, N> box = this->getBox();
    out << name << "[shape = box, label = \"(";
    for (std::size_t axis = 0; axis < N; ++axis)
        out << (axis == 0 ? "" : ", ") << box.getMin(axis);
    out << "), (";
    for (std::size_t axis = 0; axis < N; ++axis)
        out << (axis == 0 ? "" : ", ") << box.getMax(axis);
    out << ")\"];\n";
}

// The leaf members above are defined in this source file, so another element type or dimension
// needs its own instantiation here.
template class TUVIKRTreeNode<double, 2>;
template class TUVIKRTreeLeaf<double, 2>;

} // namespace TUVIKPP_3_12_0
