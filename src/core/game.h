// The game records: every table and every global of the game in one value.
// Tables are declared from index 0 and used from 1; entry 0 stays empty.
// Small per-record arrays (route steps, face vertices) are 1-based the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/table.h"
#include "core/ship_models.h"
#include "core/view_caches.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/screen.h"

namespace vx {

class Host;

struct ModelListEntry {
    std::string modelFile;  // 12 characters, blank-padded
    std::string classFile;  // 12 characters, blank-padded
};

struct ModelFace {
    std::array<int16_t, 4> vertexX{}, vertexY{}, vertexZ{};  // vertices 1..3
    int16_t texture = 0;    // 13 is drawn as 1
    int16_t faceExtra = 0;  // read, used by no rule
    std::array<int16_t, 4> texU{}, texV{};  // vertices 1..3
};

struct ModelExtent {
    int16_t extentX = 0, extentY = 0, extentZ = 0;
};

struct ShipClass {
    std::string name;  // 20 characters, blank-padded
    int16_t size = 0;
    int16_t buildTime = 0;
    int16_t pitchRate = 0;
    int16_t headingRate = 0;
    int16_t mountCount = 0;
    int16_t buildHidden = 0;
    int16_t topSpeed = 0;
    int16_t acceleration = 0;
    int16_t isFactory = 0;
    int16_t maxBuildSize = 0;
    // The class file's values that nothing reads, in file order: items 3, 4, 6,
    // 11, 12, 15, 16 and 19..35.
    std::array<int16_t, 24> stored{};
};

struct WeaponMount {
    int16_t barrelCount = 0;
    int16_t shotSpeed = 0;
    int16_t shotTexture = 0;
    int16_t shotSize = 0;
    int16_t damage = 0;
    // Mount values that nothing reads, in file order: 2, 3, 4, 6, 7, 8, 9, 12, 14.
    std::array<int16_t, 9> stored{};
};

struct TacticStep {
    int16_t dx = 0, dy = 0, dz = 0;
};

struct Star {
    int16_t x = 0, y = 0, z = 0;
    int16_t colour = 0;
};

struct Shot {
    int16_t posX = 0, posY = 0, posZ = 0;
    int16_t pitch = 0, heading = 0;
    int16_t active = 0;
    int16_t age = 0;
};

struct Ship {
    int16_t posX = 0, posY = 0, posZ = 0;
    double pitch = 0.0;
    double heading = 0.0;
    double roll = 0.0;
    int16_t life = 0;
    int16_t speed = 0;
    int16_t classIndex = 0;
    int16_t side = 0;
    int16_t pitchTarget = 0, headingTarget = 0;
    int16_t moveX = 0, moveY = 0, moveZ = 0;
    int16_t headingTurn = 0, pitchTurn = 0;
    int16_t targetShip = 0;
    int16_t routeActive = 0;
    int16_t destroyed = 0;
    int16_t explosionFrame = 0;
    std::array<int16_t, 6> routeX{}, routeY{}, routeZ{};  // steps 1..5
    int16_t routeStep = 0;
    int16_t explosionTicks = 0;
    int16_t buildProgress = 0, buildClass = 0, building = 0;
};

// A shot moved by this frame's shot pass, where it was before the move: the
// view draws it there, right after the pass.
struct ShotToDraw {
    int16_t ship = 0, mount = 0, barrel = 0;
    int16_t x = 0, y = 0, z = 0;
};

struct ScreenPos {
    int32_t x = 0, y = 0;
};

struct DrawOrderEntry {
    int16_t depth = 0;
    int16_t shipIndex = 0;
};

struct FaceListEntry {
    int16_t x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, x3 = 0, y3 = 0, z3 = 0;
    int16_t depth = 0;
    int16_t faceNumber = 0;
};

// routeStep of a route just planned: the next movement pass loads its step 1.
constexpr int16_t kRoutePlanned = 10;

// How the last screenshot went, for the player's notices above the game; not a
// game record. count grows by one at every save tried.
struct ScreenshotReport {
    enum class Result { None, Saved, Refused, Failed };
    Result result = Result::None;
    std::string name;
    int64_t count = 0;
};

constexpr int kMaxShips = 100;
constexpr int kStarCount = 1500;
constexpr int kMaxMounts = 5;
constexpr int kMaxLoadedFiles = 50;
// The shot pass moves the shots of mounts 1..4 and barrels 1..2 of each ship.
constexpr int kShotLoopMounts = 4, kShotLoopBarrels = 2;
constexpr std::size_t kMostShotsToDraw = std::size_t{kMaxShips} * kShotLoopMounts * kShotLoopBarrels;

struct Game {
    // Input and time; the host shows screen.
    Host* host = nullptr;
    Screen screen;

    // Tables sized from the data files.
    Table<ModelListEntry> modelFileNames;  // 0..modelCount
    Table<int16_t> modelFaceCount;         // 0..modelCount
    Table<ModelFace> modelFaces;           // 0..modelCount, 0..30
    Table<ModelExtent> modelExtent;        // 0..max(4, modelCount + 1)
    Table<ShipClass> shipClasses;          // 0..modelCount
    Table<WeaponMount> mounts;             // 0..modelCount, 0..5
    Table<Sprite> iconImages;              // 0..modelCount, 66x36
    Table<Sprite> buttonImages;            // 0..buttonCount, 41x21
    Table<Sprite> textureImages;           // 0..textureCount, 64x64

    // Tables of fixed size (sized at start-up).
    Table<Ship> ships;                // 0..100
    Table<Shot> shots;                // 0..100, 0..10, 0..3
    Table<int16_t> nextBarrel;        // 0..100, 0..10
    Table<int16_t> selectedFlags;     // 0..100
    Table<ScreenPos> screenPos;       // 0..256
    Table<DrawOrderEntry> drawOrder;  // 0..256
    Table<FaceListEntry> faceList;    // 0..50
    Table<Star> stars;                // 0..1500
    CosTable cosTable;                // built by start-up
    Table<TacticStep> tactics;        // 0..10, 0..5
    Table<std::string> loadedFiles;   // 0..50, 20 characters each
    Sprite cursorSprite;              // 8x8
    Palette palette{};                // palette of the last image file loaded
    // Every data file name start-up opened (or tried to), as named: the screenshot
    // never replaces one of these files.
    std::vector<std::string> filesRead;

    // Globals.
    int16_t modelCount = 0;
    int16_t shipCount = 0;
    int16_t starCount = 0;
    int16_t tacticCount = 0;
    int16_t textureCount = 0;
    int16_t buttonCount = 0;
    int16_t loadedCount = 0;
    int32_t ore = 0;
    double enemyOrderOdds = 0.0;
    double enemyOrderOddsStep = 0.0;
    int32_t viewScale = 0;
    int16_t nearDepth = 0;
    int16_t cameraPitch = 0;
    int16_t cameraYaw = 0;
    int32_t viewOffsetX = 0, viewOffsetY = 0, viewOffsetZ = 0;
    int16_t zoomDistance = 0;
    int16_t selectedShip = 0;
    int16_t selectedCount = 0;
    int16_t moveMode = 0, orderPending = 0, clickHandled = 0;
    int16_t dragging = 0, dragStartX = 0, dragEndX = 0, dragStartY = 0, dragEndY = 0;
    int16_t moveBoxX = 0, moveBoxY = 0, moveBoxZ = 0;
    int16_t zoomActive = 0, zoomStarted = 0, edgeTurnStep = 0, followMode = 0;
    int16_t buildPanelClass = 0, buildPanelShown = 0;
    int16_t mouseDX = 0, mouseDY = 0;
    std::string lastKey;

    // Filled by the shot pass and drawn after it in the same frame; not a game record.
    std::vector<ShotToDraw> shotsToDraw;
    // The star sky of the last frame, drawn again while nothing it depends on changed.
    StarSkyCache starSky;
    // The tables of the models drawn by one drawShips call, at most one a ship; the
    // room is made once. Not a game record.
    std::vector<ModelTable> shipModels;

    // Filled by the screenshot key and read by the notices; not a game record.
    ScreenshotReport screenshotReport;

    // The random source's 24-bit state.
    uint32_t randomState = 327680;
    // Main-loop frames completed (for the replay tool and tests).
    int64_t frame = 0;
};

}  // namespace vx
