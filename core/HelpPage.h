#pragma once

// The detailed help page: the help source (one chapter per area of the main
// window) turned into Help.htm. The source is HTML text with five tags of its
// own, matched without regard to letter case:
//
//   <TITRE1>title</TITRE1>   a chapter; its heading shows the screenshot j.bmp
//                            (j: the chapter's number, from 1)
//   <PUCE1>Item: text        an item; its index entry is the text before the
//                            first "?", "!" or ":" of the line
//   <IMAGE>name</IMAGE>      the picture name.bmp
//   <ASTUCE>...</ASTUCE>     a tip box
//   <AVERT>...</AVERT>       a warning box
//
// The page starts with an index of every chapter and item, each a link to the
// anchor of its chapter ("j") or item ("j_k"); every chapter heading links
// back to the index (anchor "0"). The page's own pictures are puce1.gif
// (item bullet), astuce.gif (tip), attention.gif (warning) and gohome.gif
// (back to the index); they, the screenshots and the pictures the source
// names must sit beside the page.

#include <string>
#include <vector>

namespace velmora {

// Texts of the page in the interface language.
struct HelpPageTexts {
  std::string title;        // Help_title: the page title
  std::string index;        // Help_Sommaire: heading of the index
  std::string backToIndex;  // Help_retoursommaire: link above each chapter
  std::string tip;          // Help_astuce: heading of a tip box
  std::string warning;      // Help_attention: heading of a warning box
};

// The page's lines: the index, then every source line transformed ("<BR>"
// appended to each). Join them with line ends to get the file.
std::vector<std::string> buildHelpPage(const std::vector<std::string>& sourceLines,
                                       const HelpPageTexts& texts);

}  // namespace velmora
