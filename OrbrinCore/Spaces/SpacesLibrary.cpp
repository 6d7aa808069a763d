/*
 * Compares and counts template trees by recursion, hashes nodes through JSONCodec and tests a
 * template's origin.
 */
#include "OrbrinCore/Spaces/SpacesLibrary.h"

bool SpacesTemplateNode::operator==(const SpacesTemplateNode& other) const
{
    // No child list and an empty one are unequal.
    return kind == other.kind && title == other.title && children == other.children;
}

int SpacesTemplateNode::total(const QList<SpacesTemplateNode>& nodes)
{
    int count = 0;
    // A node holding two leaves, beside one single leaf, gives 3 + 1 = 4.
    for (const SpacesTemplateNode& node : nodes)
        count += 1 + (node.children ? total(*node.children) : 0);
    return count;
}

size_t qHash(const SpacesTemplateNode& node, size_t seed)
{
    return JSONCodec::hashRecord(node, seed);
}

bool SpacesTemplate::isStudio() const
{
    return origin == QLatin1String("studio");
}
