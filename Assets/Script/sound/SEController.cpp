// One extra sound-effect channel with timed fades and looping. The
// class-wide operations reach the controller through `obj` on every call.
#include "sound/SEController.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "sound/SoundController.h"

ESCAPE_SCRIPT(SEController)

eng::SceneObject SEController::obj;

SEController* SEController::current() {
    SEController* c = obj.get<SEController>();
    if (!c) eng::logWarning(std::string(kTypeName) + "is nothing");
    return c;
}

// Every matching entry is put on the channel, so the last one wins.
void SEController::lookUpClip(const std::string& _name) {
    SEController* c = obj.get<SEController>();
    if (!c || !c->SEsource) return;
    SoundController* sc = SoundController::Instance();
    if (!sc) return;
    for (const eng::SoundClip& clip : sc->SE)
        if (clip && clip.name() == _name) c->SEsource->setClip(clip);
}

// For the automation `state`: the clip that was just started, if any.
void SEController::noteStarted() const {
    if (SEsource->isPlaying()) SoundController::notePlayed(SEsource->clip().name());
}

void SEController::FadeOutSE(const std::string& _name, float _endTime, float _delayTime) {
    startFade(_name, &SEController::endTime, _endTime, _delayTime, &SEController::FadeStart, 1);
}

void SEController::FadeInSE(const std::string& _name, float _fadeTime, float _delayTime) {
    startFade(_name, &SEController::fadeTime, _fadeTime, _delayTime, &SEController::FadeInStart, 0);
}

// Both fades, in the one order of steps: clip, ramp length, play, timer,
// delay, flag, no looping, starting volume.
void SEController::startFade(const std::string& _name, float SEController::*length, float _length,
                             float _delayTime, bool SEController::*flag, float volume) {
    SEController* c = current();
    if (!c || !c->SEsource) return;
    lookUpClip(_name);
    c->*length = _length;
    c->SEsource->play();
    c->noteStarted();
    c->currentTime = 0;
    c->delayTime = _delayTime;
    c->*flag = true;
    c->SEsource->setLoop(false);
    c->SEsource->setVolume(volume);
    // Started from a delayed routine the frame's onUpdate has already run:
    // ask for the next frame here too, or the windowed loop could sleep.
    eng::engine().requestFrames();
}

void SEController::LoopSE(const std::string& _name, float _volume) {
    SEController* c = current();
    if (!c || !c->SEsource) return;
    if (c->SEsource->clip()) {
        c->SEsource->setVolume(_volume);
        return;
    }
    lookUpClip(_name);
    c->SEsource->setVolume(_volume);
    c->SEsource->setLoop(true);
    c->SEsource->play();
    c->noteStarted();
}

void SEController::SEend() {
    SEController* c = current();
    if (!c || !c->SEsource) return;
    c->SEsource->stop();
    c->SEsource->setClip(eng::SoundClip());
}

void SEController::bind(eng::Bindings& b) {
    b.watch("endTime", endTime);
    b.watch("fadeTime", fadeTime);
    b.watch("currentTime", currentTime);
    b.watch("delayTime", delayTime);
    b.watch("FadeStart", FadeStart);
    b.watch("FadeInStart", FadeInStart);
}

void SEController::validate(std::vector<std::string>& problems) const {
    if (!owner().get<eng::AudioChannel>())
        problems.push_back("SEController on '" + owner().name() + "' needs an AudioChannel on its object");
}

void SEController::onCreate() {
    obj = owner();
    SEsource = owner().get<eng::AudioChannel>();
}

void SEController::onUpdate() {
    if (!SEsource) return;
    const float dt = static_cast<float>(eng::frameDuration());

    // A ramp length of 0 (or less, or not a number) would divide 0 by 0 and
    // give a NaN volume; such a ramp ends on its first frame instead, a
    // fade-out at volume 0 (then stopped and cleared), a fade-in at volume 1.
    if (FadeStart) {
        if (delayTime > 0) {
            delayTime -= dt;
        } else {
            currentTime += dt;
            if (currentTime > endTime) currentTime = endTime;
            const bool noRamp = !(endTime > 0);
            const float t = noRamp ? 1.0f : std::clamp(currentTime / endTime, 0.0f, 1.0f);
            SEsource->setVolume(1.0f - t);
            if (noRamp || currentTime == endTime) {
                FadeStart = false;
                SEend();
            }
        }
    }
    if (FadeInStart) {
        if (delayTime > 0) {
            delayTime -= dt;
        } else {
            currentTime += dt;
            if (currentTime > fadeTime) currentTime = fadeTime;
            const bool noRamp = !(fadeTime > 0);
            const float t = noRamp ? 1.0f : std::clamp(currentTime / fadeTime, 0.0f, 1.0f);
            SEsource->setVolume(t);
            if (noRamp || currentTime == fadeTime) FadeInStart = false;
        }
    }
    // The windowed main loop sleeps when idle; a running fade needs frames.
    if (FadeStart || FadeInStart) eng::engine().requestFrames();
}
