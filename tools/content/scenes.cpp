#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <set>

#include "art.h"
#include "cues.h"
#include "hints.h"
#include "scenes.h"
#include "ui_layout.h"

namespace content {

namespace {

using J = nlohmann::ordered_json;

const char* const kClips[] = {"decision5", "donotopen1", "key-in1",     "switch1",    "go-piece1", "correct2",
                              "shoulder-touch1", "doorknob1", "cannon2", "soundlogo36", "button1"};
// The room's music. No code names it: the controls the player presses in the
// game start it (asking for the music already playing changes nothing), and
// the ways out of the clear screen stop it.
const char* const kMusic = "room1";

// One scene file: objects in creation order, one object a line.
class Scene {
public:
    J& add(const std::string& id, const std::string& name, const std::string& parent = "", bool active = true) {
        J o;
        if (id != name) o["id"] = id;
        o["name"] = name;
        if (!parent.empty()) o["parent"] = parent;
        if (!active) o["active"] = false;
        o["components"] = J::array();
        objects_.push_back(o);
        return objects_.back();  // a deque keeps earlier references valid
    }
    bool write(const std::string& file) const {
        std::ofstream out(file, std::ios::binary);
        out << "{\"objects\": [\n";
        for (size_t i = 0; i < objects_.size(); ++i) out << "  " << objects_[i].dump() << (i + 1 < objects_.size() ? ",\n" : "\n");
        out << "]}\n";
        return static_cast<bool>(out);
    }
    const std::deque<J>& objects() const { return objects_; }

private:
    std::deque<J> objects_;
};

// A control's rectangle, from its row of the layout table (the i-th of a row of them).
J uiRect(const ui::Control& c, int i = 0) {
    return {{"type", "UIRect"},
            {"anchor", {0.5, c.anchor == ui::Anchor::Top ? 0.0 : 0.5}},
            {"offset", {c.xAt(i), c.y}},
            {"size", {c.w, c.h}},
            {"order", c.order}};
}
// A world sprite's display: its size (when the table gives one) and order.
// The view-sized ones and the backdrop are in whole units, as the view's size is.
J spriteDisplay(const ui::Control& c, bool whole = false, const char* sprite = nullptr) {
    J d = {{"type", "SpriteDisplay"}};
    if (sprite) d["sprite"] = sprite;
    if (c.w > 0) d["size"] = whole ? J{static_cast<int>(c.w), static_cast<int>(c.h)} : J{c.w, c.h};
    d["order"] = c.order;
    return d;
}
// a world sprite at the centre of the view
J atView(const ui::Control& c) { return {static_cast<int>(c.x), c.y}; }
J uiImage(const std::string& sprite) {
    J j = {{"type", "UIImage"}};
    if (!sprite.empty()) j["sprite"] = sprite;
    return j;
}
J click(const std::string& target, const std::string& script, const std::string& call, J arg = nullptr) {
    J b = {{"target", target}, {"script", script}, {"call", call}};
    if (!arg.is_null()) b["arg"] = arg;
    return b;
}
J uiButton(J bindings = J::array()) {
    // {click(...)} is a one-element list to gcc but a copy of the object to clang.
    if (bindings.is_object()) bindings = J::array({bindings});
    J b = {{"type", "UIButton"}};
    if (!bindings.empty()) b["onClick"] = bindings;
    return b;
}
// A button that the back key (Escape, Backspace, the phone's back) clicks too.
J backButton(J bindings) {
    J b = uiButton(std::move(bindings));
    b["keys"] = {"back"};
    return b;
}
J script(const std::string& type, J fields = J::object()) {
    J s = {{"type", type}};
    if (!fields.empty()) s["fields"] = fields;
    return s;
}

// The sound controller, with every clip; in the title and the game scene, so
// either can start first (a second copy removes itself).
void addSoundController(Scene& s) {
    J clips = J::array();
    for (const char* c : kClips) clips.push_back(std::string("se/") + c);
    s.add("SoundController", "SoundController")["components"].push_back(
        script("SoundController", {{"BGM", J::array({std::string("bgm/") + kMusic})}, {"SE", clips}}));
}

// The sound on/off control, top right, from the top of the screen.
void addSoundButton(Scene& s, const ui::Control& at) {
    s.add("SoundButton", "SoundButton")["components"] = {
        uiRect(at), uiImage("ui/soundOn"), uiButton({click("SoundButton", "SoundToggle", "ToggleSound")}),
        script("SoundToggle", {{"soundOn", "ui/soundOn"}, {"soundOff", "ui/soundOff"}})};
}

// The notice that progress is not being saved (the save cannot be read or
// written), shown by its script for as long as that lasts.
void addSaveNotice(Scene& s, const ui::Control& at) {
    s.add("SaveNotice", "SaveNotice")["components"] = J::array({script("SaveNotice", {{"notice", "SaveNoticeImage"}})});
    J rect = uiRect(at);
    rect["offset"][0] = static_cast<int>(at.x);  // centred across: a whole number, as it has always been written
    s.add("SaveNoticeImage", "SaveNoticeImage", "SaveNotice", false)["components"] = {rect, uiImage("ui/notSaving")};
}

// The scene's rectangles against the layout table: each one is the row of
// its object's name (the README names what the game shows), and each row of
// the scene is used. Each problem is said; true when there is none.
bool checkLayout(const Scene& s, ui::In scene, const char* file) {
    auto nameOf = [](const ui::Control& row, int i) {
        std::string n = row.object;
        if (const size_t at = n.find("<i>"); at != std::string::npos) n.replace(at, 3, std::to_string(i));
        return n;
    };
    std::set<const ui::Control*> used;
    int problems = 0;
    for (const J& o : s.objects())
        for (const J& c : o["components"]) {
            if (c["type"] != "UIRect") continue;
            const std::string name = o["name"];
            bool found = false;
            for (const ui::Control* row : ui::table())
                for (int i = 0; row->scene == scene && i < row->count && !found; ++i) {
                    if (nameOf(*row, i) != name) continue;
                    J want = uiRect(*row, i);
                    if (row->w == 0) want["size"] = c["size"];  // sized where it is made
                    if (want == c) found = true, used.insert(row);
                }
            if (!found) {
                std::fprintf(stderr, "content: %s: the rectangle of %s is not its row of the layout table\n", file, name.c_str());
                ++problems;
            }
        }
    for (const ui::Control* row : ui::table())
        if (row->scene == scene && (row->anchor == ui::Anchor::Centre || row->anchor == ui::Anchor::Top) && !used.count(row)) {
            std::fprintf(stderr, "content: %s: the layout table's %s is not in the scene\n", file, row->object);
            ++problems;
        }
    return problems == 0;
}

J playMusic() { return click("MusicCue", "MusicCue", "PlayBGM", kMusic); }
J stopMusic() { return click("MusicCue", "MusicCue", "StopBGM"); }

double round2(double v) { return std::round(v * 100) / 100; }

std::string placeId(int n) { return "place" + std::to_string(n); }

void addPlace(Scene& s, const Place& p, bool scripted) {
    const std::string id = placeId(p.no), root = id + ".objects", bg = id + ".bg";
    J& obj = s.add(id, id);
    // Hidden until the place's StartPlace shows it; a place without its
    // script yet stays hidden.
    s.add(root, "placeObjects", id, false);
    J& bgObj = s.add(bg, "background", root);
    bgObj["position"] = atView(ui::placeBackground);
    bgObj["components"].push_back(spriteDisplay(ui::placeBackground, true));

    std::vector<std::string> overlayIds, tapIds(p.taps.size());
    auto worldOf = [&](const R& r) { return std::pair<double, double>{worldX(r), worldY(r)}; };
    // The picture-only spots of its answers, first: every tap area is made
    // after them and so takes a tap before them wherever it is shown.
    std::set<std::string> spots;
    for (const TapAnswer& a : answerTable()) {
        if (a.place != p.no || !spots.insert(a.spot).second) continue;
        R r{};
        for (const Tap& t : p.taps)
            if (t.name == a.spot) r = hitRect(t);
        for (const CueSpot& c : cueSpots())
            if (c.place == p.no && a.spot == c.name) r = c.r;
        J& o = s.add(a.spot + ".cue", a.spot + ".cue", root);
        auto [x, y] = worldOf(r);
        o["position"] = {round2(x), round2(y)};
        o["components"].push_back({{"type", "BoxCollider"}, {"size", {r.w, r.h}}});
    }
    for (size_t k = 0; k < p.overlays.size(); ++k) {
        const Overlay& o = p.overlays[k];
        std::string oid = id + ".ov" + std::to_string(k);
        overlayIds.push_back(oid);
        auto [x, y] = worldOf(o.r);
        std::string parent = root;
        if (o.parent >= 0) {
            parent = overlayIds[static_cast<size_t>(o.parent)];
            auto [px, py] = worldOf(p.overlays[static_cast<size_t>(o.parent)].r);
            x -= px;
            y -= py;
        }
        J& ov = s.add(oid, "p" + std::to_string(p.no) + "_overlay" + std::to_string(k), parent, o.active);
        ov["position"] = {round2(x), round2(y)};
        ov["components"].push_back({{"type", "SpriteDisplay"}, {"size", {o.r.w, o.r.h}}, {"order", o.order}});
    }
    // Colliders in creation order: a later one wins where two overlap.
    std::vector<size_t> order(p.taps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p.taps[a].z < p.taps[b].z; });
    for (size_t i : order) {
        const Tap& t = p.taps[i];
        auto [x, y] = worldOf(t.r);
        std::string parent = root;
        if (t.parent >= 0) {
            parent = overlayIds[static_cast<size_t>(t.parent)];
            auto [px, py] = worldOf(p.overlays[static_cast<size_t>(t.parent)].r);
            x -= px;
            y -= py;
        }
        tapIds[i] = t.name;
        J& to = s.add(t.name, t.name, parent, t.active);
        to["position"] = {round2(x), round2(y)};
        to["components"].push_back({{"type", "BoxCollider"}, {"size", {hitRect(t).w, hitRect(t).h}}});
    }
    if (!scripted) return;
    J f;
    f["placeNo"] = p.no;
    f["placeObjects"] = root;
    f["background"] = bg;
    f["tapAreas"] = tapIds;
    if (!overlayIds.empty()) f["bgDiffs"] = overlayIds;
    auto target = [](int n) { return n < 0 ? J(nullptr) : J(placeId(n)); };
    f[p.oldMoveNames ? "leftMovePlace" : "leftMovePlaceNo"] = target(p.left);
    f[p.oldMoveNames ? "centerMovePlace" : "centerMovePlaceNo"] = target(p.center);
    f[p.oldMoveNames ? "rightMovePlace" : "rightMovePlaceNo"] = target(p.right);
    for (auto it = p.fields.begin(); it != p.fields.end(); ++it) f[it.key()] = it.value();
    obj["components"].push_back(script(id, f));
}


// ---- cues: what the meaningful sounds say, shown over the view (cues.cpp).
// Pictures only, above the places' overlays and under every control, so they
// never take a tap; SoundCue fades them.
void addSoundCues(Scene& s) {
    J keys = J::array(), sprites = J::array(), layers = J::array(), seconds = J::array(), ws = J::array(),
      hs = J::array();
    for (const CueRow& r : cueTable()) {
        keys.push_back(r.key);
        sprites.push_back(r.sprite);
        layers.push_back(cue::wordOf(r.layer));
        seconds.push_back(r.seconds);
        ws.push_back(r.w);
        hs.push_back(r.h);
    }
    s.add("SoundCue", "SoundCue")["components"].push_back(
        script("SoundCue", {{"keys", keys}, {"sprites", sprites}, {"layers", layers}, {"seconds", seconds},
                            {"widths", ws}, {"heights", hs},
                            {"displays", {"SoundCueThing", "SoundCueView", "SoundCueDialog", "SoundCueNotice"}},
                            {"keepClear", {"HelpButton", "HintButton", "MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight",
                                           "SoundButton"}}}));
    s.add("SoundCueThing", "SoundCueThing", "SoundCue", false)["components"].push_back(spriteDisplay(ui::soundCueThing));
    J& view = s.add("SoundCueView", "SoundCueView", "SoundCue", false);
    view["position"] = atView(ui::soundCueView);
    view["components"].push_back(spriteDisplay(ui::soundCueView, true));
    J& notice = s.add("SoundCueNotice", "SoundCueNotice", "SoundCue", false);
    notice["position"] = {ui::soundCueNotice.x, ui::soundCueNotice.y};
    notice["components"].push_back(spriteDisplay(ui::soundCueNotice));

    // What things answer when a tap cannot work, and the notices (TapAnswers).
    J places = J::array(), spots = J::array(), when = J::array(), cues = J::array(), nWhen = J::array(), nCues = J::array();
    for (const TapAnswer& a : answerTable()) {
        places.push_back(a.place);
        spots.push_back(a.spot);
        when.push_back(a.when);
        cues.push_back(a.cue);
    }
    for (const Notice& n : noticeTable()) {
        nWhen.push_back(n.when);
        nCues.push_back(n.cue);
    }
    s.add("TapAnswers", "TapAnswers")["components"].push_back(
        script("TapAnswers", {{"places", places}, {"spots", spots}, {"when", when}, {"cues", cues},
                              {"noticeWhen", nWhen}, {"noticeCues", nCues}}));
}

// ---- the entry lamps of a lock that counts (cues.cpp), under its place's
// objects so they hide with the place; the lock lights them.
void addEntryLamps(Scene& s, int placeNo) {
    for (const LampRow& r : lampRows()) {
        if (r.place != placeNo) continue;
        const std::string id = placeId(placeNo), lamps = id + ".lamps";
        J names = J::array();
        J& row = s.add(lamps, "p" + std::to_string(placeNo) + "_lamps", id + ".objects");
        for (int k = 0; k < r.count; ++k) {
            const std::string lamp = lamps + std::to_string(k);
            names.push_back(lamp);
            const double vx = r.cx + (k - (r.count - 1) / 2.0) * r.pitch;
            J& o = s.add(lamp, "p" + std::to_string(placeNo) + "_lamp" + std::to_string(k), lamps);
            o["position"] = {round2(vx - kViewW / 2.0), round2(kViewCenterY + kViewH / 2.0 - r.cy)};
            o["components"].push_back(spriteDisplay(ui::entryLamp));
        }
        row["components"].push_back(
            script("EntryLamps", {{"lamps", names}, {"lampOn", "ui/lampOn"}, {"lampOff", "ui/lampOff"}}));
    }
}

// ---- hints: the control beside the help control, its panel over the game
// (its shade keeps taps off the room, the boxes and the controls) and the
// clear screen's count lines; HintController holds the table.
void addHints(Scene& s) {
    J ids = J::array(), when = J::array(), done = J::array();
    for (const Hint& h : hintTable()) {
        ids.push_back(h.id);
        when.push_back(h.when);
        done.push_back(h.done);
    }
    auto call = [](const char* c) { return click("HintController", "HintController", c); };
    s.add("HintController", "HintController")["components"].push_back(
        script("HintController", {{"ids", ids},
                                  {"when", when},
                                  {"done", done},
                                  {"pictures", kHintFolder},
                                  {"panel", "HintPanel"},
                                  {"nudgeImage", "HintNudge"},
                                  {"answerImage", "HintAnswer"},
                                  {"answerButton", "HintAnswerButton"},
                                  {"mainUIManager", "MainUIManager"},
                                  {"clearCanvas", "ClearCanvas"},
                                  {"clearHints", "ClearHints"},
                                  {"clearAnswers", "ClearAnswers"}}));
    s.add("HintButton", "HintButton")["components"] = {uiRect(ui::hintButton), uiImage("ui/hintButton"),
                                                       uiButton({call("OpenHint"), playMusic()})};
    s.add("HintPanel", "HintPanel", "", false)["components"] = {uiRect(ui::hintPanel), uiImage(hintPicture("shade")),
                                                                uiButton()};
    s.add("HintPanelImage", "HintPanelImage", "HintPanel")["components"] = {uiRect(ui::hintPanelImage),
                                                                            uiImage(hintPicture("panel"))};
    s.add("HintNudge", "HintNudge", "HintPanel")["components"] = {uiRect(ui::hintNudge), uiImage("")};
    s.add("HintAnswer", "HintAnswer", "HintPanel", false)["components"] = {uiRect(ui::hintAnswer), uiImage("")};
    s.add("HintAnswerButton", "HintAnswerButton", "HintPanel")["components"] = {
        uiRect(ui::hintAnswerButton), uiImage(hintPicture("showAnswer")), uiButton({call("ShowAnswer")})};
    s.add("HintClose", "HintClose", "HintPanel")["components"] = {uiRect(ui::hintClose), uiImage("ui/closeButton"),
                                                                  backButton({call("CloseHint")})};
    s.add("ClearHints", "ClearHints", "ClearCanvas")["components"] = {uiRect(ui::clearHints), uiImage("")};
    s.add("ClearAnswers", "ClearAnswers", "ClearCanvas")["components"] = {uiRect(ui::clearAnswers), uiImage("")};
}

bool writeGame(const std::string& file, const std::vector<Place>& places, const std::set<int>& scripted) {
    Scene s;
    J placeIds = J::array();
    for (const Place& p : places) placeIds.push_back(placeId(p.no));
    s.add("GamesceneController", "GamesceneController")["components"].push_back(
        script("GamesceneController", {{"places", placeIds}}));
    s.add("FlagController", "FlagController")["components"].push_back(script("FlagController"));
    addSoundController(s);
    s.add("MusicCue", "MusicCue")["components"].push_back(script("MusicCue"));
    J& se = s.add("SEController", "SEController");
    se["components"].push_back({{"type", "AudioChannel"}});
    se["components"].push_back(script("SEController"));

    // behind everything: the frame of the view and the shelf of the boxes
    J& back = s.add("Backdrop", "Backdrop");
    back["components"].push_back(spriteDisplay(ui::backdrop, true, "ui/backdrop"));

    for (const Place& p : places) {
        addPlace(s, p, scripted.count(p.no) > 0);
        addEntryLamps(s, p.no);
    }
    addSoundCues(s);

    // ---- move buttons
    J& move = s.add("MoveBtn", "MoveBtn");
    move["components"].push_back(
        script("MoveBtnController", {{"leftBtn", "MoveBtnLeft"}, {"centerBtn", "MoveBtnCenter"}, {"rightBtn", "MoveBtnRight"}}));
    struct MoveBtn {
        const char* name;
        const char* call;
        const ui::Control& at;
        const char* sprite;
    };
    const MoveBtn moves[3] = {
        {"MoveBtnLeft", "LeftBtnTapped", ui::moveBtnLeft, "ui/arrowLeft"},
        {"MoveBtnCenter", "CenterBtnTapped", ui::moveBtnCenter, "ui/arrowBack"},
        {"MoveBtnRight", "RightBtnTapped", ui::moveBtnRight, "ui/arrowRight"},
    };
    for (const MoveBtn& m : moves) {
        J& b = s.add(m.name, m.name, "MoveBtn");
        J bindings = {click("GamesceneController", "GamesceneController", m.call), playMusic()};
        // back: the centre button leads back from every close-up
        const bool isBack = std::string(m.name) == "MoveBtnCenter";
        b["components"] = {uiRect(m.at), uiImage(m.sprite), isBack ? backButton(bindings) : uiButton(bindings)};
    }
    addSoundButton(s, ui::soundButton);
    addSaveNotice(s, ui::saveNotice);

    // ---- the item boxes
    J boxes = J::array(), items = J::array(), none = J::array();
    for (int i = 0; i < ui::itemBox.count; ++i) boxes.push_back("ItemBox" + std::to_string(i));
    for (int k = 0; k < 13; ++k) {
        items.push_back("items/item" + std::to_string(k));
        none.push_back(-1);
    }
    J& inv = s.add("ItemBoxes", "ItemBoxes");
    inv["components"].push_back(script("ItemController", {{"itemboxes", boxes},
                                                          {"items", items},
                                                          {"itemboxDefFrame", "ui/itemboxFrame"},
                                                          {"itemboxSelected", "ui/itemboxSelected"},
                                                          {"combineData", none},
                                                          {"combineResultData", none},
                                                          {"itemDialog", "ItemDialog"},
                                                          {"dialogItemImg", "ItemDialogImage"}}));
    for (int i = 0; i < ui::itemBox.count; ++i) {
        std::string name = "ItemBox" + std::to_string(i), img = name + "Item";
        J& b = s.add(name, name, "ItemBoxes");
        b["components"] = {uiRect(ui::itemBox, i), uiImage("ui/itemboxFrame"),
                           uiButton({click("ItemBoxes", "ItemController", "checkItemboxStatus", i), playMusic()}),
                           script("ItemBoxController", {{"boxNo", i}, {"itemImage", img}})};
        J& im = s.add(img, img, name);
        im["components"] = {uiRect(ui::itemBoxItem, i), uiImage("")};
    }

    // ---- the item dialog (hidden until an item is got or a box is tapped twice)
    J& dlg = s.add("ItemDialog", "ItemDialog", "", false);
    dlg["components"] = {uiRect(ui::itemDialog), uiImage("ui/dialogPanel"),
                         script("ItemDialogController", {{"itemImage", "ItemDialog"},
                                                         {"closeButton", "ItemDialogClose"},
                                                         {"dialogItemImg", "ItemDialogImage"},
                                                         {"mainUIManager", "MainUIManager"}})};
    // Keeps presses above the item boxes off the controls there while the
    // dialog is open (the help button: its card would enable the move buttons
    // the dialog has disabled). The boxes stay free: they pick the combine item.
    s.add("ItemDialogShade", "ItemDialogShade", "ItemDialog")["components"] = {
        uiRect(ui::itemDialogShade), uiButton()};
    s.add("ItemDialogImage", "ItemDialogImage", "ItemDialog")["components"] = {uiRect(ui::itemDialogImage), uiImage("")};
    s.add("ItemDialogClose", "ItemDialogClose", "ItemDialog")["components"] = {
        uiRect(ui::itemDialogClose), uiImage("ui/closeButton"),
        backButton({click("ItemDialog", "ItemDialogController", "closeItemDialog")})};
    s.add("ItemCombine", "ItemCombine", "ItemDialog")["components"] = {
        uiRect(ui::itemCombine), uiImage("ui/combineButton"),
        uiButton({click("ItemBoxes", "ItemController", "itemCombine")})};
    // The cue the dialog shows (SoundCue's third display): a picture only,
    // over everything in the dialog, so it never takes a tap.
    ui::Control cue = ui::soundCueDialog;
    for (const CueRow& r : cueTable())
        if (r.layer == CueLayer::InDialog) cue.w = std::max(cue.w, r.w), cue.h = std::max(cue.h, r.h);
    s.add("SoundCueDialog", "SoundCueDialog", "ItemDialog", false)["components"] = {uiRect(cue), uiImage("")};

    // ---- the door-open overlay, over everything but the banner. Shown with
    // index 1 by the help button (the locked door and how to play; closing
    // only hides it), with index 0 from the clear screen (the door open;
    // closing it ends the game). Its own button keeps taps off the controls
    // under it.
    J& ui = s.add("MainUIManager", "MainUIManager");
    ui["components"].push_back(script("MainUIManager", {{"doorOpenImg", "DoorOpenImg"},
                                                        {"doorImgs", {"ui/doorOpen0", "ui/doorOpen1"}},
                                                        {"openTexts", {"ui/openText0", "ui/openText1"}},
                                                        {"openText", "DoorOpenText"},
                                                        {"moveBtns", {"MoveBtnLeft", "MoveBtnCenter", "MoveBtnRight"}}}));
    s.add("DoorOpenImg", "DoorOpenImg", "MainUIManager", false)["components"] = {
        uiRect(ui::doorOpenImg), uiImage("ui/doorOpen0"), uiButton()};
    s.add("DoorOpenText", "DoorOpenText", "DoorOpenImg")["components"] = {uiRect(ui::doorOpenText), uiImage("ui/openText0")};
    s.add("DoorOpenClose", "DoorOpenClose", "DoorOpenImg")["components"] = {
        uiRect(ui::doorOpenClose), uiImage("ui/doorOpenClose"),
        backButton({click("MainUIManager", "MainUIManager", "CloseDoorOpenImg")})};
    s.add("HelpButton", "HelpButton")["components"] = {
        uiRect(ui::helpButton), uiImage("ui/helpButton"),
        uiButton({click("MainUIManager", "MainUIManager", "ShowDoorOpenImg", 1), playMusic()})};

    // ---- the clear screen (place1 shows it; either way out wipes progress
    // and leads to the title: through the clear text, or out of the door)
    J& clear = s.add("ClearCanvas", "ClearCanvas", "", false);
    clear["components"] = {uiRect(ui::clearCanvas), uiImage("ui/clear"), uiButton(),
                           script("DialogShowText", {{"clearText", "ClearText"}})};
    s.add("ClearText", "ClearText", "ClearCanvas")["components"] = {uiRect(ui::clearText), uiImage("ui/clearText")};
    s.add("ClearOutside", "ClearOutside", "ClearCanvas")["components"] = {
        uiRect(ui::clearOutside), uiImage("ui/clearOutside"),
        uiButton({stopMusic(), click("MainUIManager", "MainUIManager", "ShowDoorOpenImg", 0)})};
    s.add("ClearClose", "ClearClose", "ClearCanvas")["components"] = {
        uiRect(ui::clearClose), uiImage("ui/clearClose"),
        backButton({stopMusic(), click("ClearCanvas", "DialogShowText", "Close")})};
    addHints(s);

    // ---- the slot board's animator and its reset (an animation event calls
    // setDef at the end of the board's animation)
    J& anim = s.add("place16.anim", "p16_anim", "place16");
    anim["components"] = {{{"type", "Animator"}}, script("resetAnimManager", {{"place16src", "place16"}})};
    return checkLayout(s, ui::In::Game, "gameScene") && s.write(file);
}

bool writeTitle(const std::string& file) {
    Scene s;
    s.add("Title", "Title")["components"] = {uiRect(ui::title), uiImage("title/title")};
    addSoundController(s);
    J& tc = s.add("TitleController", "TitleController");
    auto call = [](const char* c) { return click("TitleController", "TitleController", c); };
    tc["components"] = {{{"type", "AudioChannel"}},
                        script("TitleController", {{"audioSE", "TitleController"},
                                                   {"btnSE", "se/button1"},
                                                   {"restartConfirm", "RestartConfirm"}})};
    s.add("StartButton", "StartButton")["components"] = {uiRect(ui::startButton), uiImage("title/start"),
                                                         uiButton({call("startGame")})};
    s.add("RestartButton", "RestartButton")["components"] = {uiRect(ui::restartButton), uiImage("title/restart"),
                                                             uiButton({call("restartGame")})};
    addSoundButton(s, ui::titleSoundButton);
    // The language control, top left (the sound control has the right): the
    // next language at each press, at once, and saved.
    s.add("LanguageButton", "LanguageButton")["components"] = {uiRect(ui::languageButton), uiImage("title/language"),
                                                               uiButton({call("nextLanguage")})};
    // the bar's left holds the language control: the notice goes under it
    addSaveNotice(s, ui::titleSaveNotice);
    // The back key on the title quits: a control of the keys only, not on the screen.
    s.add("TitleQuit", "TitleQuit")["components"] = J::array({backButton({call("quitGame")})});
    // "Start over?", over everything; its shade keeps taps off the title's buttons.
    s.add("RestartConfirm", "RestartConfirm", "", false)["components"] = {uiRect(ui::restartConfirm),
                                                                         uiImage("title/confirmShade"), uiButton()};
    s.add("RestartConfirmPanel", "RestartConfirmPanel", "RestartConfirm")["components"] = {
        uiRect(ui::restartConfirmPanel), uiImage("title/confirmPanel")};
    s.add("RestartConfirmYes", "RestartConfirmYes", "RestartConfirm")["components"] = {
        uiRect(ui::restartConfirmYes), uiImage("title/confirmYes"), uiButton({call("confirmRestart")})};
    s.add("RestartConfirmNo", "RestartConfirmNo", "RestartConfirm")["components"] = {
        uiRect(ui::restartConfirmNo), uiImage("title/confirmNo"), uiButton({call("startGame")})};
    s.add("RestartConfirmClose", "RestartConfirmClose", "RestartConfirm")["components"] = {
        uiRect(ui::restartConfirmClose), uiImage("title/confirmClose"),
        backButton({call("closeRestartConfirm")})};
    return checkLayout(s, ui::In::Title, "title") && s.write(file);
}

bool writeInit(const std::string& file) {
    Scene s;
    s.add("Admob", "Admob")["components"].push_back(script("AdmobController"));
    s.add("InitController", "InitController")["components"].push_back(script("InitController"));
    return s.write(file);
}

}  // namespace

bool writeScenes(const std::string& dir, const std::vector<Place>& places, const std::set<int>& scripted) {
    std::ofstream list(dir + "/scenes.json", std::ios::binary);
    list << "{\"scenes\": [\"init\", \"title\", \"gameScene\"]}\n";
    bool ok = static_cast<bool>(list);
    ok = writeInit(dir + "/init.json") && ok;
    ok = writeTitle(dir + "/title.json") && ok;
    ok = writeGame(dir + "/gameScene.json", places, scripted) && ok;
    return ok;
}

}  // namespace content
