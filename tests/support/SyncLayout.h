#pragma once

// The marked picture's layout (tests/support/SyncMarks.h), shared by the
// code that draws it and the code that reads it back. Every place is a
// fraction of the picture's width and height, so the layout holds at any
// size and aspect.
//
//   +--------------------------------------+  grey 128
//   |  [ flash box: dark, white on marks ] |  0.05 .. 0.30
//   |                                      |
//   |  [W][ 7 code cells ][K]   row 0      |  0.38 .. 0.53
//   |  [W][ 7 code cells ][K]   row 1      |  0.53 .. 0.68
//   |                                      |
//   |  [ moving test pattern             ] |  0.76 .. 0.95
//   +--------------------------------------+
//
// W is a white guard block, K a black one: they give each row its own black
// and white levels, and tell which way up the picture is. The 14 code cells
// hold the source frame number N as a 13-bit Gray code, most significant bit
// first (row 0, left to right, then row 1), then its parity (N mod 2): two
// consecutive frames differ in one code cell and the parity cell, so a
// picture blending two frames is still read as one of them.

namespace velmora::test::sync::layout {

struct Box {
  double left, top, width, height;
};

inline constexpr Box kFlash{0.05, 0.05, 0.90, 0.25};
inline constexpr Box kCode{0.05, 0.38, 0.90, 0.30};
inline constexpr Box kMotion{0.05, 0.76, 0.90, 0.19};
inline constexpr int kColumns = 9;  // W, 7 code cells, K
inline constexpr int kRows = 2;
inline constexpr int kGrayBits = 13;
inline constexpr int kCodeCells = kGrayBits + 1;  // + parity
inline constexpr int kMaxFrames = 1 << kGrayBits;

// The background and the flash box between marks (RGB, for ffmpeg); the
// blocks and the flash are black and white.
inline constexpr const char* kGreyColour = "0x808080";
inline constexpr const char* kDarkColour = "0x3c3c3c";

// Block (`column`, `row`) of the code band.
constexpr Box cell(int column, int row) {
  return {kCode.left + kCode.width * column / kColumns, kCode.top + kCode.height * row / kRows,
          kCode.width / kColumns, kCode.height / kRows};
}

// The block of code cell `i` (0..12: Gray bits 12 down to 0; 13: parity).
constexpr Box codeCell(int i) { return cell(1 + i % 7, i / 7); }

}  // namespace velmora::test::sync::layout
