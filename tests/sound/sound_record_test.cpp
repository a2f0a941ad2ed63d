// The record of the sounds a scripted battle starts, pinned as a file, and the
// game the same with sound on, muted, or without an audio device.
//
// Regenerate the pinned record after a change meant to alter it:
//     VX_UPDATE_EXPECTED=1 build/test/tests/test_sound --gtest_filter='SoundRecord.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/state_json.h"
#include "core/game.h"
#include "platform/headless_host.h"
#include "platform/sound_mixer.h"
#include "replay.h"
#include "sound/battle_sounds.h"
#include "support/data_files.h"
#include "support/wav_file.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VX_SOURCE_DIR;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RecordLine {
    int64_t frame = 0;
    int sound = 0, voice = 0, pan = 0, gain = 0;
    std::string name;
};

std::vector<RecordLine> parseRecord(const std::string& text) {
    std::vector<RecordLine> lines;
    std::istringstream in(text);
    RecordLine l;
    while (in >> l.frame >> l.sound >> l.voice >> l.pan >> l.gain >> l.name) lines.push_back(l);
    return lines;
}

// The frames in which the game itself shows a hit, a build and an explosion.
struct Seen {
    int64_t firstHit = 0, firstBuild = 0, firstExplosion = 0;
};

TEST(SoundRecord, ScriptedBattleMatchesItsPinnedRecord) {
    TempDataDir dir;
    fs::copy(kSource / "tests/golden/set", dir.path(), fs::copy_options::recursive);
    ReplayOptions o;
    o.dataDir = dir.path().string();
    ScriptError error;
    ASSERT_TRUE(parseScript(slurp(kSource / "tests/sound/battle.script"), o.script, error)) << error.message;
    // A shot that ends younger than the age limit struck a ship.
    Seen seen;
    std::map<int, std::pair<int16_t, int16_t>> shots;  // flat slot: active, age
    int16_t ships = -1;
    std::map<int, int16_t> destroyed;
    o.onScreen = [&](const std::string& name, const Game& g, const Layer&, const Palette&) {
        if (name.rfind("frame", 0) != 0) return;
        for (int i = 1; i <= g.shipCount; ++i) {
            for (int m = 1; m <= 4; ++m)
                for (int b = 1; b <= 2; ++b) {
                    const Shot& s = g.shots(i, m, b);
                    auto& was = shots[(i * 10 + m) * 10 + b];
                    // Ended in flight, or launched and ended in one frame (age 1, inactive, new).
                    const bool ended = (was.first == 1 && s.active == 0 && s.age <= 70) ||
                                       (s.active == 0 && s.age == 1 && (was.first != 0 || was.second != 1));
                    if (!seen.firstHit && ended) seen.firstHit = g.frame;
                    was = {s.active, s.age};
                }
            if (!seen.firstExplosion && destroyed[i] == 0 && g.ships(i).destroyed == 1)
                seen.firstExplosion = g.frame;
            destroyed[i] = g.ships(i).destroyed;
        }
        if (!seen.firstBuild && ships >= 0 && g.shipCount > ships) seen.firstBuild = g.frame;
        ships = g.shipCount;
    };
    const ReplayResult r = runReplay(o);
    ASSERT_EQ(r.status, 0);

    // The record holds what the game showed, each in its frame: the hit's own
    // call (sound 3 on voice 1, centred, full), a shot, the build, the explosion.
    const std::vector<RecordLine> lines = parseRecord(r.soundRecord);
    ASSERT_GT(seen.firstHit, 0);
    ASSERT_GT(seen.firstBuild, 0);
    ASSERT_GT(seen.firstExplosion, 0);
    const auto first = [&](const std::string& name) {
        for (const RecordLine& l : lines)
            if (l.name == name) return l;
        return RecordLine{};
    };
    const RecordLine hit = first("gun.wav");
    EXPECT_EQ(hit.frame, seen.firstHit);
    EXPECT_EQ(hit.sound, 3);
    EXPECT_EQ(hit.voice, 1);
    EXPECT_EQ(hit.pan, 0);
    EXPECT_EQ(hit.gain, 100);
    EXPECT_EQ(first("build.wav").frame, seen.firstBuild);
    EXPECT_EQ(first("explode.wav").frame, seen.firstExplosion);
    EXPECT_GT(first("shot_laser_own.wav").frame, 0);
    for (const char* ui : {"select.wav", "order_move.wav", "order_attack.wav", "order_stop.wav"})
        EXPECT_GT(first(ui).frame, 0) << ui;

    const fs::path expected = kSource / "tests/sound/expected/battle.sounds";
    if (std::getenv("VX_UPDATE_EXPECTED")) {
        std::ofstream(expected, std::ios::binary | std::ios::trunc) << r.soundRecord;
        GTEST_SKIP() << "written " << expected;
    }
    const std::vector<RecordLine> pinned = parseRecord(slurp(expected));
    ASSERT_FALSE(pinned.empty()) << expected << " is missing";
    EXPECT_EQ(r.soundRecord, slurp(expected)) << "the sounds differ from " << expected;
}

// The game with its sound played through the mixer on SDL's audio, as the
// window host plays it.
enum class Sound { Off, On, Muted, NoDevice };

class MixedHost : public HeadlessHost {
public:
    Game* game = nullptr;
    SoundMixer* mixer = nullptr;
    std::vector<std::string> states;
    std::vector<Layer> screens;
    int64_t frames = 0;

    void loadSound(int sound, const std::string& name) override {
        HeadlessHost::loadSound(sound, name);
        if (mixer) mixer->load(sound, name);
    }
    void playSound(int sound, int voice, int pan, int gain) override {
        HeadlessHost::playSound(sound, voice, pan, gain);
        if (mixer) mixer->play(sound, voice, pan, gain);
    }
    void stopVoice(int voice) override {
        HeadlessHost::stopVoice(voice);
        if (mixer) mixer->stop(voice);
    }
    void frameCompleted() override {
        HeadlessHost::frameCompleted();
        states.push_back(stateJson(*game).dump());
        screens.push_back(game->screen.visible);
        // The player: a box over the screen selects ships, MOVE, the box sent;
        // the sound keys reach the game as keystrokes, as from the window.
        switch (game->frame) {
            case 5: setPointer(2, 2), setLeft(true); break;
            case 6: setPointer(317, 197); break;
            case 7: setLeft(false); break;
            case 10: setPointer(290, 110), setLeft(true); break;
            case 11: setLeft(false), queueKey("m"); break;
            case 13: movePointer(30, 0); break;
            case 15: setLeft(true), queueKey("-"); break;
            case 16: setLeft(false), queueKey("="); break;
            default: break;
        }
        if (game->frame >= 300) throw RunEnd{};
    }
    struct RunEnd {};
};

struct Played {
    std::vector<std::string> states;
    std::vector<Layer> screens;
    std::vector<SoundStart> sounds;
    bool opened = false, loaded = false;
    std::string err;
};

Played play(Sound mode) {
    TempDataDir dir;
    fs::copy(kSource / "data", dir.path(), fs::copy_options::recursive);
    for (const char* name : {"report2.wav", "report1.wav", "gun.wav", "expl3.wav"}) dir.write(name, squareWav(800, 6000));
    for (const char* name : kEventSoundNames) dir.write(name, squareWav(1200, 4000));
    ::setenv("SDL_AUDIODRIVER", mode == Sound::NoDevice ? "no-such-driver" : "dummy", 1);
    SoundMixer mixer({mode == Sound::Muted, 70});
    Game g;
    MixedHost host;
    host.game = &g;
    g.host = &host;
    BattleSounds sounds(g);
    ::testing::internal::CaptureStderr();
    if (mode != Sound::Off) {
        host.setFrameWatcher(&sounds);
        host.mixer = &mixer;
        mixer.open(kSoundVoices);
    }
    host.queueText("abc");
    try {
        runProgram(g);
        ADD_FAILURE() << "the run ended before frame 300";
    } catch (const MixedHost::RunEnd&) {
    }
    Played p{std::move(host.states), std::move(host.screens), host.soundsStarted, mixer.opened(),
             mixer.loaded(3) && mixer.loaded(eventSlot(EventSound::Explode)), ::testing::internal::GetCapturedStderr()};
    mixer.close();
    return p;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SoundIdentity, GameStateAndLayer0AreTheSameWithSoundOnMutedOrWithoutADevice) {
    const Played off = play(Sound::Off);
    ASSERT_EQ(off.states.size(), 300u);
    for (const Sound mode : {Sound::On, Sound::Muted, Sound::NoDevice}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Played p = play(mode);
        ASSERT_EQ(p.states.size(), off.states.size());
        for (size_t i = 0; i < off.states.size(); ++i) {
            ASSERT_EQ(p.states[i], off.states[i]) << "state after frame " << i + 1;
            ASSERT_TRUE(p.screens[i] == off.screens[i]) << "layer 0 after frame " << i + 1;
        }
        // Sound was really there: the device opened and the files loaded (or,
        // without a device, one line on stderr), and the battle started sounds.
        EXPECT_EQ(p.opened, mode != Sound::NoDevice);
        EXPECT_EQ(p.loaded, mode != Sound::NoDevice);
        EXPECT_EQ(count(p.err, "no sound"), mode == Sound::NoDevice ? 1u : 0u) << p.err;
        size_t events = 0;
        for (const SoundStart& s : p.sounds) events += s.voice >= 8;
        EXPECT_GT(events, 20u);
        EXPECT_GT(p.sounds.size(), events);  // and the hit's own call
    }
    // The selection and the order reached the game.
    EXPECT_NE(off.states.back().find("\"moveMode\":0"), std::string::npos);
}

}  // namespace
}  // namespace vx::test
