// Where the shipped scene's tap areas lie against each other: two that
// overlap are one inside the other (a close-up over the thing it opens, a
// lock over its drawer) or never shown together. Two side by side that only
// overlap at their edges would take each other's taps there.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shipped_game.h"

namespace {

struct Box {
    double x0, y0, x1, y1;
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box worldBox(eng::SceneObject o) {
    const auto* c = o.get<eng::BoxCollider>();
    const eng::Vec2 at = o.worldPosition();
    return {at.x + c->offset.x - c->size.x / 2, at.y + c->offset.y - c->size.y / 2, at.x + c->offset.x + c->size.x / 2,
            at.y + c->offset.y + c->size.y / 2};
}

TEST(TapLayout, OverlappingTapAreasAreNestedOrNeverShownTogether) {
    // Pairs that overlap in part, and why they never take each other's taps.
    const std::set<std::pair<std::string, std::string>> apart = {
        {"p13_drawerC", "p13_closeA"},  // drawer A pulled out hides C's front
        {"p13_drawerC", "p13_closeB"},  // so does drawer B
        {"p13_closeA", "p13_closeB"},   // one drawer is out at a time
        {"p15_key", "p15_lock"},        // the lock while the chest is shut, the key once it is open
    };
    shipped::Game g({PlaceNo::exitDoor, {}, {}});
    int pairs = 0;
    for (const eng::SceneObject& po : g.gc().places) {
        const auto* p = po.get<Place>();
        ASSERT_NE(p, nullptr);
        const std::vector<eng::SceneObject>& taps = p->tapAreas;
        for (size_t i = 0; i < taps.size(); ++i)
            for (size_t j = i + 1; j < taps.size(); ++j) {
                const Box a = worldBox(taps[i]), b = worldBox(taps[j]);
                if (!a.overlaps(b)) continue;
                ++pairs;
                const bool nested = a.inside(b) || b.inside(a);
                EXPECT_TRUE(nested || apart.count({taps[i].name(), taps[j].name()}))
                    << taps[i].name() << " and " << taps[j].name() << " overlap in part: x " << std::max(a.x0, b.x0)
                    << ".." << std::min(a.x1, b.x1) << ", y " << std::max(a.y0, b.y0) << ".." << std::min(a.y1, b.y1);
            }
    }
    EXPECT_GT(pairs, 0);  // the close-ups over their things are found, so the rectangles are read
}

}  // namespace
