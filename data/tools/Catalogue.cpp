/*
 * Finds the drawing for a resource name and runs it on the caller's image. Small factory functions
 * fix what sets one picture apart, such as its device or tint, and return a closure; a table built
 * once maps names to these closures. drawPicture opens the painter, sends icons past the table,
 * and otherwise passes the painter, recipe and sources to the closure as a Job. The closure's true
 * or false becomes the Outcome. matteFor works from the recipe alone.
 */
#include "Catalogue.h"

#include <QPainter>
#include <functional>
#include <map>

#include "Drawings.h"

namespace pictures {
namespace {

// Holds references only and lives for a single call, so a drawing must not keep it or anything it
// refers to.
struct Job {
  QPainter& p;
  const PictureRecipe& recipe;
  const Sources& sources;
  QSize size() const { return recipe.size; }
  bool lit() const { return recipe.highlighted(); }
};

using Draw = std::function<bool(const Job&)>;

// The arguments are captured by value, since the closure stays in the table long after this
// function has returned. The drawing reports no failure, hence the fixed true.
Draw deviceButton(Device device, int quarterTurns) {
  return [=](const Job& j) {
    drawDeviceButton(j.p, j.size(), device, quarterTurns, j.lit());
    return true;
  };
}

Draw model(Device device) {
  return [=](const Job& j) {
    drawModelButton(j.p, j.size(), device, j.lit());
    return true;
  };
}

Draw deviceBackground(Device device) {
  return [=](const Job& j) {
    // A recipe without a screen rectangle fails here before the pointer-like value is read. The
    // drawing also fails when the rectangle's proportions differ from the device's own screen (320
    // by 240 shown 400 wide must be 300 high, within half a pixel) or when the body does not fit
    // the picture.
    return j.recipe.screen && drawDeviceBackground(j.p, j.size(), device, *j.recipe.screen);
  };
}

Draw glass(Tint tint) {
  return [=](const Job& j) {
    drawGlass(j.p, j.size(), tint);
    return true;
  };
}

Draw verdict(Verdict v) {
  return [=](const Job& j) {
    drawVerdict(j.p, j.size(), v, j.lit());
    return true;
  };
}

// Only the pointer to the name is captured, so the text must live as long as the table; string
// literals do.
Draw thanks(Emblem emblem, const char* name) {
  return [=](const Job& j) {
    drawThanks(j.p, j.size(), emblem, name, j.sources.logoFont);
    return true;
  };
}

Draw control(Control c) {
  return [=](const Job& j) {
    drawControlButton(j.p, j.size(), c, j.lit());
    return true;
  };
}

Draw bullet(int number) {
  return [=](const Job& j) {
    drawBullet(j.p, j.size(), number);
    return true;
  };
}

// Drawings that need nothing but the painter and the size.
Draw plain(void (*draw)(QPainter&, QSize)) {
  return [=](const Job& j) {
    draw(j.p, j.size());
    return true;
  };
}

// For drawings that also have a rollover state. Inside the closure, j.lit() is the Job's own
// method, not this function.
Draw lit(void (*draw)(QPainter&, QSize, bool)) {
  return [=](const Job& j) {
    draw(j.p, j.size(), j.lit());
    return true;
  };
}

const std::map<QString, Draw>& drawings() {
  // Built on the first call and shared afterwards. The keys must equal baseName() exactly,
  // including case, and a key listed twice would keep only one of its drawings. The rollover state
  // is no part of the entry: closures read it from the recipe.
  static const std::map<QString, Draw> table = {
      {"Fond", plain(drawWindowBackground)},
      {"Form1_glassy", glass(Tint::Blue)},
      {"Form6_glassy", glass(Tint::Blue)},
      {"Form7_glassy1", glass(Tint::Blue)},
      {"Form7_glassy2", glass(Tint::Teal)},
      {"Form7_glassy3", glass(Tint::Slate)},
      {"Fond_AV300", deviceBackground(Device::Av300)},
      {"Fond_AV400", deviceBackground(Device::Av400)},
      {"Fond_AV500", deviceBackground(Device::Av500)},
      {"Fond_AV700", deviceBackground(Device::Av700)},
      {"Fond_404", deviceBackground(Device::A404)},
      {"Fond_504_604", deviceBackground(Device::A504)},
      {"Fond_Gmini400", deviceBackground(Device::Gmini400)},
      {"Fond_PC", deviceBackground(Device::Monitor)},
      {"Fond_HomeCinema", deviceBackground(Device::Television)},
      {"Fond_iRiver", deviceBackground(Device::MediaPlayer)},
      {"Fond_PDA_VGA", deviceBackground(Device::VgaPda)},
      {"Fond_PocketPC", deviceBackground(Device::PocketPc)},
      {"Fond_Smartphone", deviceBackground(Device::Smartphone)},
      {"Fond_Tungsten", deviceBackground(Device::Palm)},
      {"EcranPDA", deviceBackground(Device::Handheld)},
      {"PDA_normal", deviceButton(Device::PocketPc, 1)},
      {"VGA", deviceButton(Device::VgaPda, 1)},
      {"Smartphone", deviceButton(Device::Smartphone, 1)},
      {"H340", deviceButton(Device::MusicPlayer, 0)},
      {"Archos", deviceButton(Device::Av400, 0)},
      {"Palm", deviceButton(Device::Palm, 1)},
      {"Screen", deviceButton(Device::Monitor, 0)},
      {"HighDefinitionTV", deviceButton(Device::Television, 0)},
      {"PMP", deviceButton(Device::MediaPlayer, 0)},
      {"HomeCinema", lit(drawHomeCinemaButton)},
      {"PDA_gauche",
       [](const Job& j) {
         // The orientation buttons need an extra flag that neither plain() nor lit() passes on, so
         // they are written out; true is the device turned left.
         drawOrientationButton(j.p, j.size(), true, j.lit());
         return true;
       }},
      {"PDA_droite",
       [](const Job& j) {
         drawOrientationButton(j.p, j.size(), false, j.lit());
         return true;
       }},
      {"AV300", model(Device::Av300)},
      {"AV400", model(Device::Av400)},
      {"AV500", model(Device::Av500)},
      {"AV700", model(Device::Av700)},
      {"A404", model(Device::A404)},
      {"A504", model(Device::A504)},
      {"A604", model(Device::A604)},
      {"Gmini400", model(Device::Gmini400)},
      {"ArchosTV", lit(drawTelevisionWithPlayerButton)},
      {"Projo", lit(drawProjectorButton)},
      {"Tray", lit(drawTrayButton)},
      {"Preview_back", control(Control::Back)},
      {"Preview_forward", control(Control::Forward)},
      {"Preview_step", control(Control::Step)},
      {"Preview_pause", control(Control::Pause)},
      {"Preview_play", control(Control::Play)},
      {"Preview_narrow", control(Control::Narrow)},
      {"Preview_widen", control(Control::Widen)},
      {"Preview_lower", control(Control::Lower)},
      {"Preview_raise", control(Control::Raise)},
      {"Verdict_accepted", verdict(Verdict::Accepted)},
      {"Verdict_rejected", verdict(Verdict::Rejected)},
      {"Verdict_doubtful", verdict(Verdict::Doubtful)},
      {"gohome_gif", plain(drawHome)},
      {"vlm_gif",
       [](const Job& j) {
         // Reads both source files, the icon and the typeface, which plain() could not hand over.
         drawLogo(j.p, j.size(), j.sources.iconSvg, j.sources.logoFont);
         return true;
       }},
      {"puce1_gif", bullet(1)},
      {"puce2_gif", bullet(2)},
      {"puce3_gif", bullet(3)},
      {"puce4_gif", bullet(4)},
      {"puce5_gif", bullet(5)},
      {"smiley_gif", plain(drawSmiley)},
      {"astuce_gif", plain(drawTip)},
      {"attention_gif", plain(drawWarning)},
      {"deinterlace_gif", plain(drawDeinterlace)},
      {"Thanks_MPlayer", thanks(Emblem::Player, "MPlayer")},
      {"Thanks_FFmpeg", thanks(Emblem::Film, "FFmpeg")},
      {"Thanks_LAME", thanks(Emblem::Sound, "LAME")},
      {"Thanks_Xvid", thanks(Emblem::Frames, "Xvid")},
      {"Thanks_Qt", thanks(Emblem::Window, "Qt")},
  };
  return table;
}

}  // namespace

Outcome drawPicture(QImage& image, const PictureRecipe& recipe, const Sources& sources) {
  // The painter must close before the image is used elsewhere; being local, it does so on every
  // return.
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The icon comes in several sizes, one resource each: velmora_16 ...,
  // and velmora_png, the size the desktop integration installs.
  if (recipe.name.startsWith("velmora_"))
    return drawIcon(p, recipe.size, sources.iconSvg) ? Outcome::Drawn : Outcome::Failed;
  // Icon names have returned by now. They are not in the table, so looking them up first would
  // report them as unknown.
  const auto found = drawings().find(recipe.baseName());
  if (found == drawings().end()) return Outcome::UnknownName;
  // After Failed the image may hold part of a picture: a device background, for instance, checks
  // that its body fits only once everything is painted.
  return found->second(Job{p, recipe, sources}) ? Outcome::Drawn : Outcome::Failed;
}

// Compares the full name, not baseName() as the table lookup does; every other picture is blended
// into white.
QColor matteFor(const PictureRecipe& recipe) {
  // The help page shows tips on light blue and warnings on light pink.
  if (recipe.name == "astuce_gif") return QColor(0xaa, 0xcc, 0xff);
  if (recipe.name == "attention_gif") return QColor(0xff, 0xbb, 0xdd);
  return Qt::white;
}

}  // namespace pictures
