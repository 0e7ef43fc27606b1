#pragma once

// Velmora's place on the user's desktop, after the freedesktop.org
// standards, all of it under the user's own folders (nothing needs root):
//
//  - the file association, written at every start: the shared-mime-info
//    package <data home>/mime/packages/velmora.xml naming the task lists
//    (*.vlm) and settings files (*.vlms), and the application entry
//    <data home>/applications/velmora.desktop that opens them (Exec ... %f)
//    with the application icon;
//  - the right-click menu for video files: the same entry then also declares
//    the video types of contextMenuExtensions() and two desktop actions, one
//    that encodes the file and one that plays it ("-play"), named in the
//    interface language. Extensions the system's MIME database has no type
//    for get one from Velmora's second package, velmora-video.xml;
//  - the desktop launcher Velmora.desktop in the user's desktop folder.
//
// Every write replaces the whole file atomically and only when its content
// changes; the desktop's caches are rebuilt after a change (DesktopTools).
// Removing the menu takes away exactly what adding it put there; the file
// association stays.

#include <optional>
#include <string>
#include <vector>

#include "app/DesktopTools.h"
#include "core/Result.h"

namespace velmora {

struct ShellIntegrationConfig {
  std::string program;  // absolute path of the velmora program
  std::string iconPng;  // the application icon as PNG bytes; "" installs none

  // The running program (its real path) and the embedded icon.
  static ShellIntegrationConfig forThisProgram();
};

// A video file extension of the right-click menu and its MIME type.
struct ContextMenuExtension {
  std::string extension;  // ".avi"
  std::string mimeType;   // "video/x-msvideo"
};

// The menu's extensions, in the order they are processed (".divx" twice).
const std::vector<ContextMenuExtension>& contextMenuExtensions();
// Their MIME types, each once, in that order.
std::vector<std::string> contextMenuMimeTypes();

// The two menu entries' names (EncodeWithVLMS and PlayWithVLMS).
struct ContextMenuVerbs {
  std::string encode;
  std::string play;
};

class ShellIntegration {
 public:
  ShellIntegration(ShellIntegrationConfig config, DesktopTools& tools);

  // The file association and the application entry, at every start. A menu
  // already added stays, under the names it was added with.
  Status registerFileTypes();

  // Adds the right-click menu with the two entries' names; a menu added
  // before (in another language, say) is replaced.
  Status addContextMenu(const ContextMenuVerbs& verbs);
  // Takes the menu away again, whatever language added it.
  Status removeContextMenu();
  // The names of the menu as added, or nullopt when there is none.
  std::optional<ContextMenuVerbs> contextMenu() const;

  // The launcher Velmora.desktop in the desktop folder (created if missing),
  // executable and marked trusted.
  Status createDesktopShortcut();
  // Deletes that launcher; a missing one is no error.
  void removeDesktopShortcut();

  static std::string applicationEntryPath();   // <data home>/applications/velmora.desktop
  static std::string mimePackagePath();        // <data home>/mime/packages/velmora.xml
  static std::string videoTypesPackagePath();  // <data home>/mime/packages/velmora-video.xml
  std::string desktopShortcutPath();           // <desktop folder>/Velmora.desktop

 private:
  Status writeApplicationEntry(const std::optional<ContextMenuVerbs>& menu);
  Status installIcon();

  ShellIntegrationConfig config_;
  DesktopTools& tools_;
};

}  // namespace velmora
