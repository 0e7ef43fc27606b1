/*
 * Answers questions about a target device from one constant table. Most functions pass the given
 * name through normalizeDevice, take the row from deviceProfile and read or combine its fields, so
 * a former or unknown name still gets an answer. isArchosDevice, locksBFramesOff,
 * choiceResetsScreenAndOrientation and proposesSixteenMultiples instead compare the name exactly
 * as given. Nothing here changes after start-up, so the functions can be called in any order.
 */
#include "core/DeviceProfiles.h"

#include <algorithm>

#include "core/LangTexts.h"
#include "core/Text.h"

namespace velmora {
namespace {

// playerLinkText makes the French text by replacing "Download" and ", the recommended player for
// your " in these strings. Wording changed here must be changed there too, or that part stays
// English.
constexpr std::string_view kTcpmpPda = "Download \"TCPMP\", the recommended player for your PDA";
constexpr std::string_view kTcpmpE800 = "Download \"TCPMP\", the recommended player for your E800";
constexpr std::string_view kTcpmpPhone =
    "Download \"TCPMP\", the recommended player for your Smartphone";
constexpr std::string_view kTcpmpPalm = "Download \"TCPMP\", the recommended player for your Palm";
// playerLinkText recognises this text and kArchosSite by comparing the whole string and swaps each
// for a complete French sentence.
constexpr std::string_view kDonation = "Make a donation";
constexpr std::string_view kArchosSite = "Archos website";
constexpr std::string_view kGemsocSite = "Visit Gemsoc Website !";
constexpr std::string_view kIriverSite = "Visit iRiver Website !";

constexpr PictureSize kQvga{320, 240};
constexpr PictureSize kVga{640, 480};
constexpr PictureSize kSvga{512, 384};
constexpr PictureSize kPal{720, 544};
constexpr PictureSize kSmall{220, 176};
constexpr PictureSize kWide{480, 272};

// The argument order is the resolution class order: maximumSize uses the class 0, 1 or 2 directly
// as the index into this array.
constexpr std::array<PictureSize, 3> sizes(PictureSize medium, PictureSize high,
                                           PictureSize veryHigh) {
  return {medium, high, veryHigh};
}
// For devices whose maximum size does not depend on the resolution class; all three slots are
// filled, so indexing by class needs no special case.
constexpr std::array<PictureSize, 3> same(PictureSize size) { return sizes(size, size, size); }

using VE = VideoEncoder;
using CS = ContainerStep;

// The picture named for the JBMM and AV100 players (JBMM20.bmp) is not among
// the pictures of the working directory; they show the generic Archos one.
const std::array<DeviceProfile, 21> kProfiles = {{
    {"PDA", true, "PocketPC", same(kQvga), "PDA_normal.bmp", 0, "DX50", false, VE::Lavc, true,
     CS::None, kTcpmpPda},
    {"VGA (e800)", true, "PocketPcVga", same(kVga), "VGA.bmp", 0, "DX50", false, VE::Lavc, false,
     CS::None, kTcpmpE800},
    {"Smartphone", true, "Smartphone", same(kSmall), "Smartphone.bmp", 0, "DX50", false, VE::Lavc,
     true, CS::None, kTcpmpPhone},
    {"Palm Tungsten", true, "PalmTungsten", same({480, 320}), "Palm.bmp", 0, "DX50", false,
     VE::Lavc, true, CS::None, kTcpmpPalm},
    {"Gemsoc Media Jukebox", false, "GemsocMJB", same({352, 240}), "", 0, "DX50", false, VE::Divx4,
     false, CS::None, kGemsocSite},
    // XviD is forced on for the H340 by the option rules.
    {"iRiver H340", true, "H340", same(kSmall), "H340.bmp", 4, "DX50", false, VE::Xvid, false,
     CS::None, kIriverSite},
    {"iRiver PMP100", true, "iRiver", sizes(kQvga, kSvga, kVga), "PMP.bmp", 0, "DX50", false,
     VE::Lavc, false, CS::None, kIriverSite},
    {"PC", true, "PC", same(kSvga), "Screen.bmp", 4, "XVID", false, VE::Lavc, false, CS::None,
     kDonation},
    {"HomeCinema", true, "HomeCinema", same({512, 320}), "HomeCinema.bmp", 16, "XVID", false,
     VE::Lavc, false, CS::None, kDonation},
    {"High Definition TV", true, "HDTV", same({1080, 720}), "HighDefinitionTV.bmp", 16, "XVID",
     false, VE::Lavc, false, CS::None, kDonation},
    {"Archos AV100/AV300 series", true, "Archos", sizes(kQvga, kSvga, kVga), "AV300.bmp", 16,
     "XVID", true, VE::Lavc, false, CS::WithoutPreload, kArchosSite},
    {"Archos AV400/PMA400 series", true, "Archos", sizes(kQvga, kSvga, kPal), "AV400.bmp", 16,
     "XVID", false, VE::Lavc, false, CS::Standard, kArchosSite},
    {"Archos AV500/Gmini500 series", true, "Archos", sizes(kWide, kWide, kPal), "AV500.bmp", 2,
     "XVID", false, VE::Lavc, false, CS::Standard, kArchosSite},
    {"Archos AV700 series", true, "Archos", sizes({480, 234}, {480, 234}, kPal), "AV700.bmp", 2,
     "XVID", false, VE::Lavc, false, CS::Standard, kArchosSite},
    {"Archos 404 series", true, "Archos", sizes(kQvga, kSvga, kPal), "A404.bmp", 2, "XVID", false,
     VE::Lavc, false, CS::Standard, kArchosSite},
    {"Archos 504 series", true, "Archos", sizes(kWide, kWide, kPal), "A504.bmp", 2, "XVID", false,
     VE::Lavc, false, CS::Standard, kArchosSite},
    {"Archos 604 series", true, "Archos", sizes(kWide, kWide, kPal), "A604.bmp", 2, "XVID", false,
     VE::Lavc, false, CS::Standard, kArchosSite},
    {"Archos Gmini400", true, "Archos", sizes(kSmall, kSvga, kVga), "Gmini400.bmp", 4, "XVID",
     false, VE::Lavc, false, CS::Standard, kArchosSite},
    {"Archos JBMM10/20 series", false, "Archos", same({352, 288}), "Archos.bmp", 0, "DX50", false,
     VE::Divx4, false, CS::Standard, kArchosSite},
    {"Archos AV300 series", false, "Archos", sizes(kQvga, kSvga, kVga), "AV300.bmp", 0, "XVID",
     true, VE::Lavc, false, CS::Standard, kArchosSite},
    // Not among the player links: the link keeps its text.
    {"Archos AV100 series", false, "Archos", sizes(kQvga, kSvga, kVga), "Archos.bmp", 0, "DX50",
     false, VE::Lavc, false, CS::Standard, std::nullopt},
}};

struct FormerName {
  std::string_view former;
  std::string_view current;
};

// Each successor must be spelled exactly as a name in kProfiles, because deviceProfile looks it up
// and dereferences the result without a check. Only one step is followed, so a successor may not
// itself be a former name.
constexpr std::array<FormerName, 5> kFormerNames = {{
    {"PDA-VGA", "VGA (e800)"},
    {"Generic screen", "PC"},
    {"Archos AV400 series", "Archos AV400/PMA400 series"},
    {"Archos AV500 series", "Archos AV500/Gmini500 series"},
    {"Tungsten T3", "Palm Tungsten"},
}};

// The pointer leads into the static table and stays valid; null means that no row has exactly this
// name.
const DeviceProfile* findExact(std::string_view name) {
  for (const auto& profile : kProfiles)
    if (profile.name == name) return &profile;
  return nullptr;
}

template <std::size_t N>
bool isOneOf(std::string_view value, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

}  // namespace

std::span<const DeviceProfile> allDeviceProfiles() { return kProfiles; }

// The table is searched before the former names, so a name that has a row is never redirected.
std::string normalizeDevice(std::string_view device) {
  if (findExact(device)) return std::string(device);
  for (const auto& entry : kFormerNames)
    if (entry.former == device) return std::string(entry.current);
  // An empty name ends here as well.
  return "PDA";
}

// The dereference relies on normalizeDevice returning only names that have a row: the name just
// found, a successor from kFormerNames, or "PDA". Renaming or removing the "PDA" row would leave a
// null pointer here for unknown names. The reference points into the table, so callers may keep
// it.
const DeviceProfile& deviceProfile(std::string_view device) {
  return *findExact(normalizeDevice(device));
}

std::string getShortDevice(std::string_view device) {
  return std::string(deviceProfile(device).shortName);
}

// Keeps the value usable as an index into three-element arrays: -1 and 3 both become 0.
int normalizeArchosScreen(int archosScreen) {
  return archosScreen >= 0 && archosScreen <= 2 ? archosScreen : 0;
}

// For "Archos Gmini400", class 1 gives 512x384, while class 7 is read as 0 and gives 220x176.
PictureSize maximumSize(std::string_view device, int archosScreen) {
  return deviceProfile(device).maxSize[normalizeArchosScreen(archosScreen)];
}

std::string getResolution(std::string_view device, int archosScreen) {
  const PictureSize size = maximumSize(device, archosScreen);
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// An empty name stays empty, which keeps the meaning "no picture of its own" for the rollover too.
std::string rolloverPicture(std::string_view picture) {
  if (picture.empty()) return "";
  return replaceAllIgnoreCase(picture, ".bmp", "_over.bmp");
}

// Since the name is normalised first, "Tungsten T3" counts as PDA type through "Palm Tungsten",
// and so does an unknown name, which becomes "PDA".
bool isPdaType(std::string_view device) {
  static constexpr std::array<std::string_view, 4> kPdaShortNames = {"PocketPC", "Smartphone",
                                                                     "PocketPcVga", "PalmTungsten"};
  return isOneOf(deviceProfile(device).shortName, kPdaShortNames);
}

// "iRiver" is the short name of the PMP100 only; the H340 has the short name "H340" and is not in
// this class.
bool isArchosType(std::string_view device) {
  static constexpr std::array<std::string_view, 2> kArchosShortNames = {"Archos", "iRiver"};
  return isOneOf(deviceProfile(device).shortName, kArchosShortNames);
}

// Tests the full name, not the short one, so "iRiver PMP100" gives false here although
// isArchosType gives true for it.
bool isArchosDevice(std::string_view device) {
  return device.find("Archos") != std::string_view::npos;
}

// The name is not normalised, which is why the list holds both "Archos AV400 series" and its
// successor.
bool locksBFramesOff(std::string_view device) {
  static constexpr std::array<std::string_view, 6> kNoBFrames = {
      "Archos AV100/AV300 series", "Archos AV100 series",        "Archos AV300 series",
      "Archos AV400 series",       "Archos AV400/PMA400 series", "iRiver H340"};
  return isOneOf(device, kNoBFrames);
}

// The list names the exceptions; everything else, an empty name included, gives true.
bool choiceResetsScreenAndOrientation(std::string_view device) {
  static constexpr std::array<std::string_view, 4> kKeepers = {"PDA", "VGA (e800)", "Smartphone",
                                                               "Palm Tungsten"};
  return !isOneOf(device, kKeepers);
}

// Independent of the macroblock field: the JBMM row has 0 there and still gets multiples of 16
// proposed.
bool proposesSixteenMultiples(std::string_view device) {
  return device == "Archos AV100/AV300 series" || device == "Archos JBMM10/20 series";
}

// In French, two texts are replaced whole and the others phrase by phrase: the PDA text becomes
// "Téléchargez "TCPMP", pour lire les DivX sur votre PDA". The Gemsoc and iRiver texts contain
// neither phrase and come back in English.
std::optional<std::string> playerLinkText(std::string_view device, bool french) {
  const auto link = deviceProfile(device).playerLink;
  if (!link) return std::nullopt;
  std::string text(*link);
  if (!french) return text;
  if (text == kArchosSite) return std::string("Allez visiter ce forum pour les machines Archos");
  if (text == kDonation) return std::string("Faire une donation");
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break, the "c" of "chargez" would become part of \xA9.
  text = replaceAll(text, "Download",
                    "T\xC3\xA9l\xC3\xA9"
                    "chargez");
  return replaceAllIgnoreCase(text, ", the recommended player for your ",
                              ", pour lire les DivX sur votre ");
}

// "Normal" needs no test of its own, as it shares the final return with unknown values.
std::string nextOrientation(std::string_view orientation) {
  if (orientation == "Gauche") return "Normal";
  if (orientation == "Droite") return "Gauche";
  return "Droite";
}

// The value is normalised before the step, so 2 gives 3 % 3 = 0, and an out-of-range 7 counts as 0
// and gives 1.
int nextArchosScreen(int archosScreen) { return (normalizeArchosScreen(archosScreen) + 1) % 3; }

// Both arrays are in resolution class order, the same order as maxSize, and must stay in step with
// it.
ResolutionClassLabels resolutionClassLabels(std::string_view device, int archosScreen) {
  static constexpr std::array<std::string_view, 3> kNames = {
      "Lang_MediumResolution", "Lang_HighResolution", "Lang_VeryHighResolution"};
  static constexpr std::array<std::string_view, 3> kHints = {
      "Lang_MediumResolution_Hint", "Lang_HighResolution_Hint", "Lang_VeryHighResolution_Hint"};
  const int screen = normalizeArchosScreen(archosScreen);
  ResolutionClassLabels labels;
  labels.caption = Lang("Lang_MaximumResolution") + " : " + Lang(kNames[screen]);
  // For "iRiver PMP100" an "Archos" in the hint becomes "iRiver"; with the short name "Archos" the
  // wording stays.
  labels.hint = replaceAllIgnoreCase(Lang(kHints[screen]), "Archos", getShortDevice(device));
  return labels;
}

}  // namespace velmora
