#pragma once

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "hints/HintRules.h"
#include "save/SaveData.h"

class FlagController;
class GamesceneController;
class ItemController;
class MainUIManager;

// The hint control and its panel: the nudge of the first entry of the hint
// table that applies to the saved state, and on request its plain answer.
// While the panel is open the game is in dialog mode, as with the item close-up.
// Which entries were opened is saved (SaveData::kHintsSeen), and the clear
// screen's count pictures follow it. Lives on the object named "HintController".
class HintController : public eng::Script {
    ESCAPE_SCRIPT_CLASS(HintController)

    // ---- the table (tools/content/hints.cpp): parallel lists, one item per entry
    std::vector<std::string> ids, when, done;
    // The folder of the hint pictures, named by what they show: nudge<k> and
    // answer<k> per entry, none (no entry applies: a save the game never
    // made), and the clear screen's count lines (see showCounts).
    // Loaded only while shown.
    std::string pictures = "hints";

    // ---- the panel
    eng::SceneObject panel;
    eng::Ref<eng::UIImage> nudgeImage;
    eng::Ref<eng::UIImage> answerImage;
    eng::SceneObject answerButton;
    eng::Ref<MainUIManager> mainUIManager;  // holds the move buttons
    eng::SceneObject clearCanvas;            // up: the `cleared` of the conditions

    // ---- the clear screen's counts
    eng::Ref<eng::UIImage> clearHints, clearAnswers;

    // ---- state, for `state`
    bool isOpen = false;
    int entry = -1;  // the entry the open panel shows
    bool answerShown = false;

    void OpenHint();
    void ShowAnswer();
    void CloseHint();

    // The entry that applies now, -1 none.
    int current() const;
    const hints::Table& table() const { return table_; }
    // Entries whose nudge was read, and whose answer was shown.
    int nudgeCount() const;
    int answerCount() const;

    // The controller of the loaded game scene, or nullptr. Kept from its
    // creation: `state` asks for it after every step the dead-end proof takes.
    static HintController* Find();

    void bind(eng::Bindings& b) override;
    void onCreate() override;
    void validate(std::vector<std::string>& problems) const ESCAPE_VALIDATE_OVERRIDE;

private:
    void loadSeen();
    void markSeen(int level);
    void showCounts();
    void showCount(const eng::Ref<eng::UIImage>& line, const std::string& what, int n, eng::Sprite& held);
    std::string picture(const std::string& name) const { return pictures + "/" + name; }
    // Every picture the hints can show, for --validate.
    std::vector<std::string> picturePaths() const;
    void enableMoveBtns(bool on) const;
    // Shows the picture at `path` on `image`, holding it in `held` (the one held before is let go).
    static void showPicture(eng::UIImage* image, const std::string& path, eng::Sprite& held);

    static eng::Ref<HintController> instance_;
    // What the conditions read, found once.
    eng::Ref<GamesceneController> scene_;
    eng::Ref<FlagController> flags_;
    eng::Ref<ItemController> items_;
    hints::Table table_;
    std::vector<std::string> tableProblems_;
    std::vector<int> seen_;  // per entry: 0, 1 nudge read, 2 answer shown
    SaveData::HintsSeen seenById_;  // as saved, with the ids the table does not have
    eng::Sprite nudgeHeld_, answerHeld_, hintsHeld_, answersHeld_;
};
