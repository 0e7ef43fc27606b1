#pragma once

// The help window without widgets: the readme or change log it shows, its
// links, the language list, the graphics switch, the acknowledgements panel,
// and the commands that reach outside the application: the detailed help
// page, the right-click menu, the desktop launcher and the uninstall. The Qt
// window binds its controls to this state and forwards its events to the
// handlers, which keep the controls' names.
//
// The model reads and changes these settings of the main window's model:
// the language (Langue), the graphics switch
// (InterfaceGraphique), the device link, which the device profile sets
// (controls().playerLink), and the uninstall mark (settingsStore()). The
// language list switches the language through the interface language, which
// applies it to every window.
//
// Single-threaded: everything runs on the interface thread.

#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceLanguage.h"
#include "app/MainModel.h"
#include "app/ShellIntegration.h"
#include "core/Dialogs.h"
#include "dialogs/Acknowledgements.h"
#include "dialogs/HelpHost.h"
#include "dialogs/HelpScreenshots.h"

namespace velmora {

// What the window shows beyond the language file's captions.
struct HelpWindowState {
  std::string Memo1;             // the readme or the change log, lines ended by "\n"
  std::string dxButton6Caption;  // the graphics switch: GraphicsOff while graphics are on
  std::string dxButton6Hint;
  std::vector<std::string> ComboBox1Items;  // the language codes offered
  std::string ComboBox1Text;                // the current language
};

class HelpModel {
 public:
  // Everything passed in must outlive the model. `workDir` is TempRep
  // (ending in "/"), where the change log, the help sources and the help
  // page live.
  HelpModel(MainModel& main, InterfaceLanguage& language, HelpHost& host, Dialogs& dialogs,
            ShellIntegration& shell, ScreenshotProvider& screenshots, std::string workDir);

  // Called after every handler that changed the state above.
  void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

  const HelpWindowState& state() const { return state_; }
  // The device link's caption, set by the device profile.
  const std::string& LabelURL4() const;
  // The acknowledgements panel in the interface language.
  AcknowledgementsPanel Panel1() const;

  // ---- Window events -----------------------------------------------------
  void FormCreate();  // the graphics switch's texts
  void FormShow();    // the readme, the current language
  void FormClose();   // refreshes the main window's status bar

  // ---- Links -------------------------------------------------------------
  void LabelURL3Click();  // the readme of the interface language
  void LabelURL9Click();  // the change log
  void LabelURL2Click();  // the product site, in the interface language
  void LabelURL1Click();  // a mail to the author
  void LabelURL5Click();  // the donation page
  void LabelURL4Click();  // the page the device link names, if any
  void LabelURL6Click() { dxButton15Click(); }
  void Panel1Click(size_t entry);  // a project's page (index into Panel1().entries)

  // ---- Commands ----------------------------------------------------------
  // Writes the detailed help page with fresh screenshots and opens it; a page
  // that cannot be written is reported in a message.
  void dxButton15Click();
  void dxButton4Click();  // adds the right-click menu, then confirms
  void dxButton5Click();  // the desktop launcher, without a message
  // Uninstall: the mark that keeps the close from saving the settings, the
  // right-click menu, the settings, the confirmation, the desktop launcher,
  // then the main window closes. The file association stays.
  void dxButton3Click();
  void dxButton6Click();  // switches the background pictures and glass effects
  // A language chosen in the list: the interface language's switch (stored,
  // applied to every window), then the readme and the device link follow it.
  void ComboBox1Change(const std::string& code);

 private:
  void setGraphicsButton();
  void showText(std::string text);
  void changed();

  MainModel& main_;
  InterfaceLanguage& language_;
  HelpHost& host_;
  Dialogs& dialogs_;
  ShellIntegration& shell_;
  ScreenshotProvider& screenshots_;
  std::string workDir_;
  HelpWindowState state_;
  std::function<void()> listener_;
};

}  // namespace velmora
