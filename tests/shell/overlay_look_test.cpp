// The overlay's look from the settings: the text size and the tag colours,
// each pair of which stays two colours for people with a colour-vision
// deficiency (simulated on linear RGB with the full-severity matrices of
// Machado, Oliveira and Fernandes, 2009).
#include <gtest/gtest.h>

#include <cmath>

#include "shell/overlay_look.h"

namespace vx {
namespace {

using Matrix = double[3][3];
constexpr Matrix kProtan = {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                            {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeutan = {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritan = {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                            {0.004733, 0.691367, 0.303900}};
constexpr Matrix kSeen = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

double linear(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Distance of the two colours as seen through m, in linear light, with the
// lightness weighed as the eye does (Rec. 709 luminance of the difference).
double apart(Rgb a, Rgb b, const Matrix& m) {
    const double la[3] = {linear(a.r), linear(a.g), linear(a.b)}, lb[3] = {linear(b.r), linear(b.g), linear(b.b)};
    double d[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = 0;
        for (int j = 0; j < 3; ++j) d[i] += m[i][j] * (la[j] - lb[j]);
    }
    const double luminance = 0.2126 * d[0] + 0.7152 * d[1] + 0.0722 * d[2];
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) + std::abs(luminance);
}

TEST(OverlayLook, EachTagColourSettingGivesAPairToldApartWithAnyColourVision) {
    for (TagColours set : {TagColours::BlueOrange, TagColours::BlueYellow, TagColours::SkyVermilion}) {
        SCOPED_TRACE(tagColoursName(set));
        Settings s;
        s.tagColours = set;
        const TagPair p = overlayLook(s).tags;
        EXPECT_TRUE(p.own == tagPair(set).own && p.enemy == tagPair(set).enemy);
        for (const Matrix* m : {&kSeen, &kProtan, &kDeutan, &kTritan}) EXPECT_GT(apart(p.own, p.enemy, *m), 0.5);
    }
    // The same measure parts a red from a green for normal vision only.
    const Rgb red{220, 60, 40}, green{60, 150, 40};
    EXPECT_GT(apart(red, green, kSeen), 0.5);
    EXPECT_LT(apart(red, green, kProtan), 0.5);
    EXPECT_LT(apart(red, green, kDeutan), 0.5);
    Settings defaults;
    EXPECT_TRUE(overlayLook(defaults).tags.own == kBlueOrange.own && overlayLook(defaults).tags.enemy == kBlueOrange.enemy);
    defaults.textSize = 3;
    EXPECT_EQ(overlayLook(defaults).textSize, 3);
}

}  // namespace
}  // namespace vx
