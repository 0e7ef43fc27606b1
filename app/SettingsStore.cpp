/*
 * Maps the application's settings to named values under one key of the store. Nothing is cached:
 * each getter reads the store and each setter writes to it at once. The only state held here is
 * the uninstall mark, which lives as long as the object and makes saveAtClose() skip its write.
 */
#include "app/SettingsStore.h"

#include <algorithm>

#include "platform/CoresSetting.h"

namespace velmora {
namespace {

const char* yesNo(bool on) { return on ? "yes" : "no"; }

}  // namespace

SettingsStore::SettingsStore(KeyValueStore& store) : store_(store) {}

bool SettingsStore::SaveConfig(const SavedSettings& s) {
  // The key is opened (created) once; if that fails nothing is written.
  if (!store_.createKey(kVelmoraKey)) return false;
  const std::string& k = kVelmoraKey;
  bool ok = store_.writeString(k, "Device", s.Device);
  // `&=` evaluates its right side even when `ok` is already false, so one failed write does not
  // stop the later ones. A false result can therefore also mean that only some values were stored.
  ok &= store_.writeString(k, "Orientation", s.Orientation);
  ok &= store_.writeInt(k, "ArchosScreen", s.ArchosScreen);
  ok &= store_.writeInt(k, "Brightness", s.Brightness);
  ok &= store_.writeInt(k, "Volume", s.Volume);
  ok &= store_.writeInt(k, "Colors", s.Colors);
  ok &= store_.writeInt(k, "QualVid", s.QualVid);
  ok &= store_.writeInt(k, "QualAud", s.QualAud);
  ok &= store_.writeString(k, "OGMAVI", "AVI");
  ok &= store_.writeString(k, "2pass", yesNo(s.twoPass));
  ok &= store_.writeString(k, "noaudio", yesNo(s.noAudio));
  ok &= store_.writeString(k, "audiodirectstreamcopy", yesNo(s.audioCopy));
  ok &= store_.writeString(k, "ivtc", yesNo(s.ivtc));
  ok &= store_.writeString(k, "deinterlace", yesNo(s.deinterlace));
  ok &= store_.writeString(k, "vhq", yesNo(s.vhq));
  ok &= store_.writeString(k, "xvid", yesNo(s.xvid));
  return ok;
}

StoredDeviceSettings SettingsStore::readDeviceSettings() {
  StoredDeviceSettings stored;
  // With no key, all three members stay empty, and the caller can tell "never stored" from a
  // stored empty text or 0.
  if (!store_.keyExists(kVelmoraKey)) return stored;
  stored.Orientation = store_.readString(kVelmoraKey, "Orientation");
  stored.ArchosScreen = store_.readInt(kVelmoraKey, "ArchosScreen");
  stored.Device = store_.readString(kVelmoraKey, "Device");
  return stored;
}

bool SettingsStore::writeDevice(const std::string& device) {
  return store_.writeString(kVelmoraKey, "Device", device);
}

bool SettingsStore::uninstall() {
  // Set before the deletion and whatever its result, so a close after a failed uninstall does not
  // write the settings either.
  uninstalled_ = true;
  return store_.deleteKey(kVelmoraKey);
}

bool SettingsStore::saveAtClose(const SavedSettings& settings) {
  if (uninstalled_) return false;
  return SaveConfig(settings);
}

bool SettingsStore::InterfaceGraphique() {
  const auto value = store_.readInt(kVelmoraKey, "InterfaceGraphique");
  // Absent counts as on, and so does any non-zero number: only a stored 0 turns it off.
  return !value || *value != 0;
}

bool SettingsStore::setInterfaceGraphique(bool on) {
  return store_.writeInt(kVelmoraKey, "InterfaceGraphique", on ? 1 : 0);
}

bool SettingsStore::SeenDeviceWarningExists() {
  // Any value of that name counts, whatever its type.
  return store_.readInt(kVelmoraKey, "SeenDeviceWarning").has_value() ||
         store_.readString(kVelmoraKey, "SeenDeviceWarning").has_value();
}

bool SettingsStore::setFontFile(const std::string& path) {
  return store_.writeString(kVelmoraKey, "FontFile", path);
}

int SettingsStore::Cores() {
  // A negative number counts as 0, all cores: a stored -3 gives 0, as does an absent value.
  // setCores() applies the same floor before writing.
  return std::max(0, store_.readInt(kVelmoraKey, kCoresSetting).value_or(0));
}

bool SettingsStore::setCores(int cores) {
  return store_.writeInt(kVelmoraKey, kCoresSetting, std::max(0, cores));
}

bool SettingsStore::setSubsize(const std::string& size) {
  return store_.writeString(kVelmoraKey, "Subsize", size);
}

bool SettingsStore::SeenDeviceWarning() {
  // An empty optional never equals 1, so an absent value gives false. A stored 0 also gives false
  // here, although SeenDeviceWarningExists() answers true for it.
  return store_.readInt(kVelmoraKey, "SeenDeviceWarning") == 1;
}

bool SettingsStore::setSeenDeviceWarning(bool seen) {
  if (seen) return store_.writeInt(kVelmoraKey, "SeenDeviceWarning", 1);
  // Deleted rather than set to 0, because SeenDeviceWarningExists() would count a 0 as present.
  // The result is true whether or not there was a value to delete.
  store_.deleteValue(kVelmoraKey, "SeenDeviceWarning");
  return true;
}

std::optional<std::string> SettingsStore::Locale() {
  return store_.readString(kVelmoraKey, "Locale");
}

bool SettingsStore::setLocale(const std::string& code) {
  return store_.writeString(kVelmoraKey, "Locale", code);
}

}  // namespace velmora
