/*
 * Builds the whole panel from a constant table and a few fixed sentences, choosing between French
 * and English once per call. The table's order is the order of the entries, so the rows with a
 * picture have to stay ahead of those without. The texts are copied into the panel's own strings,
 * and no state is kept between calls.
 */
#include "dialogs/Acknowledgements.h"

namespace velmora {
namespace {

struct Project {
  const char* name;
  const char* picture;
  const char* address;
  const char* whatEn;
  const char* whatFr;
};

// Accented letters are written as UTF-8 bytes. The FFmpeg text is split after \xA9 because a hex
// escape takes in every hex digit that follows, and the c of "codent" is one.
const Project kProjects[] = {
    {"MPlayer and MEncoder", "Thanks_MPlayer", "https://www.mplayerhq.hu",
     "MEncoder encodes every video, MPlayer identifies and plays them.",
     "MEncoder encode chaque vid\xC3\xA9o, MPlayer les identifie et les lit."},
    {"FFmpeg", "Thanks_FFmpeg", "https://ffmpeg.org",
     "Its libraries decode the sources and make the MPEG-4 video.",
     "Ses biblioth\xC3\xA8ques d\xC3\xA9"
     "codent les sources et produisent la vid\xC3\xA9o MPEG-4."},
    {"LAME", "Thanks_LAME", "https://lame.sourceforge.io", "It makes the MP3 sound.",
     "Il produit le son MP3."},
    {"Xvid", "Thanks_Xvid", "https://www.xvid.com",
     "The XviD encoder, for the players that ask for it.",
     "L'encodeur XviD, pour les lecteurs qui le demandent."},
    {"Qt", "Thanks_Qt", "https://www.qt.io", "The windows and the whole application frame.",
     "Les fen\xC3\xAAtres et tout le cadre de l'application."},
    {"SQLite", "", "https://www.sqlite.org", "It keeps the settings.",
     "Elle garde les r\xC3\xA9glages."},
    {"libdvdread", "", "https://www.videolan.org/developers/libdvdnav.html",
     "It reads the DVD title sets.", "Elle lit les titres des DVD."},
};

}  // namespace

AcknowledgementsPanel acknowledgements(std::string_view langue) {
  // An exact match: "FR" or "fr-CA" gets English.
  const bool french = langue == "fr";
  AcknowledgementsPanel panel;
  panel.heading = french ? "Remerciements" : "Thanks";
  panel.introduction =
      french ? "Velmora n'existerait pas sans ces logiciels libres et ceux qui les font vivre :"
             : "Velmora would not exist without these free software projects and the people "
               "who keep them alive:";
  // The values follow the field order of Acknowledgement, not of Project. All four are strings, so
  // the compiler would not notice a swap.
  for (const Project& p : kProjects)
    panel.entries.push_back({p.name, french ? p.whatFr : p.whatEn, p.picture, p.address});
  panel.closing = french ? "Merci \xC3\xA0 tous !" : "Thank you all!";
  return panel;
}

}  // namespace velmora
