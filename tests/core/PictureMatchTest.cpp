#include "core/PictureMatch.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

GreyPicture picture(int width, int height, std::vector<uint8_t> pixels) {
  return GreyPicture{width, height, std::move(pixels)};
}

// A bar of light 8 pixels wide at `x` on a dark 320x240 picture.
GreyPicture bar(int x) {
  GreyPicture p = picture(320, 240, std::vector<uint8_t>(320 * 240, 16));
  for (int y = 0; y < 240; ++y)
    for (int i = x; i < x + 8 && i < 320; ++i) p.pixels[static_cast<size_t>(y) * 320 + i] = 235;
  return p;
}

TEST(PictureMatchTest, BringsTheSourcesPictureThroughTheTasksGeometry) {
  const GreyPicture wide = picture(3, 2, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(turned(wide, 1).pixels, (std::vector<uint8_t>{4, 1, 5, 2, 6, 3}));  // clockwise
  EXPECT_EQ(turned(wide, 2).pixels, (std::vector<uint8_t>{3, 6, 2, 5, 1, 4}));
  EXPECT_EQ(turned(wide, 2).width, 2);

  PictureGeometry g;
  g.scaleWidth = 320;
  g.scaleHeight = 240;
  g.crop = std::pair<int, int>(200, 100);
  g.rotate = 1;
  g.expand = std::pair<int, int>(220, 176);
  const GreyPicture made = afterScale(bar(160), g);
  EXPECT_EQ(made.width, 220);
  EXPECT_EQ(made.height, 200);  // turned to 100x200, padded in width only
  EXPECT_EQ(made.at(60, 100), 235) << "the bar, turned, across the middle";
  EXPECT_EQ(made.at(5, 100), 16) << "black padding";
}

TEST(PictureMatchTest, SimilarityIgnoresBrightnessAndContrastButNotAMove) {
  const GreyPicture here = thumbnail(bar(100));
  GreyPicture brighter = bar(100);
  for (uint8_t& v : brighter.pixels) v = static_cast<uint8_t>(v / 2 + 60);
  EXPECT_NEAR(*similarity(here, thumbnail(brighter)), 1.0, 0.01);
  EXPECT_LT(*similarity(here, thumbnail(bar(180))), 0.2) << "three seconds later";
  EXPECT_GT(*similarity(here, thumbnail(bar(102))), 0.8) << "the next frame";
  EXPECT_FALSE(similarity(here, thumbnail(picture(320, 240, std::vector<uint8_t>(76800, 16)))))
      << "a black picture cannot be compared";
}

// `p` with a line of bright letters burnt in near its bottom, as MEncoder
// draws a subtitle (rows 219 to 228 of a 320x240 picture).
GreyPicture subtitled(GreyPicture p) {
  for (int y = 219; y <= 228; ++y)
    for (int x = 100; x < 220; x += 3) p.pixels[static_cast<size_t>(y) * 320 + x] = 235;
  return p;
}

TEST(PictureMatchTest, LeavesOutTheSubtitlesTheTaskBurnsInAndStillTellsTheMomentApart) {
  PictureGeometry burns;
  burns.subtitles = true;
  const auto compared = [&](const GreyPicture& p) { return thumbnail(comparedPart(p, burns)); };
  const GreyPicture black = picture(320, 240, std::vector<uint8_t>(76800, 16));
  // A black source and its output with a subtitle: both plain once the
  // subtitle's band is left out; whole, the output shows something.
  EXPECT_TRUE(similarity(thumbnail(subtitled(black)), thumbnail(subtitled(black))));
  EXPECT_FALSE(similarity(compared(subtitled(black)), compared(subtitled(black))));
  // The right moment matches, the wrong one still does not.
  EXPECT_GT(*similarity(compared(bar(100)), compared(subtitled(bar(100)))), 0.99);
  EXPECT_LT(*similarity(compared(bar(180)), compared(subtitled(bar(100)))), 0.2);
  EXPECT_EQ(comparedPart(bar(100), PictureGeometry{}).height, 240) << "nothing burnt in";
  EXPECT_EQ(comparedPart(bar(100), burns).height, 144);
}

TEST(PictureMatchTest, JudgesTheFirstPictureAgainstTheSourcesAtTheAskedStart) {
  // Pictures from the keyframe at 0 s to one frame past the asked 6 s.
  const auto around = [](std::vector<std::pair<double, std::optional<double>>> scores) {
    FirstPictureFacts f;
    f.askedStart = 6;
    for (const auto& [at, similar] : scores) f.scores.push_back({at, similar});
    return f;
  };
  FirstPictureFacts plainOutput = around({{0, 0.1}, {6, {}}});
  plainOutput.outputPlain = true;
  FirstPictureFacts grey = around({{0, 0.1}, {6, 0.2}});
  grey.outputPlain = true;
  struct Case {
    const char* what;
    FirstPictureFacts facts;
    bool copied;
    const char* problem;  // nullptr: right
  };
  const Case cases[] = {
      {"at the asked start", around({{0, 0.0}, {5.96, 0.88}, {6, 0.99}, {6.04, 0.87}}), false,
       nullptr},
      {"one frame late", around({{0, 0.0}, {5.96, 0.6}, {6, 0.88}, {6.04, 0.99}}), false, nullptr},
      {"from the keyframe before", around({{0, 0.99}, {0.04, 0.87}, {6, 0.02}, {6.04, 0.01}}),
       false, "the first picture is the source's at 0.00 s, the cut asked for 6.00 s"},
      {"a copy from the keyframe before", around({{0, 0.99}, {6, 0.02}}), true, nullptr},
      {"two frames early", around({{5.92, 0.99}, {5.96, 0.87}, {6, 0.6}, {6.04, 0.3}}), false,
       "the source's at 5.92 s"},
      {"nothing like it", around({{0, 0.1}, {6, 0.3}, {6.04, 0.2}}), false,
       "the first picture is not the source's at 6.00 s (similarity 0.30"},
      {"both plain (a fade from black)", plainOutput, false, nullptr},
      {"a grey first picture", grey, false, "the first picture is plain"},
      {"no source picture", around({}), false, "the source has no picture at 6.00 s"},
  };
  for (const auto& c : cases) {
    const auto problem = judgeFirstPicture(c.facts, c.copied);
    if (!c.problem) {
      EXPECT_FALSE(problem) << c.what << ": " << *problem;
      continue;
    }
    ASSERT_TRUE(problem) << c.what;
    EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
  }
}

}  // namespace
}  // namespace velmora
