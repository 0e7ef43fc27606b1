/*
 * Persists the program's settings under one key and reads back the few values needed at start.
 * RecordingStore captures the order and type of writes and can refuse the key, while MemoryStore
 * serves the tests that look at the resulting values. Strings and numbers are distinct: a value of
 * the wrong type reads as absent. Once uninstall has run, the save at close must write nothing, or
 * it would bring the removed key back.
 */
#include "app/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MemoryStore.h"
#include "tests/support/RecordingStore.h"

namespace velmora {
namespace {

using test::RecordingStore;

// Sets just two flags, so in the expected writes "2pass" and "xvid" are "yes" and the other flags
// show the "no" of their defaults. OGMAVI is also left at its default, "AVI".
SavedSettings sample() {
  SavedSettings s;
  s.Device = "PDA";
  s.Orientation = "Droite";
  s.ArchosScreen = 2;
  s.Brightness = 10;
  s.Volume = 40;
  s.Colors = 30;
  s.QualVid = 12;
  s.QualAud = 7;
  s.twoPass = true;
  s.xvid = true;
  return s;
}

TEST(SettingsStoreTest, SaveConfigWritesEveryValueInOrderWithItsType) {
  RecordingStore store;
  SettingsStore settings(store);
  ASSERT_TRUE(settings.SaveConfig(sample()));
  // Quoted entries were written as strings and bare ones as integers. The list is compared as a
  // whole, so a changed order, an extra write or a changed type fails.
  const std::vector<std::string> expected = {"Device=\"PDA\"", "Orientation=\"Droite\"",
                                             "ArchosScreen=2", "Brightness=10",
                                             "Volume=40",      "Colors=30",
                                             "QualVid=12",     "QualAud=7",
                                             "OGMAVI=\"AVI\"", "2pass=\"yes\"",
                                             "noaudio=\"no\"", "audiodirectstreamcopy=\"no\"",
                                             "ivtc=\"no\"",    "deinterlace=\"no\"",
                                             "vhq=\"no\"",     "xvid=\"yes\""};
  EXPECT_EQ(store.writes, expected);
  EXPECT_EQ(store.inner.readInt(kVelmoraKey, "ArchosScreen"), 2);
  EXPECT_EQ(store.inner.readString(kVelmoraKey, "2pass"), "yes");
}

TEST(SettingsStoreTest, NothingIsWrittenWhenTheKeyCannotBeOpened) {
  RecordingStore store;
  store.refuseKeys = true;
  SettingsStore settings(store);
  EXPECT_FALSE(settings.SaveConfig(sample()));
  // A refused key must stop the save before the first value, not leave part of the settings
  // written.
  EXPECT_TRUE(store.writes.empty());
}

TEST(SettingsStoreTest, ReadsOnlyTheDeviceValuesStoredWithTheirType) {
  MemoryStore store;
  SettingsStore settings(store);
  StoredDeviceSettings none = settings.readDeviceSettings();
  EXPECT_FALSE(none.Device || none.Orientation || none.ArchosScreen);
  EXPECT_FALSE(store.keyExists(kVelmoraKey)) << "reading must not create the key";

  store.writeString(kVelmoraKey, "device", "PDA");        // names ignore letter case
  store.writeString(kVelmoraKey, "ArchosScreen", "two");  // wrong type: as if absent
  const StoredDeviceSettings read = settings.readDeviceSettings();
  EXPECT_EQ(read.Device, "PDA");
  EXPECT_FALSE(read.Orientation);
  EXPECT_FALSE(read.ArchosScreen);
}

TEST(SettingsStoreTest, UninstallRemovesTheKeyAndKeepsTheCloseFromWriting) {
  MemoryStore store;
  SettingsStore settings(store);
  settings.SaveConfig(sample());
  // This save succeeds before the uninstall, so the false result afterwards is due to the
  // uninstall alone.
  EXPECT_TRUE(settings.saveAtClose(sample()));
  EXPECT_TRUE(settings.uninstall());
  EXPECT_TRUE(settings.uninstalled());
  EXPECT_FALSE(settings.saveAtClose(sample()));
  EXPECT_FALSE(store.keyExists(kVelmoraKey));
}

TEST(SettingsStoreTest, StartUpValuesAndTheirDefaults) {
  MemoryStore store;
  SettingsStore settings(store);
  EXPECT_TRUE(settings.InterfaceGraphique());
  // Presence and value are separate questions: both are false on an empty store, but a stored 3
  // below counts as present and still reads as false.
  EXPECT_FALSE(settings.SeenDeviceWarningExists());
  EXPECT_FALSE(settings.SeenDeviceWarning());
  EXPECT_FALSE(settings.Locale());

  settings.setInterfaceGraphique(false);
  EXPECT_EQ(store.readInt(kVelmoraKey, "InterfaceGraphique"), 0);
  EXPECT_FALSE(settings.InterfaceGraphique());
  store.writeInt(kVelmoraKey, "InterfaceGraphique", 5);  // any number but 0 is true
  EXPECT_TRUE(settings.InterfaceGraphique());

  settings.setSeenDeviceWarning(true);
  EXPECT_TRUE(settings.SeenDeviceWarningExists());
  EXPECT_TRUE(settings.SeenDeviceWarning());
  store.writeInt(kVelmoraKey, "SeenDeviceWarning", 3);  // present, but not 1
  EXPECT_TRUE(settings.SeenDeviceWarningExists());
  EXPECT_FALSE(settings.SeenDeviceWarning());
  settings.setSeenDeviceWarning(false);
  // Setting false removes the value instead of storing 0, otherwise it would still count as
  // existing.
  EXPECT_FALSE(settings.SeenDeviceWarningExists());

  settings.setLocale("fr");
  EXPECT_EQ(settings.Locale(), "fr");
}

}  // namespace
}  // namespace velmora
