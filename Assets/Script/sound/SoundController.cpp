// The sound controller: one looping music channel, a pool of 16
// sound-effect channels, clips found by name in the scene's BGM and SE lists.
#include "sound/SoundController.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "sound/SEName.h"

ESCAPE_SCRIPT(SoundController)

eng::Ref<SoundController> SoundController::instance;

namespace {

// SE names started on a channel since the automation `state` last drained
// them. Windowed play never drains it, so only the newest are kept.
constexpr size_t kMaxPlayed = 1000;
std::vector<std::string>& playedList() {
    static std::vector<std::string> played;
    return played;
}

}  // namespace

SoundController* SoundController::Instance() {
    if (SoundController* s = instance.get()) return s;
    if (SoundController* s = eng::findFirst<SoundController>()) {
        instance = eng::Ref<SoundController>(s->owner());
        return s;
    }
    eng::logWarning(std::string(kTypeName) + "is nothing");
    return nullptr;
}

std::vector<std::string> SoundController::takePlayed() {
    std::vector<std::string> out;
    out.swap(playedList());
    return out;
}

void SoundController::notePlayed(const std::string& name) {
    auto& played = playedList();
    if (played.size() >= kMaxPlayed) played.erase(played.begin(), played.begin() + kMaxPlayed / 2);
    played.push_back(name);
}

void SoundController::bind(eng::Bindings& b) {
    b.field("BGM", BGM);
    b.field("SE", SE);
    b.watch("volumeBGM", volume.BGM);
    b.watch("volumeSE", volume.SE);
    b.watch("volumeMute", volume.Mute);
    // The public operations, for the scene's own click bindings.
    b.onString("PlayBGM", [this](const std::string& n) { PlayBGM(n); });
    b.on("StopBGM", [this] { StopBGM(); });
    b.on("PauseBGM", [this] { PauseBGM(); });
    b.onString("PlaySE", [this](const std::string& n) { PlaySE(n); });
    b.on("StopSE", [this] { StopSE(); });
    b.onInt("SetMute", [this](int v) { SetMute(v != 0); });
}

void SoundController::validate(std::vector<std::string>& problems) const {
    // Every name the code can play (each SE_NAME call site), once per name.
    std::vector<std::string> seen;
    for (const sename::Use& u : sename::uses()) {
        bool dup = false;
        for (const std::string& n : seen) dup = dup || n == u.name;
        if (dup) continue;
        seen.push_back(u.name);
        bool found = false;
        for (const eng::SoundClip& c : SE)
            if (c && c.name() == u.name) found = true;
        if (!found)
            problems.push_back("SoundController: SE has no clip named '" + u.name + "', which " + u.where +
                               " plays; add se/" + u.name + ".wav and list it in SoundController.SE");
    }
}

void SoundController::onCreate() {
    // Guard: the scene that holds this controller can be
    // loaded again, and each load would add another kept copy with 17 more
    // channels. A copy that finds a controller already set up (one with its
    // channels; Instance() keeps using that first one anyway) removes its own
    // object and creates nothing.
    for (const eng::SceneObject& o : eng::world().all()) {
        if (o == owner()) continue;
        for (const auto& c : o.components()) {
            auto* other = dynamic_cast<SoundController*>(c.get());
            if (other && other->BGMsource) {
                eng::world().destroy(owner());
                return;
            }
        }
    }

    eng::keepAcrossLoads(owner());
    volume.Mute = eng::prefs().getInt(KEY_MUTE, 0) != 0;
    BGMsource = owner().add<eng::AudioChannel>(eng::audioDevice());
    BGMsource->setLoop(true);
    for (auto& ch : SEsource) ch = owner().add<eng::AudioChannel>(eng::audioDevice());
}

void SoundController::onUpdate() {
    if (!BGMsource) return;  // a removed second copy, until its object goes
    BGMsource->setMute(volume.Mute);
    for (eng::AudioChannel* ch : SEsource) ch->setMute(volume.Mute);
    BGMsource->setVolume(volume.BGM);
    for (eng::AudioChannel* ch : SEsource) ch->setVolume(volume.SE);
}

void SoundController::SetMute(bool _mute) {
    volume.Mute = _mute;
    eng::prefs().setInt(KEY_MUTE, _mute ? 1 : 0);
    eng::prefs().save();
}

void SoundController::PlayBGM(const std::string& _name) {
    if (!BGMsource) return;
    for (const eng::SoundClip& c : BGM) {
        if (!c || c.name() != _name) continue;
        // The clip already on the channel is left alone (playing or paused).
        if (BGMsource->clip() == c) continue;
        BGMsource->stop();
        BGMsource->setClip(c);
        BGMsource->play();
        return;
    }
}

void SoundController::StopBGM() {
    if (!BGMsource) return;
    BGMsource->stop();
    BGMsource->setClip(eng::SoundClip());
}

void SoundController::PauseBGM() {
    if (BGMsource) BGMsource->pause();
}

void SoundController::PlaySE(const std::string& _name) {
    if (!BGMsource) return;
    for (const eng::SoundClip& c : SE) {
        if (!c || c.name() != _name) continue;
        for (eng::AudioChannel* ch : SEsource) {
            if (ch->isPlaying()) continue;
            ch->setClip(c);
            ch->play();
            notePlayed(_name);
            return;
        }
        // All 16 busy: later entries of the same name meet the same channels,
        // so the effect is dropped.
    }
}

void SoundController::StopSE() {
    if (!BGMsource) return;
    for (eng::AudioChannel* ch : SEsource) {
        ch->stop();
        ch->setClip(eng::SoundClip());
    }
}
