// The start-up peer: a program that loads the shared libraries the game's
// programs load (SDL2, SDL2_image, the C++ library) and does nothing else. Its
// start-up time is the part of the game's that the libraries take.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

int main() {
    SDL_version v;
    SDL_GetVersion(&v);
    const std::string image = std::to_string(IMG_Linked_Version()->major);
    return v.major == 0 && image.empty();
}
