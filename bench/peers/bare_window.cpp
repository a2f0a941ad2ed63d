// The idle CPU peer: a bare SDL program showing a 320x200 picture the way the
// window host does (scaled into a 960x720 window surface, on X11 the server's
// own), a new picture at every timer tick (18.2 a second), sleeping in between.
// What the game uses at idle beyond this is the game's own.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
    if (!window) return 1;
    std::vector<uint8_t> picture(320 * 200);
    const double tickMs = 65536.0 / 1193181.0 * 1000.0;
    const Uint64 start = SDL_GetTicks64();
    for (int frame = 0;; ++frame) {
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i + frame);
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (s && s->format->BytesPerPixel == 4 && SDL_LockSurface(s) == 0) {
            // Each picture row built once, through a column table, and copied to
            // the window rows that repeat it.
            std::vector<int> column(static_cast<size_t>(s->w));
            for (int x = 0; x < s->w; ++x) column[static_cast<size_t>(x)] = x * 320 / s->w;
            Uint32* last = nullptr;
            int lastRow = -1;
            for (int y = 0; y < s->h; ++y) {
                auto* line = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
                const int r = y * 200 / s->h;
                if (r == lastRow) {
                    std::memcpy(line, last, static_cast<size_t>(s->w) * 4);
                } else {
                    const uint8_t* row = &picture[static_cast<size_t>(r) * 320];
                    for (int x = 0; x < s->w; ++x) line[x] = row[column[static_cast<size_t>(x)]] * 0x010101u;
                }
                last = line;
                lastRow = r;
            }
            SDL_UnlockSurface(s);
            SDL_UpdateWindowSurface(window);
        }
        const Uint64 next = start + static_cast<Uint64>((frame + 1) * tickMs);
        for (Uint64 now = SDL_GetTicks64(); now < next; now = SDL_GetTicks64()) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(next - now)) &&
                (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))) {
                SDL_Quit();
                return 0;
            }
        }
    }
}
