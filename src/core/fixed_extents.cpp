/*
 * Overwrites entries of modelExtent, which must already be sized to reach index 4.
 */
#include "core/fixed_extents.h"

namespace vx {

void setLoadedExtents(Game& g) {
    g.modelExtent(1) = kSmallExtent;
    g.modelExtent(2) = kLargeExtent;
}

void resetFixedExtents(Game& g) {
    setLoadedExtents(g);
    g.modelExtent(3) = kSmallExtent;
    g.modelExtent(4) = kLargeExtent;
}

}  // namespace vx
