// The battle's event sounds: what each one marks and the file it is loaded
// from. A data set may hold any of them (a missing one stays silent); they take
// the sound slots after the game's own four, in this order.
#pragma once

#include <array>

namespace vx {

enum class EventSound {
    LaserOwn,      // a fast mount of the player's side fires
    LaserEnemy,    // a fast mount of the enemy fires
    CannonOwn,     // a slow, heavy mount of the player's side fires
    CannonEnemy,   // a slow, heavy mount of the enemy fires
    Hit,           // a shot takes life from a ship that lives on
    Explode,       // a ship is destroyed
    Build,         // a factory of the player's side completes a ship
    Select,        // the player's selection changes to ships
    OrderMove,     // the player sends ships to the move box
    OrderStop,     // the player stops the selected ships
    OrderAttack,   // the player sets the selected ships on an enemy
    Victory,       // the enemy has no ship left
    Defeat,        // the player has no ship left
};

inline constexpr std::array<const char*, 13> kEventSoundNames{
    "shot_laser_own.wav", "shot_laser_enemy.wav", "shot_cannon_own.wav", "shot_cannon_enemy.wav",
    "hit.wav",            "explode.wav",          "build.wav",           "select.wav",
    "order_move.wav",     "order_stop.wav",       "order_attack.wav",    "victory.wav",
    "defeat.wav",
};

// The game's own sounds take slots 1 to 4; the event sounds follow.
inline constexpr int kFirstEventSlot = 5;
constexpr int eventSlot(EventSound s) { return kFirstEventSlot + static_cast<int>(s); }

}  // namespace vx
