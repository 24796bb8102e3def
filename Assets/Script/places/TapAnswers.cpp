/*
 * Parses the condition texts of two scene tables, picks the row that answers a tap, and shows cues
 * through SoundCue. Parsing happens in onCreate and must come first: answerFor and flagWritten
 * test the parsed conditions, not the texts, and find nothing while those are empty. A tap goes
 * through answerFor, which only chooses, and then answer, which records and shows. Flag changes
 * take a separate path through flagWritten.
 */
#include "places/TapAnswers.h"

#include <algorithm>

#include "engine/engine.h"
#include "places/Place.h"
#include "sound/SoundCue.h"

ESCAPE_SCRIPT(TapAnswers)

void TapAnswers::bind(eng::Bindings& b) {
    b.field("places", places);
    b.field("spots", spots);
    b.field("when", when);
    b.field("cues", cues);
    b.field("noticeWhen", noticeWhen);
    b.field("noticeCues", noticeCues);
}

void TapAnswers::onCreate() {
    auto parse = [this](const std::vector<std::string>& texts, std::vector<hints::Condition>& out, const char* table) {
        out.clear();
        for (const std::string& t : texts) {
            std::string error;
            // Pushed even when the text fails to parse, so condition i stays beside row i of the
            // other columns.
            out.push_back(hints::Condition::parse(t, error));
            if (!error.empty()) parseProblems_.push_back(std::string("TapAnswers: ") + table + " '" + t + "': " + error);
        }
    };
    parse(when, when_, "when");
    parse(noticeWhen, noticeWhen_, "noticeWhen");
}

int TapAnswers::answerFor(int place, const std::string& spot, const hints::Situation& s) const {
    // Columns of unequal length are cut to the shortest: with lengths 5, 5, 5 and 4, only rows
    // 0..3 can answer.
    const size_t n = std::min({places.size(), spots.size(), when_.size(), cues.size()});
    for (size_t i = 0; i < n; ++i)
        if (places[i] == place && spots[i] == spot && when_[i].holds(s)) return static_cast<int>(i);
    return -1;
}

void TapAnswers::answer(int row, eng::SceneObject at) {
    // Takes answerFor's -1 as it comes: nothing is recorded or shown.
    if (row < 0 || row >= static_cast<int>(cues.size())) return;
    answered_.push_back(row);
    SoundCue::Show(cues[static_cast<size_t>(row)], at);
}

// Compares each condition before and after the write, so a notice shows on the change only: for a
// condition "flag above 0", 0 to 1 shows it and 1 to 2 does not. One write can show several
// notices, in row order.
void TapAnswers::flagWritten(const std::vector<int>& before, const std::vector<int>& after) {
    hints::Situation was, is;
    // Only borrowed: both vectors must stay alive until the loop ends.
    was.flags = &before;
    is.flags = &after;
    const size_t n = std::min(noticeWhen_.size(), noticeCues.size());
    for (size_t i = 0; i < n; ++i)
        if (!noticeWhen_[i].holds(was) && noticeWhen_[i].holds(is)) SoundCue::Show(noticeCues[i]);
}

void TapAnswers::validate(std::vector<std::string>& problems) const {
    // Collected by onCreate, so parse errors appear here only once it has run.
    problems.insert(problems.end(), parseProblems_.begin(), parseProblems_.end());
    if (places.size() != spots.size() || spots.size() != when.size() || when.size() != cues.size())
        problems.push_back("TapAnswers: places, spots, when and cues differ in length; the table comes from "
                           "tools/content: regenerate");
    if (noticeWhen.size() != noticeCues.size())
        problems.push_back("TapAnswers: noticeWhen and noticeCues differ in length; regenerate");
    const SoundCue* sc = eng::findFirst<SoundCue>();
    auto known = [sc](const std::string& key) {
        // Without a SoundCue in the scene, every cue is reported as missing.
        if (!sc) return false;
        for (const std::string& k : sc->keys)
            if (k == key) return true;
        return false;
    };
    for (const std::vector<std::string>* list : {&cues, &noticeCues})
        for (const std::string& c : *list)
            if (!known(c)) problems.push_back("TapAnswers: cue '" + c + "' is not in SoundCue's table");
    // Every spot has its picture-only spot (the scene lays one under each).
    for (size_t i = 0; i < places.size() && i < spots.size(); ++i) {
        const std::string& spot = spots[i];
        // A spot "door" needs an object "door.cue"; a missing one is reported once for each row
        // that names the spot.
        if (!eng::find(spot + kSpotSuffix))
            problems.push_back("TapAnswers: place" + std::to_string(places[i]) + "'s spot '" + spot +
                               "' has no picture-only spot '" + spot + kSpotSuffix + "' in the scene");
    }
}
