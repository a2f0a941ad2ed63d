// The recipes of the bundled sounds. Each side's guns have a pitch of their
// own: the player's lasers and cannons sit higher than the enemy's, so a fight
// is heard as two fleets. Weapons are short and punchy (they come by the dozen
// in a big fight), explosions deep with a long rumbling tail, interface blips
// soft sine tones. Peaks stay well below full scale, so that a crowd of voices
// has room: the loudest, an explosion, peaks at 0.27 of full scale, a shot at
// 0.17, a blip at 0.11 to 0.13.
#include "sounds.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "data/setup.h"
#include "noise.h"
#include "sound/event_sounds.h"
#include "synth.h"

namespace vxa {

namespace {

using namespace synth;

// n samples of f(i).
Signal generate(int n, const std::function<int32_t(int)>& f) {
    Signal s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[i] = f(i);
    return s;
}

// A glide from `fromHz` to `toHz`: half-way there after `halfMs`, like a
// falling zap or thump.
int64_t glide(int i, int fromHz, int toHz, int halfMs) {
    return int64_t{toHz} * 1000 + int64_t{fromHz - toHz} * 1000 * hyperbolic(i, samplesIn(halfMs)) / kOne;
}

// Harmonics 1..k of one phase, weighted by `weights` (Q16 each).
int32_t harmonics(uint32_t phase, std::initializer_list<int32_t> weights) {
    int64_t sum = 0;
    uint32_t k = 1;
    for (int32_t w : weights) sum += int64_t{w} * sine(phase * k++) / kOne;
    return static_cast<int32_t>(sum);
}

// A laser: a bright tone falling fast, with a click of noise at the start.
Signal laser(int ms, int fromHz, int toHz, std::initializer_list<int32_t> timbre, uint32_t seed) {
    const int n = samplesIn(ms);
    uint32_t phase = 0;
    Noise noise(seed);
    LowPass click;
    return generate(n, [&](int i) {
        const int32_t tone = harmonics(phase, timbre);
        phase += phaseStep(glide(i, fromHz, toHz, 18));
        const int32_t zap = mul(click.step(noise.next(), 6000), fallTo0(i, samplesIn(12), 2)) / 3;
        return mul(tone + zap, mul(rise(i, samplesIn(2)), fallTo0(i, n, 2)));
    });
}

// A cannon: a thump falling in pitch, driven into a soft clip so that its
// harmonics carry on small speakers, under a crack of filtered noise and the
// knock of noise rung an octave above the thump.
Signal cannon(int ms, int fromHz, int toHz, int crackHz, uint32_t seed) {
    const int n = samplesIn(ms);
    Oscillator body;
    Noise noise(seed);
    LowPass crack, crack2;
    Svf thud;
    return generate(n, [&](int i) {
        const int32_t thump = mul(softClip(body.sine(glide(i, fromHz, toHz, 22)) * 2), fallTo0(i, n, 3));
        const int32_t white = noise.next();
        const int32_t c = crack2.step(crack.step(white, crackHz), crackHz);
        const int32_t burst = mul(c, fallTo0(i, samplesIn(60), 2)) * 3 / 2;
        const int32_t knock = mul(thud.step(white, fromHz * 2, kOne / 3).band, fallTo0(i, samplesIn(120), 2));
        return mul(thump + burst + knock, rise(i, samplesIn(1)));
    });
}

struct Blast {
    int ms;
    int crackMs;     // the first sharp crack of bright noise
    int fromHz;      // the rumble's cutoff at the start ...
    int toHz;        // ... and at the end of the tail
    int halfMs;      // the loudness halves after this, then keeps falling softly
    int subFromHz;   // the deep thump under it
    int subToHz;
    uint32_t seed;
};

// An explosion: a crack, then noise through a darkening low-pass that rumbles
// (its loudness wavers with slow noise), over a deep falling thump. As the
// low-pass closes the noise is lifted (by the root of how far it closed, at
// most three times), so the tail keeps its weight as it darkens.
Signal explosion(const Blast& b) {
    const int n = samplesIn(b.ms);
    Noise noise(b.seed), slowNoise(b.seed * 7 + 3);
    LowPass lp1, lp2, crackFilter, waver1, waver2;
    Oscillator sub;
    return generate(n, [&](int i) {
        const int32_t white = noise.next();
        const int cutoff = b.toHz + static_cast<int>(int64_t{b.fromHz - b.toHz} * hyperbolic(i, samplesIn(90)) / kOne);
        const int lift = std::min(3 * 256, isqrt(int64_t{b.fromHz} * 65536 / cutoff));  // 256 is 1
        const int32_t rumble = lp2.step(lp1.step(white, cutoff), cutoff) * 2 * lift / 256;
        // Slow loudness wavers, 0.55..1.
        const int32_t slow = waver2.step(waver1.step(slowNoise.next(), 12), 12);
        const int32_t waver = kOne * 3 / 4 + std::clamp(slow * 4, -kOne / 5, kOne / 4);
        // The last third fades out; before it the loudness falls as 1 / time.
        const int32_t fade = i < n * 2 / 3 ? kOne : fallTo0(i - n * 2 / 3, n - n * 2 / 3, 1);
        const int32_t body = mul(mul(rumble, waver), mul(hyperbolic(i, samplesIn(b.halfMs)), fade));
        const int32_t crack = mul(crackFilter.step(white, 5000), fallTo0(i, samplesIn(b.crackMs), 2)) / 2;
        const int32_t thump = mul(softClip(sub.sine(glide(i, b.subFromHz, b.subToHz, 60)) * 3 / 2),
                                  fallTo0(i, samplesIn(b.ms * 3 / 5), 2));
        return mul(body + crack + thump * 7 / 10, rise(i, samplesIn(2)));
    });
}

// A gun's report: a crack whose brightness falls quickly into a short boom.
Signal report(int ms, int fromHz, int toHz, int boomHz, uint32_t seed) {
    const int n = samplesIn(ms);
    Noise noise(seed);
    LowPass lp1, lp2;
    Oscillator boom;
    return generate(n, [&](int i) {
        const int cutoff = toHz + static_cast<int>(int64_t{fromHz - toHz} * hyperbolic(i, samplesIn(15)) / kOne);
        const int32_t bang = lp2.step(lp1.step(noise.next(), cutoff), cutoff) * 2;
        const int32_t env = mul(hyperbolic(i, samplesIn(35)), fallTo0(i, n, 1));
        const int32_t low = mul(boom.sine(glide(i, boomHz * 2, boomHz, 30)), fallTo0(i, n, 2)) / 2;
        return mul(mul(bang, env) + low, rise(i, samplesIn(1)));
    });
}

// A struck metal: inharmonic partials ringing briefly over a crackle.
Signal clank(int ms, int baseHz, uint32_t seed) {
    const int n = samplesIn(ms);
    const int ratios[] = {1000, 1470, 2090, 2560};  // thousandths of the base
    const int32_t weights[] = {kOne, kOne * 7 / 10, kOne / 2, kOne / 3};
    Oscillator partial[4];
    Noise noise(seed);
    Svf crackle;
    return generate(n, [&](int i) {
        int64_t ring = 0;
        for (int k = 0; k < 4; ++k)
            ring += int64_t{weights[k]} * partial[k].sine(int64_t{baseHz} * ratios[k]) / kOne * fallTo0(i, n / (k + 1), 3) / kOne;
        const int32_t c = mul(crackle.step(noise.next(), 2400, kOne / 2).band, fallTo0(i, samplesIn(30), 2)) * 2;
        return mul(static_cast<int32_t>(ring / 2) + c, rise(i, samplesIn(1)));
    });
}

struct Note {
    int startMs;
    int milliHz;
    int lengthMs;   // sounding time before it dies away
};

// Notes of a soft bell tone (sine with a little of the second and third
// harmonics), each rising in a few milliseconds and dying away.
Signal notes(int ms, std::initializer_list<Note> list, std::initializer_list<int32_t> timbre, int halfMs) {
    Signal out(static_cast<size_t>(samplesIn(ms)), 0);
    for (const Note& note : list) {
        const int len = std::min(samplesIn(note.lengthMs), samplesIn(ms) - samplesIn(note.startMs));
        uint32_t phase = 0;
        const uint32_t step = phaseStep(note.milliHz);
        Signal s = generate(len, [&](int i) {
            const int32_t v = harmonics(phase, timbre);
            phase += step;
            return mul(v, mul(rise(i, samplesIn(4)), mul(hyperbolic(i, samplesIn(halfMs)), fallTo0(i, len, 1))));
        });
        mixInto(out, s, samplesIn(note.startMs));
    }
    return out;
}

// A lament: two tones a few hertz apart beat against each other, darkened.
Signal lament(int ms, std::initializer_list<Note> list) {
    Signal out(static_cast<size_t>(samplesIn(ms)), 0);
    for (const Note& note : list) {
        const int len = std::min(samplesIn(note.lengthMs), samplesIn(ms) - samplesIn(note.startMs));
        Oscillator a, b;
        LowPass dark;
        Signal s = generate(len, [&](int i) {
            const int32_t v = harmonics(a.phase, {kOne, kOne / 2, kOne / 3, kOne / 4}) + b.sine(note.milliHz + 3000);
            a.phase += phaseStep(note.milliHz);
            return mul(dark.step(v, 1400), mul(rise(i, samplesIn(8)), fallTo0(i, len, 1)));
        });
        mixInto(out, s, samplesIn(note.startMs));
    }
    return out;
}

// Each sound by name, with its peak (of 32767).
struct Recipe {
    const char* name;
    int peak;
    std::function<Signal()> make;
};

std::vector<Recipe> recipes() {
    return {
        // The game's own: two gun reports, the gun it plays at a hit, an explosion.
        {"report2.wav", 7000, [] { return report(360, 2200, 180, 45, 21); }},
        {"report1.wav", 7000, [] { return report(280, 5000, 400, 70, 22); }},
        {"gun.wav", 6000, [] { return cannon(200, 150, 60, 4000, 23); }},
        {"expl3.wav", 8000, [] { return explosion({700, 45, 2200, 160, 160, 80, 32, 24}); }},
        // Player's lasers high and bright; the enemy's lower and buzzier (odd harmonics).
        {"shot_laser_own.wav", 5500, [] { return laser(150, 2300, 640, {kOne, kOne * 2 / 5, kOne / 5, kOne / 10}, 31); }},
        {"shot_laser_enemy.wav", 5500, [] { return laser(170, 1250, 310, {kOne, 0, kOne / 3, 0, kOne / 5}, 32); }},
        {"shot_cannon_own.wav", 5500, [] { return cannon(240, 200, 70, 3000, 33); }},
        {"shot_cannon_enemy.wav", 5500, [] { return cannon(280, 130, 42, 1600, 34); }},
        {"hit.wav", 4500, [] { return clank(140, 1150, 35); }},
        {"explode.wav", 9000, [] { return explosion({1100, 60, 1800, 110, 240, 70, 26, 36}); }},
        {"build.wav", 5000, [] { return notes(340, {{0, 783991, 160}, {110, 1174659, 230}}, {kOne, kOne * 3 / 10, kOne / 10}, 70); }},
        {"select.wav", 3500, [] { return notes(60, {{0, 1318510, 60}}, {kOne, kOne / 8}, 25); }},
        {"order_move.wav", 4000, [] { return notes(110, {{0, 880000, 50}, {45, 1174659, 65}}, {kOne, kOne / 8}, 30); }},
        {"order_stop.wav", 4000, [] { return notes(110, {{0, 1174659, 50}, {45, 783991, 65}}, {kOne, kOne / 8}, 30); }},
        {"order_attack.wav", 4200, [] { return notes(130, {{0, 659255, 55}, {60, 987767, 70}}, {kOne, 0, kOne / 4, 0, kOne / 8}, 35); }},
        // A rising major arpeggio for a won fight, a falling minor one for a lost fight.
        {"victory.wav", 8000,
         [] { return notes(800, {{0, 523251, 200}, {110, 659255, 200}, {220, 783991, 200}, {330, 1046502, 470}}, {kOne, kOne / 3, kOne / 8}, 160); }},
        {"defeat.wav", 8000, [] { return lament(800, {{0, 392000, 260}, {200, 311127, 260}, {400, 261626, 400}}); }},
    };
}

}  // namespace

std::vector<Sound> makeSounds() {
    std::vector<Sound> sounds;
    for (const Recipe& r : recipes()) sounds.push_back({r.name, toPcm(r.make(), r.peak)});
    // The recipes cover exactly the names the game and its sound events load.
    std::vector<std::string> wanted(vx::kSoundNames.begin(), vx::kSoundNames.end());
    wanted.insert(wanted.end(), vx::kEventSoundNames.begin(), vx::kEventSoundNames.end());
    if (wanted.size() != sounds.size()) throw std::logic_error("the sound recipes do not match the sound names");
    for (size_t i = 0; i < wanted.size(); ++i)
        if (sounds[i].name != wanted[i]) throw std::logic_error("no recipe for " + wanted[i]);
    return sounds;
}

}  // namespace vxa
