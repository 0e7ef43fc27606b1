#pragma once

// The acknowledgements panel of the help window: thanks to the projects
// Velmora stands on, each opening its project's page when clicked. Five of
// them show a picture (an embedded data item the window loads), the other
// two are text links.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Acknowledgement {
  std::string project;  // "MPlayer and MEncoder"
  std::string what;     // what Velmora owes it, one short sentence
  std::string picture;  // embedded item of its picture; "" for a text link
  std::string address;  // the project's page
};

struct AcknowledgementsPanel {
  std::string heading;
  std::string introduction;
  std::vector<Acknowledgement> entries;  // the pictures first, then the links
  std::string closing;
};

// The panel in French for fr, in English for every other language.
AcknowledgementsPanel acknowledgements(std::string_view langue);

}  // namespace velmora
