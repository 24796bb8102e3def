// sfxgen: renders every sound effect of the game from scratch.
//
//   sfxgen OUTDIR        (Assets/Resources/se; the music goes beside it, into ../bgm)
//
// Writes 16-bit PCM mono WAV files at 22050 Hz into OUTDIR, one per clip
// (the clip name is the file name without ".wav"). Everything is additive
// synthesis: damped sine modes, pitch glides and filtered noise from a fixed
// seed, so running the tool twice gives byte-identical files.
//
// Each clip is DC-blocked, faded in and out at its edges and normalised to a
// -3 dBFS peak, so nothing clips or clicks at the start or the end.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kPeak = 0.70794578438413791;  // -3 dBFS
constexpr double kNyquistGuard = 0.45 * kRate;

using Buffer = std::vector<double>;

Buffer silence(double seconds) {
    return Buffer(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

std::size_t sampleAt(double t) {
    return static_cast<std::size_t>(std::max(0L, std::lround(t * kRate)));
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// xorshift32. The <random> distributions are not pinned down across standard
// libraries, so the noise source is our own to keep the files reproducible.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    double white() {  // [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * (0.5 * white() + 0.5); }

private:
    std::uint32_t state_;
};

// Audio-EQ-cookbook biquad, transposed direct form II. set() may be called
// every sample for slow sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, double freq, double q) : kind_(kind) { set(freq, q); }

    void set(double freq, double q) {
        const double w = kTwoPi * std::min(freq, kNyquistGuard) / kRate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        double b0 = 0.0, b1 = 0.0, b2 = 0.0;
        switch (kind_) {
        case Kind::LowPass:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        case Kind::BandPass:  // 0 dB at the centre
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        }
        const double a0 = 1.0 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0 * cw / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double operator()(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Kind kind_;
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

using Kind = Biquad::Kind;

// Raised-cosine attack into an exponential decay.
double strike(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
    return rise * std::exp(-t / tau);
}

// Raised-cosine attack, flat hold, raised-cosine release; zero outside.
double gate(double t, double attack, double hold, double release) {
    if (t < 0.0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    t -= attack;
    if (t < hold) return 1.0;
    t -= hold;
    if (t < release) return 0.5 + 0.5 * std::cos(kPi * t / release);
    return 0.0;
}

// Number of samples a decaying voice needs before it is far below one LSB.
std::size_t ringLength(double tau) { return sampleAt(14.0 * tau); }

// One damped sine: the building block of every knock, click and bell.
void mode(Buffer& b, double t0, double freq, double amp, double tau, double attack = 0.0005) {
    if (freq >= kNyquistGuard) return;
    const std::size_t i0 = sampleAt(t0);
    const std::size_t end = std::min(b.size(), i0 + ringLength(tau));
    for (std::size_t i = i0; i < end; ++i) {
        const double t = static_cast<double>(i - i0) / kRate;
        b[i] += amp * strike(t, attack, tau) * std::sin(kTwoPi * freq * t);
    }
}

struct Overtone {
    double ratio;
    double amp;
    double decay;  // multiplies the note's time constant
};

// A struck tone built from overtones (bells, mallets, chimes).
void bell(Buffer& b, double t0, double freq, double amp, double tau,
          std::initializer_list<Overtone> overtones, double attack = 0.002) {
    for (const Overtone& p : overtones)
        mode(b, t0, freq * p.ratio, amp * p.amp, tau * p.decay, attack);
}

// A sine whose pitch falls exponentially from `from` to `to` (thunks, booms, pops).
void glide(Buffer& b, double t0, double from, double to, double glideTau, double amp,
           double tau, double attack) {
    const std::size_t i0 = sampleAt(t0);
    const std::size_t end = std::min(b.size(), i0 + ringLength(tau));
    double phase = 0.0;
    for (std::size_t i = i0; i < end; ++i) {
        const double t = static_cast<double>(i - i0) / kRate;
        const double f = to + (from - to) * std::exp(-t / glideTau);
        b[i] += amp * strike(t, attack, tau) * std::sin(phase);
        phase += kTwoPi * f / kRate;
    }
}

// Filtered noise burst with a strike envelope.
void burst(Buffer& b, Noise& n, double t0, double amp, double attack, double tau, Biquad filter) {
    const std::size_t i0 = sampleAt(t0);
    const std::size_t end = std::min(b.size(), i0 + ringLength(tau));
    for (std::size_t i = i0; i < end; ++i) {
        const double t = static_cast<double>(i - i0) / kRate;
        b[i] += amp * strike(t, attack, tau) * filter(n.white());
    }
}

// Slowly wandering value in [0, 1]: noise through two one-pole smoothers.
// Gives scrapes and rustles their uneven grain.
class Wobble {
public:
    Wobble(std::uint32_t seed, double cutoff)
        : noise_(seed), k_(1.0 - std::exp(-kTwoPi * cutoff / kRate)) {}
    double next() {
        s1_ += k_ * (noise_.white() - s1_);
        s2_ += k_ * (s1_ - s2_);
        return std::clamp(0.5 + 4.0 * s2_, 0.0, 1.0);
    }

private:
    Noise noise_;
    double k_;
    double s1_ = 0.0, s2_ = 0.0;
};

// A tuned voice with a soft square-ish timbre (odd harmonics) for the jingle.
void lead(Buffer& b, double t0, double freq, double amp, double length, double tau) {
    const double attack = 0.006, release = 0.04;
    const std::size_t i0 = sampleAt(t0);
    const std::size_t end = std::min(b.size(), i0 + sampleAt(length + release));
    for (std::size_t i = i0; i < end; ++i) {
        const double t = static_cast<double>(i - i0) / kRate;
        const double env = gate(t, attack, length - attack, release) * std::exp(-t / tau);
        double s = 0.0;
        for (int h = 1; h <= 7; h += 2) {
            if (freq * h >= kNyquistGuard) break;
            s += std::sin(kTwoPi * freq * h * t) / (h * h * 0.6 + 0.4);
        }
        b[i] += amp * env * s;
    }
}

// ---- finishing

void dcBlock(Buffer& b) {
    const double r = 1.0 - kTwoPi * 20.0 / kRate;
    double x1 = 0.0, y1 = 0.0;
    for (double& s : b) {
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
}

void fadeEdges(Buffer& b, double in, double out) {
    const std::size_t nIn = std::min(b.size(), sampleAt(in));
    const std::size_t nOut = std::min(b.size(), sampleAt(out));
    for (std::size_t i = 0; i < nIn; ++i)
        b[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nIn));
    for (std::size_t i = 0; i < nOut; ++i)
        b[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nOut));
}

void normalise(Buffer& b) {
    double peak = 0.0;
    for (double s : b) peak = std::max(peak, std::abs(s));
    if (peak <= 0.0) return;
    const double g = kPeak / peak;
    for (double& s : b) s *= g;
}

void finish(Buffer& b, double fadeOut) {
    dcBlock(b);
    fadeEdges(b, 0.001, fadeOut);
    normalise(b);
}

// ---- the clips

// Item picked up: two bright bell notes, the second a fifth higher.
Buffer decision5() {
    Buffer b = silence(0.5);
    const std::initializer_list<Overtone> chime = {
        {1.0, 1.0, 1.0}, {2.0, 0.30, 0.55}, {3.0, 0.10, 0.35}, {4.16, 0.05, 0.25}};
    bell(b, 0.000, midiHz(88), 0.8, 0.10, chime);  // E6
    bell(b, 0.085, midiHz(95), 1.0, 0.13, chime);  // B6
    finish(b, 0.04);
    return b;
}

// Locked door: the door is shaken against its lock, a few dull clacks.
Buffer donotopen1() {
    Buffer b = silence(0.6);
    Noise n(0xD00A11u);
    const double times[] = {0.010, 0.120, 0.205, 0.345};
    const double gains[] = {1.0, 0.75, 0.9, 0.6};
    for (int k = 0; k < 4; ++k) {
        const double t = times[k], g = gains[k];
        const double detune = n.range(0.97, 1.03);
        // wooden body
        mode(b, t, 105.0 * detune, 1.00 * g, 0.050, 0.0015);
        mode(b, t, 232.0 * detune, 0.60 * g, 0.035, 0.0010);
        mode(b, t, 517.0 * detune, 0.35 * g, 0.020, 0.0008);
        // loose bolt and latch plate
        mode(b, t + 0.002, 1870.0 * detune, 0.12 * g, 0.030);
        mode(b, t + 0.002, 2985.0 * detune, 0.08 * g, 0.020);
        burst(b, n, t, 0.9 * g, 0.0006, 0.010, Biquad(Kind::BandPass, 900.0, 0.8));
    }
    finish(b, 0.05);
    return b;
}

// Key slides in (metallic scrape), stops, and turns with a click.
Buffer keyIn1() {
    Buffer b = silence(0.5);
    Noise n(0x0C0FFEEu);
    Wobble grain(0x5C2A9Eu, 90.0);
    {
        const double t0 = 0.005, len = 0.27;
        Biquad bp(Kind::BandPass, 3500.0, 3.0);
        Biquad hp(Kind::HighPass, 1500.0, 0.7);
        const std::size_t i0 = sampleAt(t0);
        const std::size_t end = std::min(b.size(), i0 + sampleAt(len));
        for (std::size_t i = i0; i < end; ++i) {
            const double t = static_cast<double>(i - i0) / kRate;
            bp.set(3300.0 + 1800.0 * (t / len), 3.0);  // pitch rises as the key goes in
            const double env = gate(t, 0.020, len - 0.045, 0.025);
            b[i] += 1.0 * env * (0.35 + 0.65 * grain.next()) * hp(bp(n.white()));
        }
        // the blade catching on the pins
        for (double tp : {0.06, 0.11, 0.155, 0.20, 0.24})
            mode(b, t0 + tp, n.range(3900.0, 4600.0), 0.10, 0.006);
        // the bow reaching the face of the lock
        burst(b, n, t0 + len - 0.01, 0.35, 0.0005, 0.004, Biquad(Kind::HighPass, 2500.0, 0.7));
    }
    // the turn: the bolt snaps over
    const double tc = 0.355;
    burst(b, n, tc, 1.0, 0.0004, 0.003, Biquad(Kind::HighPass, 3000.0, 0.7));
    mode(b, tc, 2450.0, 0.45, 0.025);
    mode(b, tc, 4120.0, 0.25, 0.015);
    mode(b, tc, 180.0, 0.50, 0.020, 0.0015);
    finish(b, 0.03);
    return b;
}

// Small switch or dial wheel: a sharp click and a softer detent after it.
Buffer switch1() {
    Buffer b = silence(0.12);
    Noise n(0x5A17C4u);
    const auto click = [&](double t, double g) {
        burst(b, n, t, 0.8 * g, 0.0003, 0.002, Biquad(Kind::HighPass, 2000.0, 0.7));
        mode(b, t, 3300.0, 0.50 * g, 0.006);
        mode(b, t, 5200.0, 0.30 * g, 0.004);
        mode(b, t, 900.0, 0.30 * g, 0.008, 0.0008);
    };
    click(0.004, 1.0);
    click(0.036, 0.4);
    finish(b, 0.015);
    return b;
}

// A piece dropping into its slot: soft low thunk, a wooden knock and a tiny
// click on top.
Buffer goPiece1() {
    Buffer b = silence(0.3);
    Noise n(0x60B1ECEu);
    glide(b, 0.005, 190.0, 95.0, 0.030, 1.0, 0.050, 0.002);
    burst(b, n, 0.005, 0.35, 0.001, 0.015, Biquad(Kind::LowPass, 600.0, 0.7));
    // the wooden piece knocking the rim: the part a phone's small speaker
    // plays, where the thunk itself is too low for it
    mode(b, 0.005, 430.0, 0.45, 0.030, 0.001);
    mode(b, 0.005, 1010.0, 0.28, 0.018, 0.001);
    mode(b, 0.005, 1690.0, 0.14, 0.010, 0.001);
    burst(b, n, 0.028, 0.25, 0.0003, 0.0015, Biquad(Kind::HighPass, 4000.0, 0.7));
    mode(b, 0.028, 2800.0, 0.20, 0.005);
    finish(b, 0.03);
    return b;
}

// Right answer: three rising mallet notes, the last one rings on.
Buffer correct2() {
    Buffer b = silence(0.8);
    const std::initializer_list<Overtone> mallet = {
        {1.0, 1.0, 1.0}, {2.0, 0.25, 0.5}, {3.0, 0.15, 0.35}, {4.0, 0.05, 0.25}};
    bell(b, 0.00, midiHz(84), 0.8, 0.10, mallet);  // C6
    bell(b, 0.10, midiHz(88), 0.8, 0.10, mallet);  // E6
    bell(b, 0.20, midiHz(91), 1.0, 0.22, mallet);  // G6
    bell(b, 0.20, midiHz(96), 0.2, 0.15, {{1.0, 1.0, 1.0}});  // C7 sparkle
    finish(b, 0.06);
    return b;
}

// The chest key turned in the chest's side lock: the key's tip ticks on the
// plate, a short grind as it turns, the catch clacks free and the side panel
// knocks loose in its frame. Lower and woodier than key-in1, which is the
// same key going into the front lock.
Buffer shoulderTouch1() {
    Buffer b = silence(0.45);
    Noise n(0xC107Bu);
    Wobble grain(0x7E11u, 70.0);
    // the tip on the plate
    burst(b, n, 0.004, 0.45, 0.0003, 0.002, Biquad(Kind::HighPass, 3000.0, 0.7));
    mode(b, 0.004, 3650.0, 0.30, 0.006);
    // the turn: a short, uneven grind
    {
        const double t0 = 0.045, len = 0.12;
        Biquad bp(Kind::BandPass, 2100.0, 2.0);
        const std::size_t i0 = sampleAt(t0);
        const std::size_t end = std::min(b.size(), i0 + sampleAt(len));
        for (std::size_t i = i0; i < end; ++i) {
            const double t = static_cast<double>(i - i0) / kRate;
            bp.set(2300.0 - 700.0 * (t / len), 2.0);
            b[i] += 0.55 * gate(t, 0.015, len - 0.035, 0.02) * (0.3 + 0.7 * grain.next()) * bp(n.white());
        }
    }
    // the catch: two brass clacks close together, each knocking the wood
    for (const auto& [t, g] : {std::pair{0.175, 1.0}, std::pair{0.2, 0.7}}) {
        burst(b, n, t, 0.7 * g, 0.0004, 0.003, Biquad(Kind::BandPass, 2000.0, 0.9));
        mode(b, t, 1420.0, 0.40 * g, 0.020);
        mode(b, t, 2330.0, 0.25 * g, 0.014);
        mode(b, t, 330.0, 0.45 * g, 0.030, 0.001);
        mode(b, t, 745.0, 0.30 * g, 0.022, 0.001);
    }
    // the panel settles
    glide(b, 0.215, 300.0, 190.0, 0.02, 0.55, 0.05, 0.002);
    mode(b, 0.215, 620.0, 0.30, 0.045, 0.002);
    finish(b, 0.04);
    return b;
}

// Door knob: ratchet clicks while it turns, then the latch pulls back.
Buffer doorknob1() {
    Buffer b = silence(0.6);
    Noise n(0xD0091Bu);
    double t = 0.025;
    for (int k = 0; k < 6; ++k) {
        const double g = n.range(0.7, 1.0);
        // loud enough to be heard before the latch on a phone's speaker
        burst(b, n, t, 0.65 * g, 0.0003, 0.0015, Biquad(Kind::HighPass, 3000.0, 0.7));
        mode(b, t, n.range(2500.0, 2700.0), 0.55 * g, 0.008);
        mode(b, t, n.range(4200.0, 4400.0), 0.30 * g, 0.005);
        mode(b, t, 700.0, 0.25 * g, 0.006, 0.001);
        t += 0.038 + 0.005 * k;  // the turn slows as the spring tightens
    }
    const double tl = 0.41;
    burst(b, n, tl, 0.8, 0.0005, 0.006, Biquad(Kind::BandPass, 1500.0, 1.0));
    mode(b, tl, 1750.0, 0.45, 0.040);
    mode(b, tl, 2950.0, 0.30, 0.030);
    mode(b, tl, 4400.0, 0.15, 0.020);
    glide(b, tl, 180.0, 140.0, 0.01, 0.70, 0.035, 0.0015);
    finish(b, 0.04);
    return b;
}

// Cannon: a deep falling boom, a crack on top and a long rumbling tail.
Buffer cannon2() {
    Buffer b = silence(1.2);
    Noise n(0xCA770Du);
    glide(b, 0.0, 95.0, 38.0, 0.12, 1.0, 0.35, 0.003);
    glide(b, 0.0, 190.0, 70.0, 0.08, 0.35, 0.15, 0.003);
    burst(b, n, 0.0, 0.8, 0.0008, 0.015, Biquad(Kind::BandPass, 1800.0, 0.5));
    {
        Biquad lp1(Kind::LowPass, 1800.0, 0.7);
        Biquad lp2(Kind::LowPass, 1800.0, 0.7);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double cutoff = 150.0 + 1800.0 * std::exp(-t / 0.15);
            lp1.set(cutoff, 0.7);
            lp2.set(cutoff, 0.7);
            b[i] += 1.4 * strike(t, 0.005, 0.35) * lp2(lp1(n.white()));
        }
    }
    // A little drive fattens the low end with harmonics a phone speaker can play.
    double peak = 0.0;
    for (double s : b) peak = std::max(peak, std::abs(s));
    for (double& s : b) s = std::tanh(1.8 * s / peak);
    finish(b, 0.15);
    return b;
}

// Game clear: a quick rising run and a bright major chord.
Buffer soundlogo36() {
    Buffer b = silence(2.0);
    struct Step {
        double t;
        int note;
        double len;
    };
    const Step run[] = {{0.00, 79, 0.10}, {0.11, 84, 0.10}, {0.22, 88, 0.10},
                        {0.33, 91, 0.14}, {0.50, 88, 0.09}, {0.61, 91, 0.12}};
    for (const Step& s : run) lead(b, s.t, midiHz(s.note), 0.55, s.len, 0.25);

    const double tc = 0.78;
    const double chordLen = 2.0 - tc - 0.05;
    for (int note : {72, 76, 79, 84}) lead(b, tc, midiHz(note), 0.28, chordLen, 0.6);
    lead(b, tc, midiHz(48), 0.35, chordLen, 0.5);  // C3 under it
    const std::initializer_list<Overtone> sparkle = {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.5}};
    bell(b, tc, midiHz(96), 0.35, 0.30, sparkle);
    bell(b, tc + 0.09, midiHz(100), 0.25, 0.25, sparkle);
    finish(b, 0.12);
    return b;
}

// Title button: a short soft pop.
Buffer button1() {
    Buffer b = silence(0.15);
    Noise n(0xB077u);
    glide(b, 0.002, 1100.0, 420.0, 0.012, 1.0, 0.022, 0.001);
    burst(b, n, 0.002, 0.20, 0.0005, 0.004, Biquad(Kind::LowPass, 3000.0, 0.7));
    finish(b, 0.015);
    return b;
}

// ---- music

// A soft electric-piano note: a few harmonics with their own decays and a
// gentle attack, so chords blend instead of clicking.
void keys(Buffer& b, double t0, int note, double amp, double tau) {
    const double f = midiHz(note);
    mode(b, t0, f, amp, tau, 0.012);
    mode(b, t0, f * 2.0, amp * 0.28, tau * 0.55, 0.008);
    mode(b, t0, f * 3.0, amp * 0.08, tau * 0.35, 0.006);
    mode(b, t0, f * 0.5, amp * 0.10, tau * 0.8, 0.02);
}

// A held tone with slow swells, for the pad and the bass.
void held(Buffer& b, double t0, int note, double amp, double length, double attack, double release,
          std::initializer_list<Overtone> partials) {
    const double f = midiHz(note);
    const std::size_t i0 = sampleAt(t0);
    const std::size_t end = std::min(b.size(), i0 + sampleAt(length + release));
    for (std::size_t i = i0; i < end; ++i) {
        const double t = static_cast<double>(i - i0) / kRate;
        const double env = gate(t, attack, std::max(0.0, length - attack), release);
        double s = 0.0;
        for (const Overtone& p : partials)
            if (f * p.ratio < kNyquistGuard) s += p.amp * std::sin(kTwoPi * f * p.ratio * t);
        b[i] += amp * env * s;
    }
}

// The room's music: a calm minor-key loop of eight bars at 90 beats a
// minute (about 21 s). Notes that ring past the end are folded back onto the
// start, so the last bar flows into the first with no gap and no click.
Buffer room1() {
    const double beat = 60.0 / 90.0, bar = 4 * beat, loop = 8 * bar;
    Buffer b = silence(loop + 4.0);
    // Am  F  C  G | Am  F  Dm  E: root, then the chord tones above it
    struct Chord {
        int root;
        int tones[3];
    };
    const Chord chords[8] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
                             {45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}}};
    const std::initializer_list<Overtone> padTone = {{1.0, 1.0, 1.0}, {2.0, 0.18, 1.0}, {3.0, 0.05, 1.0}};
    const std::initializer_list<Overtone> bassTone = {{1.0, 1.0, 1.0}, {2.0, 0.30, 1.0}, {3.0, 0.08, 1.0}};
    for (int k = 0; k < 8; ++k) {
        const double t = k * bar;
        const Chord& c = chords[k];
        // pad: the chord held through the bar, swelling in and out
        for (int n : c.tones) held(b, t, n, 0.055, bar, 0.35, 0.9, padTone);
        // bass: root on beats 1 and 3, the fifth on beat 4
        held(b, t, c.root, 0.26, beat * 1.7, 0.02, 0.25, bassTone);
        held(b, t + 2 * beat, c.root, 0.20, beat * 0.9, 0.02, 0.2, bassTone);
        held(b, t + 3 * beat, c.root + 7, 0.16, beat * 0.8, 0.02, 0.2, bassTone);
        // keys: a broken chord in eighths, up and back
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            int n = c.tones[pattern[e]] + (e == 5 ? 12 : 0);
            keys(b, t + e * beat / 2, n, e % 2 == 0 ? 0.16 : 0.11, 0.45);
        }
    }
    // a sparse tune over it (A minor pentatonic), one phrase per two bars
    struct Note {
        double beat;
        int note;
        double len;
    };
    const Note tune[] = {
        {0, 76, 1.5},  {1.5, 74, 0.5}, {2, 72, 1},   {3, 69, 1},   {4, 72, 2},   {6, 74, 1},   {7, 76, 1},
        {8, 79, 1.5},  {9.5, 76, 0.5}, {10, 74, 2},  {12, 71, 2},  {14, 74, 1},  {15, 72, 1},
        {16, 76, 1.5}, {17.5, 74, 0.5}, {18, 72, 1}, {19, 69, 1},  {20, 72, 2},  {22, 77, 1},  {23, 76, 1},
        {24, 74, 2},   {26, 72, 1},    {27, 74, 1},  {28, 71, 3},  {31, 68, 1},
    };
    const std::initializer_list<Overtone> flute = {{1.0, 1.0, 1.0}, {2.0, 0.12, 1.0}, {3.0, 0.04, 1.0}};
    for (const Note& n : tune) held(b, n.beat * beat, n.note, 0.10, n.len * beat * 0.92, 0.05, 0.3, flute);

    // fold the tail over the start: the loop is continuous
    const std::size_t len = sampleAt(loop);
    Buffer out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(len));
    for (std::size_t i = len; i < b.size(); ++i) out[i % len] += b[i];
    normalise(out);
    for (double& s : out) s *= 0.5;  // well under the sound effects (about -19 dBFS RMS)
    return out;
}

// ---- output

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& path, const Buffer& b) {
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);  // byte rate
    put16(out, 2);          // block align
    put16(out, 16);         // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (double s : b) {
        const long v = std::clamp(std::lround(s * 32767.0), -32768L, 32767L);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

struct SoundClip {
    const char* name;
    Buffer (*render)();
};

const SoundClip kClips[] = {
    {"decision5", decision5},
    {"donotopen1", donotopen1},
    {"key-in1", keyIn1},
    {"switch1", switch1},
    {"go-piece1", goPiece1},
    {"correct2", correct2},
    {"shoulder-touch1", shoulderTouch1},
    {"doorknob1", doorknob1},
    {"cannon2", cannon2},
    {"soundlogo36", soundlogo36},
    {"button1", button1},
};

// Music clips go to their own folder beside the sound effects.
const SoundClip kMusic[] = {
    {"room1", room1},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "sfxgen");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    int failures = 0;
    std::vector<std::pair<const SoundClip*, std::filesystem::path>> jobs;
    for (const SoundClip& clip : kClips) jobs.push_back({&clip, dir / (std::string(clip.name) + ".wav")});
    std::filesystem::create_directories(dir.parent_path() / "bgm", ec);
    for (const SoundClip& clip : kMusic) jobs.push_back({&clip, dir.parent_path() / "bgm" / (std::string(clip.name) + ".wav")});
    for (const auto& [c, path] : jobs) {
        const SoundClip& clip = *c;
        const Buffer b = clip.render();
        if (!writeWav(path, b)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-16s %5.3f s\n", clip.name, static_cast<double>(b.size()) / kRate);
    }
    return failures == 0 ? 0 : 1;
}
