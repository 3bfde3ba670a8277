/*
 * Grows a tree of leaves from its root and answers box queries by handing them to the root node.
 * An insertion either adds to the root directly or descends from it, and a split that reaches the
 * root puts a new root on top. The count of inserted leaves lets searches return at once on an
 * empty tree.
 */
#include <tqtools3d/suppression/TUVIKRTree.h>

namespace TUVIKPP_3_12_0 {

namespace {

// Below two entries a split cannot make a node smaller than the one it splits.
unsigned int usableCapacity(unsigned int capacity) { return capacity < 2 ? 2 : capacity; }

} // namespace

// Root and tree must agree on the capacity, so both take the adjusted value; 0 and 1 become 2.
TUVIKRTree<double, 2>::TUVIKRTree(unsigned int capacity)
    : m_Root(new TUVIKRTreeInternal<double, 2>(usableCapacity(capacity))), m_Capacity(usableCapacity(capacity))
{
}

TUVIKRTree<double, 2>::~TUVIKRTree() = default;

std::uint32_t TUVIKRTree<double, 2>::insert(TUVIKType<Leaf> leaf, LeafOverlap overlap)
{
    // A null leaf is ignored and the count stays as it was.
    if (!leaf)
        return m_Count;
    const std::size_t children = m_Root->getNumChildren();
    // The empty case is tested first because getChild(0) needs a child. The first child shows
    // whether the root holds leaves directly.
    if (children == 0 || (m_Root->getChild(0)->isLeaf() && children < m_Capacity)) {
        m_Root->addChild(leaf, overlap);
    } else {
        const Box box = leaf->getBox();
        TUVIKType<TUVIKRTreeInternal<double, 2>> sibling = m_Root->insert(leaf, box, m_Capacity, overlap);
        // A sibling means that the root was split. The new root takes the old one as a child
        // before m_Root is replaced, so the old subtree stays owned.
        if (sibling) {
            TUVIKType<TUVIKRTreeInternal<double, 2>> root(new TUVIKRTreeInternal<double, 2>(m_Capacity));
            root->addChild(m_Root);
            root->addChild(sibling);
            m_Root = root;
        }
    }
    return ++m_Count;
}

void TUVIKRTree<double, 2>::search(const Box &query, LeafList &list) const
{
    if (m_Count == 0)
        return;
    m_Root->search(query, list);
}

const TUVIKRTree<double, 2>::Leaf *TUVIKRTree<double, 2>::searchAny(const Box &query, LeafTest test,
                                                                    void *context) const
{
    if (m_Count == 0)
        return nullptr;
    return m_Root->searchAny(query, test, context);
}

unsigned int TUVIKRTree<double, 2>::getDepth() const
{
    // An empty root and a root holding leaves directly both count as depth 1; each inner node
    // further down the first-child path adds one.
    unsigned int depth = 1;
    const TUVIKRTreeInternal<double, 2> *node = m_Root.get();
    while (node->getNumChildren() > 0) {
        node = dynamic_cast<const TUVIKRTreeInternal<double, 2> *>(node->getChild(0));
        if (node == nullptr)
            break;
        ++depth;
    }
    return depth;
}

} // namespace TUVIKPP_3_12_0
