/*
 * Keeps two tables of the same shape: a constant one with the English texts and a changeable one
 * that starts as its copy. Lang() reads the changeable table and englishLang() the constant one,
 * both through textOf(), which answers an unknown name with an empty string. setLang() overwrites
 * or adds single entries in the changeable table, and resetLangToEnglish() copies the constant one
 * over it again. The changeable table is shared by the whole process and has no lock, so changes
 * must not overlap with reads on other threads.
 */
#include "core/LangTexts.h"

#include <map>

namespace velmora {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// English texts. Keep one entry per line, sorted by area, so additions merge.
const Table& englishTexts() {
  // Built on the first call and then kept until the program ends, so references into it stay good.
  // Each key must appear once: the map keeps a single entry per key and would silently drop a
  // repeat. Marks such as %1 and %2 are plain characters here. A lookup of "Lang_CutPastEnd"
  // returns them unfilled, and the caller has to put the values in.
  static const Table table = {
      // Main window
      {"Lang_Finalsize", "Final size"},
      {"Lang_ExtractSources", "Sources have been extracted"},
      {"Lang_EmptyField", "A needed field is empty !"},
      {"Lang_ExistingFile",
       "The output file already exists.\rIf you continue, it will be overwritten..."},
      {"Lang_notEnoughFreeSpace", "There's not enough free space on the destination disk."},
      {"Lang_FreeSpace", "Available free space"},
      {"Lang_NeededSpace", "Free space needed"},
      {"Lang_VideoSize", "Output dimensions"},
      {"Lang_RemainingTask", "Last time, a task didn't reach its end. Do you want to reload it ?"},
      {"Lang_DeviceType", "Select your target device :"},
      {"Lang_Dimensions", "Size :"},
      {"Lang_SubtitleDetected",
       "A subtitle file has been detected. Do you want to encode it together with the video "
       "stream ?"},
      {"Lang_ChooseSubtitles", "Select a subtitle file"},
      {"Lang_SubtitleQuote",
       "The name of this subtitle file holds a double quote (\"), which cannot be given to the "
       "encoder. Rename the file and choose it again."},
      {"Lang_ZeroFilledFile", "This file holds nothing but zero bytes: it is not a video."},
      {"Lang_CutPastEnd", "The cut starts at %1 s, after the end of the video (%2 s)."},
      {"Lang_WorkFolderFull",
       "The disk of the working folder is full: the video cannot be identified. Free some space "
       "on it or choose another working folder."},
      {"Lang_MaximumResolution", "Maximum dimensions"},
      {"Lang_MediumResolution", "Medium"},
      {"Lang_HighResolution", "High"},
      {"Lang_VeryHighResolution", "Very high"},
      {"Lang_MediumResolution_Hint", "(for viewing movies on the Archos screen)"},
      {"Lang_HighResolution_Hint", "(for viewing movies on the TV or the computer screen)"},
      {"Lang_VeryHighResolution_Hint",
       "(for viewing movies on a high resolution screen - not recommended)"},
      // Status bar
      {"Lang_BarVideo", "Video :"},
      {"Lang_BarBitrate", "Bitrate :"},
      {"Lang_BarFramerate", "Framerate :"},
      {"Lang_BarOriginal", "original"},
      {"Lang_BarAudio", "Audio :"},
      {"Lang_Kbps", "kbps"},
      // Progress window
      {"Lang_NormalPriority", "Normal"},
      {"Lang_HighPriority", "High"},
      {"Lang_HighestPriority", "Highest"},
      {"Lang_EncodingInProgress", "Encoding in progress"},
      {"Lang_RemainingTime", "Estimated time remaining"},
      {"Lang_Speed", "Speed"},
      {"Lang_Size", "Estimated filesize"},
      {"Lang_WhichFileIsEncoded", "Currently encoding :"},
      {"Lang_StoreWaiting", "Waiting for the settings store: %1 is writing to it"},
      {"Lang_StoreHolder", "process %1 (%2)"},
      {"Lang_StoreHolderUnknown", "another process"},
      // Preview window
      {"Lang_ResizeVideo", "Video dimensions"},
      {"Form3.Lang_VideoSize", "Output dimensions"},
      {"Lang_CuttingVideo", "Video cutting"},
      {"Lang_MarkBegining", "Mark as beginning"},
      {"Lang_MarkEnding", "Mark as end"},
      {"Lang_DeleteVideoBeforeMark", "Don't include video that is before this mark"},
      {"Lang_DeleteVideoAfterMark", "Don't include video that is after this mark"},
      {"Lang_SelectionFailed",
       "The selection was not saved :\rThe begining of the selection is placed after the end "
       "of the selection."},
      // Help window
      {"OperationDoneSuccessfully", "Operation successfully done !"},
      {"EncodeWithVLMS", "Encode with Velmora"},
      {"PlayWithVLMS", "Play with Velmora"},
      {"Help_title", "Velmora help"},
      {"Help_Sommaire", "Help index"},
      {"Help_retoursommaire", "Go back to the top of the page"},
      {"Help_astuce", "TIP"},
      {"Help_attention", "WARNING"},
      {"GraphicsOn", "Set graphics on"},
      {"GraphicsOnHint",
       "Enable the graphical elements such as background images and \"glass\" effects"},
      {"GraphicsOff", "Set graphics off"},
      {"GraphicsOffHint",
       "Disable the graphical elements such as background images and \"glass\" effects"},
      // File information window
      {"Lang_AudioCodec", "This audio codec is not supported by your"},
      {"Lang_VideoCodec", "This video codec is not supported by your"},
      {"Lang_VBR", "Audio variable bitrate is not supported by your"},
      {"Lang_FPS", "This framerate is too high for your"},
      {"Lang_Height", "This video height is too high for your"},
      {"Lang_Width", "This video width is too high for your"},
      {"Lang_Bitrate", "This bitrate seems to be too high for your"},
      {"Lang_PPS",
       "Too much pixel per second (PPS = Width x Height x Framerate). Lower the width, height or "
       "framerate if you want to play the video on your"},
      {"Lang_KO", "This parameter is not compatible with your"},
      {"Lang_OK", "This parameter seems to be compatible with your"},
      {"Lang_BOF", "Perhaps will this parameter not be supported by your"},
      {"Lang_FAILED", "Detection of this parameter has failed. It may not be compatible with your"},
      {"Lang_DivideBy16",
       "This number is not a multiple of \"16\". The file may not be correctly rendered on your"},
      {"Caption_Framerate", "Framerate :"},
      {"Caption_Bitrate", "Bitrate :"},
      {"Caption_PixelsPerSecond", "Pixels/second :"},
      {"Caption_AspectRatio", "Aspect Ratio :"},
      {"Caption_Streams", "Streams :"},
      // Log window
      {"Lang_EncodingFinished", "tasks have been encoded"},
      {"Lang_OutputCheckFailed", "failed the output check"},
      {"Lang_StoreGaveUp", "Given up: the settings store is locked by %1"},
      {"Lang_StoreGaveUpDetail",
       "The settings store %1 has been locked by %2 for %3 s: the run cannot report its progress "
       "through it. End that process, or let it finish its write, then run again."},
  };
  return table;
}

// The texts now in use. The copy is taken on the first call, which builds the English table first
// if nothing has asked for it yet, so a lookup works at any point of start-up. Later changes touch
// this copy alone and leave the English texts intact.
Table& currentTexts() {
  static Table table = englishTexts();
  return table;
}

const std::string& textOf(const Table& table, std::string_view name) {
  // The function returns a reference, so the empty answer needs a string that outlives the call; a
  // local one would be gone before the caller could read it.
  static const std::string empty;
  // The table's std::less<> ordering lets find() compare a string_view with the keys directly,
  // without building a std::string for each lookup.
  auto it = table.find(name);
  return it == table.end() ? empty : it->second;
}

}  // namespace

// The reference points into the changeable table: a later setLang() of the same name changes the
// text behind it, and a reset may end its life. Copy the string to keep it across a language
// change.
const std::string& Lang(std::string_view name) { return textOf(currentTexts(), name); }

const std::string& englishLang(std::string_view name) { return textOf(englishTexts(), name); }

// A name the table lacks is added, after which Lang() finds it while englishLang() still gives "".
// An empty value is stored as it is, with no fall back to English.
void setLang(std::string_view name, std::string value) {
  // operator[] takes only the map's own key type, hence the std::string made from the view.
  currentTexts()[std::string(name)] = std::move(value);
}

// Replaces the whole table, so names that setLang() added disappear too. Without this step before
// a second language is applied, each entry the second one does not set would keep the text of the
// first.
void resetLangToEnglish() { currentTexts() = englishTexts(); }

}  // namespace velmora
