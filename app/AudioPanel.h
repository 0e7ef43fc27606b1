#pragma once

// The sliding audio panel (Panel8) holding the sample-rate, bitrate and
// channel sliders, and its toggle label Label30 (">" folded, "<" open), with
// the unfold (Timer3) and fold (Timer4) animations advanced by tick() every
// 36 ms. The size display Label8 moves with the panel, so its top is kept here.
//
// Folded at start: left -346, Label30 ">" at left 346, Label8 at top 198.

#include <string>

namespace velmora {

class AudioPanel {
 public:
  static constexpr int kTickMs = 36;
  static constexpr int kFoldedLeft = -346;

  // Label30Click: unfold when the label shows ">", fold otherwise.
  void click();
  void startUnfolding();  // Timer3
  void startFolding();    // Timer4
  // Folds at once (audio copied or absent). Both animations stop too, so a
  // running unfold cannot bring the disabled panel back.
  void foldNow();
  // One timer period; each animation stops the other when it ticks.
  void tick();

  bool unfolding() const { return unfolding_; }
  bool foldingAnimation() const { return folding_; }
  bool animating() const { return unfolding_ || folding_; }
  bool open() const { return open_; }

  int left() const { return left_; }
  std::string label30Text() const { return std::string(1, open_ ? '<' : '>'); }
  int label30Left() const { return open_ ? 0 : 346; }
  int label8Top() const { return label8Top_; }

 private:
  void unfoldTick();
  void foldTick();
  void settleFolded();

  int left_ = kFoldedLeft;
  bool open_ = false;
  int label8Top_ = 198;
  bool unfolding_ = false;
  bool folding_ = false;
};

}  // namespace velmora
