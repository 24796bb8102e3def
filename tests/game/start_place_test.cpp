// The order of StartPlace's steps, as Place.h gives it: what a place's hooks
// can rely on when they run. The own flag is read first (CachedFirst), so
// the background may depend on it, or once the contents are shown and the
// move targets handed over (Cached), so beforeShow still sees the last one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "place_game.h"
#include "places/Place.h"

namespace {

// What a hook saw: the own flag field, whether the contents were shown and
// whether the background and overlay 0 had their sprites.
struct Seen {
    std::string hook;
    int placeFlagNo;
    bool shown, background, overlay;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.hook << ": flag " << s.placeFlagNo << (s.shown ? ", shown" : "") << (s.background ? ", background" : "")
        << (s.overlay ? ", overlay" : "");
}

class OrderPlace : public Place {
    ESCAPE_SCRIPT_CLASS(OrderPlace)
    OrderPlace() : Place({.no = 3, .ownFlag = nextOwnFlag, .overlays = Overlays::Each, .overlayCount = 1}) {}

    static inline OwnFlag nextOwnFlag = OwnFlag::Cached;  // the kind the next scene's place is made with
    static inline std::vector<Seen> seen;

private:
    void note(const std::string& hook) const {
        auto sprited = [](const eng::SceneObject& o) {
            const auto* d = o.get<eng::SpriteDisplay>();
            return d && d->sprite();
        };
        seen.push_back({hook, placeFlagNo, placeObjects.shownSelf(), sprited(background),
                        !bgDiffs.empty() && sprited(bgDiffs[0])});
    }
    std::string backgroundName() const override {
        note("backgroundName");
        return Place::backgroundName();
    }
    void beforeShow() override { note("beforeShow"); }
    void visibility() override { note("visibility"); }
};
ESCAPE_PLACE(OrderPlace)

struct StartOrder : placegame::PlaceGame {};

TEST_F(StartOrder, HooksSeeTheStepsBeforeThem) {
    struct Case {
        const char* name;
        OwnFlag ownFlag;
        std::vector<Seen> seen;  // own flag 1 in the save
    };
    const std::vector<Case> cases = {
        {"read first",
         OwnFlag::CachedFirst,
         {{"backgroundName", 1, false, false, false}, {"beforeShow", 1, false, true, true}, {"visibility", 1, true, true, true}}},
        {"read after the move targets",
         OwnFlag::Cached,
         {{"backgroundName", 0, false, false, false}, {"beforeShow", 0, false, true, true}, {"visibility", 1, true, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderPlace::nextOwnFlag = c.ownFlag;
        OrderPlace::seen.clear();
        open({{3, "OrderPlace", 0, 1, 4, -1, 2}}, 3, {{3, 1}});
        game->frame();
        EXPECT_EQ(OrderPlace::seen, c.seen);
    }
}

}  // namespace
