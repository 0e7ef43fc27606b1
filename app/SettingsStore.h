#pragma once

// The persistent settings of the application: named values under the
// settings key (kVelmoraKey) of the per-user store.
//
//   Value                  Type     Default when absent        Read back
//   Device                 string   "Archos AV100/AV300 series" yes
//   Orientation            string   "Normal"                   yes
//   ArchosScreen           integer  0                          yes
//   Brightness             integer  -  (ScrollBar2 position)   no
//   Volume                 integer  -  (ScrollBar5 position)   no
//   Colors                 integer  -  (ScrollBar6 position)   no
//   QualVid                integer  -  (ScrollBar1 position)   no
//   QualAud                integer  -  (ScrollBar4 position)   no
//   OGMAVI                 string   -  always "AVI"            no
//   2pass, noaudio, audiodirectstreamcopy, ivtc, deinterlace, vhq, xvid
//                          string   -  "yes" / "no"            no
//   TempRep, FontFile, SubSize   see WorkingDirectory.h
//   Locale                 string   from the system locale     at start-up
//   InterfaceGraphique     flag     true (integer 1 / 0)       at start-up
//   SeenDeviceWarning      integer  absent; 1 when present     at start-up, device button
//   Cores                  integer  0 (all cores)              by the encoder wrapper
//   WebSite, AuthorMail, DonationPage ...   see LinkAddresses.h
//
// The quality values and switches are written for the record only: at every
// start and device change the device profile sets the sliders again, and the
// switches start cleared. Only the device, the orientation and the
// resolution class survive a restart.
//
// A value of the wrong type (a text where a number is expected, say, left by
// hand editing) is treated as absent: its default applies.

#include <optional>
#include <string>

#include "app/LinkAddresses.h"
#include "platform/KeyValueStore.h"

namespace velmora {

inline constexpr const char* kDefaultDevice = "Archos AV100/AV300 series";

// Everything SaveConfig writes, in writing order.
struct SavedSettings {
  std::string Device;
  std::string Orientation;
  int ArchosScreen = 0;
  int Brightness = 0;
  int Volume = 0;
  int Colors = 36;
  int QualVid = 0;
  int QualAud = 1;
  bool twoPass = false;      // 2pass
  bool noAudio = false;      // noaudio
  bool audioCopy = false;    // audiodirectstreamcopy
  bool ivtc = false;         // ivtc
  bool deinterlace = false;  // deinterlace
  bool vhq = false;          // vhq
  bool xvid = false;         // xvid
};

// The three values read back; each is present only when stored with its type.
struct StoredDeviceSettings {
  std::optional<std::string> Orientation;
  std::optional<int> ArchosScreen;
  std::optional<std::string> Device;
};

class SettingsStore {
 public:
  explicit SettingsStore(KeyValueStore& store);

  // Writes every value of `settings`, creating the key when missing. False
  // (nothing written) when the key cannot be created.
  bool SaveConfig(const SavedSettings& settings);
  // Reads Orientation, ArchosScreen and Device, in this order, without
  // creating the key: a missing key gives no value at all.
  StoredDeviceSettings readDeviceSettings();
  // Writes the value Device alone (a device choice, before the restore).
  bool writeDevice(const std::string& device);

  // The uninstall command: deletes the whole settings key and sets the mark
  // that keeps the close from writing the settings again.
  bool uninstall();
  bool uninstalled() const { return uninstalled_; }
  // The save of the close sequence: SaveConfig unless uninstalled. False
  // when nothing was written.
  bool saveAtClose(const SavedSettings& settings);

  // Start-up reads and the windows that write them.
  bool InterfaceGraphique();  // true when absent
  bool setInterfaceGraphique(bool on);
  // Present: the device chooser does not open by itself at start.
  bool SeenDeviceWarningExists();
  // Present with the value 1: the chooser's "don't show again" box starts ticked.
  bool SeenDeviceWarning();
  bool setSeenDeviceWarning(bool seen);  // writes 1, or deletes the value
  // The cores one encode may use (integer Cores; 0 or absent: all),
  // written at once by its choice in the advanced options.
  int Cores();
  bool setCores(int cores);
  // The subtitle window's choices, written at once (strings).
  bool setFontFile(const std::string& path);
  bool setSubsize(const std::string& size);
  std::optional<std::string> Locale();
  bool setLocale(const std::string& code);
  // The web pages and mail address the windows open.
  LinkAddresses linkAddresses() { return readLinkAddresses(store_); }

 private:
  KeyValueStore& store_;
  bool uninstalled_ = false;
};

}  // namespace velmora
