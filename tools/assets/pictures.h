// The pictures of the data set: class icons, command buttons and the title.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "model.h"

namespace vx {
struct Game;
}

namespace vxa {

// A 66x36 build-panel icon: the model seen from above and ahead, its name below.
Image makeIcon(const vx::Game& g, const Model& m, const std::vector<vx::Sprite>& textures, const std::string& label);
// A 41x21 raised button with a centred label.
Image makeButton(const std::string& label);
// The 320x200 title picture: sky, planet, ships and the name in large letters.
Image makeTitle(const vx::Game& g, const std::vector<Model>& models, const std::vector<vx::Sprite>& textures);
// The title at half resolution, each pixel doubled.
Image lowResolution(const Image& title);

}  // namespace vxa
