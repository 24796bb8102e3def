/*
 * Picks the hint that fits the present game state, shows its nudge and then its answer in a panel,
 * and records what was seen. onCreate has to run first: it finds the controllers the conditions
 * read, builds the table and loads the saved levels. OpenHint fixes the entry, ShowAnswer and
 * CloseHint act on that same entry, and markSeen carries a new level to the save and to the clear
 * screen's count pictures.
 */
#include "hints/HintController.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "gamescene/FlagController.h"
#include "gamescene/GamesceneController.h"
#include "gamescene/ItemBoxController.h"
#include "gamescene/ItemController.h"
#include "save/SaveData.h"
#include "UI/MainUIManager.h"

ESCAPE_SCRIPT(HintController)

void HintController::bind(eng::Bindings& b) {
    b.field("ids", ids);
    b.field("when", when);
    b.field("done", done);
    b.field("pictures", pictures);
    b.field("panel", panel);
    b.field("nudgeImage", nudgeImage);
    b.field("answerImage", answerImage);
    b.field("answerButton", answerButton);
    b.field("mainUIManager", mainUIManager);
    b.field("clearCanvas", clearCanvas);
    b.field("clearHints", clearHints);
    b.field("clearAnswers", clearAnswers);
    b.watch("isOpen", isOpen);
    b.watch("entry", entry);
    b.watch("answerShown", answerShown);
    b.on("OpenHint", [this] { OpenHint(); });
    b.on("ShowAnswer", [this] { ShowAnswer(); });
    b.on("CloseHint", [this] { CloseHint(); });
}

eng::Ref<HintController> HintController::instance_;

HintController* HintController::Find() { return instance_.get(); }

void HintController::onCreate() {
    instance_ = eng::Ref<HintController>(owner());
    scene_ = eng::Ref<GamesceneController>(eng::find("GamesceneController"));
    // FlagController::Instance() would log an error when there is no flag store. Here the
    // reference just stays empty, and current() passes null flags, which the conditions read as 0.
    if (FlagController* f = eng::findFirst<FlagController>()) flags_ = eng::Ref<FlagController>(f->owner());
    items_ = eng::Ref<ItemController>(eng::find("ItemBoxes"));
    // Has to come before loadSeen, which sizes the levels by the table and looks them up by its
    // ids.
    table_ = hints::Table::make(ids, when, done, tableProblems_);
    for (const std::string& p : tableProblems_) eng::logWarning("HintController: " + p);
    loadSeen();
    showCounts();
}

// Gathers the situation afresh on each call, so the result follows the live flags, boxes and
// place. The pointers in it refer to the live flag array and to the local item list, so the
// situation must not be kept after the call.
int HintController::current() const {
    std::vector<int> items;
    if (ItemController* inv = items_.get())
        for (const auto& b : inv->itemboxes)
            if (b && b->i_box.isPossess && b->i_box.itemNo >= 0) items.push_back(b->i_box.itemNo);
    FlagController* f = flags_.get();
    GamesceneController* g = scene_.get();
    hints::Situation s;
    // A place of -1 matches no "at" condition, because a parsed place number is 0 or more.
    s.place = g ? g->currentPlace : -1;
    s.flags = f ? &f->flagNo : nullptr;
    s.items = &items;
    s.cleared = clearCanvas && clearCanvas.shownInTree();
    return table_.shown(s);
}

// An entry at level 2 counts here as well, as its nudge was read before its answer: levels 0, 1,
// 2, 2 give 3 nudges and 2 answers.
int HintController::nudgeCount() const {
    return static_cast<int>(std::count_if(seen_.begin(), seen_.end(), [](int v) { return v >= 1; }));
}

int HintController::answerCount() const { return static_cast<int>(std::count(seen_.begin(), seen_.end(), 2)); }

void HintController::OpenHint() {
    if (isOpen) return;
    // Chosen once and kept until the panel closes, so ShowAnswer answers the nudge on screen. With
    // -1 the "none" picture shows, the answer button hides and markSeen does nothing.
    entry = current();
    answerShown = false;
    showPicture(nudgeImage.get(), picture(entry >= 0 ? "nudge" + std::to_string(entry) : "none"), nudgeHeld_);
    answerImage.object().setShown(false);
    answerButton.setShown(entry >= 0);
    panel.setShown(true);
    isOpen = true;
    // Dialog mode stops GamesceneController from turning taps and swipes into room actions. The
    // move buttons take their taps through the UI instead, so they are disabled separately.
    if (GamesceneController* g = scene_.get()) g->isDialogMode = true;
    enableMoveBtns(false);
    markSeen(1);
}

void HintController::ShowAnswer() {
    if (!isOpen || answerShown || entry < 0) return;
    showPicture(answerImage.get(), picture("answer" + std::to_string(entry)), answerHeld_);
    answerButton.setShown(false);
    answerImage.object().setShown(true);
    answerShown = true;
    markSeen(2);
}

void HintController::CloseHint() {
    if (!isOpen) return;
    panel.setShown(false);
    isOpen = false;
    answerShown = false;
    entry = -1;
    // The empty path loads nothing: it releases the held sprite and leaves the image with an empty
    // one, so hint pictures are held only while the panel is open.
    showPicture(nudgeImage.get(), "", nudgeHeld_);
    showPicture(answerImage.get(), "", answerHeld_);
    if (GamesceneController* g = scene_.get()) g->isDialogMode = false;
    enableMoveBtns(true);
}

void HintController::enableMoveBtns(bool on) const {
    MainUIManager* ui = mainUIManager.get();
    if (!ui) return;
    for (const eng::Ref<eng::UIButton>& btn : ui->moveBtns)
        if (eng::UIButton* b = btn.get()) b->setEnabled(on);
}

// Callers pass the same `held` slot for the same image each time, since the sprite in that slot is
// the one released. The slot is updated even when the image is null, so the next call still has
// the loaded sprite to release.
void HintController::showPicture(eng::UIImage* image, const std::string& path, eng::Sprite& held) {
    eng::Sprite next = path.empty() ? eng::Sprite() : eng::resources().loadSprite(path);
    eng::resources().unloadSprite(held);
    held = next;
    if (image) image->setSprite(next);
}

// The hints seen are saved by id: an entry of the table counts what its id
// holds; ids the table does not have stay as they are, counting nothing.
void HintController::loadSeen() {
    seenById_ = SaveData::hintsSeen();
    seen_.assign(static_cast<size_t>(table_.size()), 0);
    for (size_t i = 0; i < seen_.size(); ++i)
        if (auto it = seenById_.find(table_.entries()[i].id); it != seenById_.end()) seen_[i] = it->second;
}

void HintController::markSeen(int level) {
    // Levels only rise. Reopening a hint whose answer was shown calls markSeen(1) on a level of 2,
    // which changes nothing and writes no save.
    if (entry < 0 || entry >= static_cast<int>(seen_.size()) || seen_[static_cast<size_t>(entry)] >= level) return;
    seen_[static_cast<size_t>(entry)] = level;
    // Goes into the map that was loaded, not a new one, so saved ids unknown to this table are
    // written back with the rest.
    seenById_[table_.entries()[static_cast<size_t>(entry)].id] = level;
    SaveData::setHintsSeen(seenById_);
    showCounts();
}

// The clear screen shows how many hints were used, kept right as they are
// opened, so it is whenever it comes up. Each count is a picture of its own,
// its sentence laid out whole in each language: "hints<n>" and "answers<n>",
// n from 0 up to the table's size.
void HintController::showCounts() {
    const int n = nudgeCount();
    showCount(clearHints, "hints", n, hintsHeld_);
    showCount(clearAnswers, "answers", answerCount(), answersHeld_);
    // "without a hint" says it all
    clearAnswers.object().setShown(n > 0);
}

void HintController::showCount(const eng::Ref<eng::UIImage>& line, const std::string& what, int n, eng::Sprite& held) {
    // Count pictures are expected for 0 up to the number of ids, the same range picturePaths
    // lists, so the number is held within it.
    n = std::clamp(n, 0, static_cast<int>(ids.size()));
    showPicture(line.get(), picture(what + std::to_string(n)), held);
}

// Has to name the same files as OpenHint, ShowAnswer and showCount, or validation would check the
// wrong ones. Two ids give 11 paths: none, two nudges, two answers, hints0 to hints2 and answers0
// to answers2.
std::vector<std::string> HintController::picturePaths() const {
    std::vector<std::string> out{picture("none")};
    for (size_t i = 0; i < ids.size(); ++i) {
        out.push_back(picture("nudge" + std::to_string(i)));
        out.push_back(picture("answer" + std::to_string(i)));
    }
    for (const char* what : {"hints", "answers"})
        for (size_t n = 0; n <= ids.size(); ++n) out.push_back(picture(what + std::to_string(n)));
    return out;
}

void HintController::validate(std::vector<std::string>& problems) const {
    const std::string me = "HintController: ";
    std::vector<std::string> tableProblems;
    // Parses the lists into a local table, so the check does not depend on onCreate having filled
    // table_.
    const hints::Table t = hints::Table::make(ids, when, done, tableProblems);
    for (const std::string& p : tableProblems) problems.push_back(me + p);
    if (ids.empty()) problems.push_back(me + "the hint table is empty: the hint control would have nothing to say");
    for (const std::string& id : ids)
        if (!SaveData::isHintId(id))
            problems.push_back(me + "hint id '" + id.substr(0, 80) +
                               "' cannot be saved as seen: an id is 1 to 64 letters, digits, '.', '_' or '-'");
    // Named by convention, so the scene loader does not check them: done here.
    for (const std::string& p : picturePaths())
        if (std::string why = eng::resources().checkSprite(p); !why.empty())
            problems.push_back(me + "picture '" + p + "' is " + why);
    if (!nudgeImage || !answerImage || !clearHints || !clearAnswers)
        problems.push_back(me + "nudgeImage, answerImage and the clear screen's count lines must be UI images");
    // answerButton is a plain scene object, so that it can be shown and hidden; the button
    // component it must carry is checked here.
    if (!panel || !answerButton.get<eng::UIButton>()) problems.push_back(me + "panel or answerButton is missing");
    if (!mainUIManager) problems.push_back(me + "mainUIManager is not a MainUIManager");
    if (!clearCanvas) problems.push_back(me + "clearCanvas is not set");
}
