// The battle heard: after each main-loop frame a read-only look at the game
// finds what happened in it (shots fired, hits, ships destroyed, builds, the
// player's selections and orders, a side wiped out) and starts the event sounds
// on the game's host, placed by the camera and capped by the voice pool. It
// never writes the game: the game computes the same with sound or without.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "sound/event_sounds.h"
#include "sound/voice_pool.h"

namespace vx {

struct Game;

// What the sounds compare from one frame to the next.
struct ShipLook {
    int16_t life = 0, destroyed = 0, side = 0;
    int16_t posX = 0, posY = 0, posZ = 0;
    int16_t moveX = 0, moveY = 0, moveZ = 0;
    int16_t routeActive = 0;
    bool flagged = false;  // selected
};

struct ShotLook {
    int16_t active = 0, age = 0;
};

// The shot slots that fly: mounts 1 to 4, barrels 1 and 2 of ships 0..100.
inline constexpr int kLookShips = 101, kLookMounts = 5, kLookBarrels = 3;

struct BattleLook {
    int16_t shipCount = 0;
    int16_t selectedShip = 0, moveMode = 0;
    std::vector<ShipLook> ships;  // 1..shipCount at [i - 1]
    std::array<ShotLook, kLookShips * kLookMounts * kLookBarrels> shots{};
    int alive[2] = {0, 0};  // ships not destroyed: the player's, the enemy's
};

BattleLook lookAt(const Game& g);

// How loud each sound is at the camera's pivot and how many frames it holds its
// voice (its length, rounded up).
struct EventSoundKind {
    int gain;
    int hold;
    bool placed;  // from a point of the battle; otherwise centred at its gain
};
const EventSoundKind& kindOf(EventSound s);

// One sound found in a frame, before the voice pool.
struct EventFound {
    EventSound sound;
    int16_t ship = 0;  // the ship it comes from, 0 for the interface's sounds
};

// The sounds the change from before to now asks for, in the order found.
std::vector<EventFound> eventsBetween(const Game& g, const BattleLook& before, const BattleLook& now);

class BattleSounds : public FrameWatcher {
public:
    explicit BattleSounds(const Game& game) : game_(game) {}

    // Loads the event sounds and takes the first look.
    void mainLoopEntered() override;
    // Starts the sounds of the frame just completed.
    void frameCompleted() override;

private:
    const Game& game_;
    BattleLook last_;
    VoicePool pool_;
};

}  // namespace vx
