/*
 * Builds the help window's controls from two tables of names, rectangles and handlers, and keeps
 * them in step with HelpModel. A click goes to the model through a stored member pointer; the
 * model's listener calls refresh(), which copies the state back into the controls. Widgets are
 * looked up again by object name, so the names set while building are the keys that the later
 * updates depend on. In build() the memo, buttons and language list must exist before buildPanel()
 * runs, because that ends in applyLanguage() and refresh(), which use them.
 */
#include "dialogs/widgets/HelpWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/widgets/PictureButton.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowFont.h"

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

using Handler = void (HelpModel::*)();

// The name becomes the widget's object name, by which control() finds it later; the rectangle is
// in window coordinates.
struct Place {
  const char* name;
  QRect rect;
  Handler click;  // nullptr: no click
};

// Links: buttons that look like links.
const Place kLinks[] = {
    {"LabelURL2", {24, 236, 232, 20}, &HelpModel::LabelURL2Click},
    {"LabelURL1", {264, 236, 208, 20}, &HelpModel::LabelURL1Click},
    {"LabelURL3", {24, 260, 144, 20}, &HelpModel::LabelURL3Click},
    {"LabelURL6", {176, 260, 128, 20}, &HelpModel::LabelURL6Click},
    {"LabelURL9", {312, 260, 160, 20}, &HelpModel::LabelURL9Click},
    {"LabelURL5", {24, 304, 448, 20}, &HelpModel::LabelURL5Click},
    {"LabelURL4", {24, 330, 448, 20}, &HelpModel::LabelURL4Click},
};

// A row with a null handler closes the window instead of calling the model; dxButton1 is the one
// such row.
const Place kButtons[] = {
    {"dxButton4", {24, 372, 272, 32}, &HelpModel::dxButton4Click},
    {"dxButton3", {312, 372, 160, 32}, &HelpModel::dxButton3Click},
    {"dxButton5", {80, 412, 320, 32}, &HelpModel::dxButton5Click},
    {"dxButton6", {80, 492, 320, 32}, &HelpModel::dxButton6Click},
    {"dxButton15", {80, 552, 232, 32}, &HelpModel::dxButton15Click},
    {"dxButton1", {328, 552, 144, 32}, nullptr},
};

// The memo ends at x = 16 + 457 = 473, so a panel starting at 488 leaves a 15-pixel gap; its right
// edge, 488 + 345 = 833, stays inside the 854-pixel window.
constexpr QRect kPanel{488, 16, 345, 577};

// The dynamic property is what the style sheet's link selector matches, so one rule styles the
// window's links and the panel's. It is set at creation because changing it after Qt has styled
// the button would not restyle it by itself.
QToolButton* addLink(QWidget* parent, const QString& name, const QRect& place) {
  auto* link = new QToolButton(parent);
  link->setObjectName(name);
  link->setProperty("link", true);
  link->setCursor(Qt::PointingHandCursor);
  link->setGeometry(place);
  return link;
}

}  // namespace

HelpWindow::HelpWindow(HelpModel& model, std::string workDir, std::function<void()> closed)
    : AppWindow(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowStaysOnTopHint),
      model_(model),
      workDir_(std::move(workDir)),
      closed_(std::move(closed)) {
  setObjectName("Form6");
  setFont(windowFont());
  setFixedSize(kWidth, kHeight);
  build();
  setStyleSheet(R"(
    QToolButton[link="true"] { color: #0000e0; border: none; text-align: left; }
    QToolButton[link="true"]:hover, QToolButton[link="true"]:focus { text-decoration: underline; }
    QFrame#Panel1 { background: white; border: 1px solid #7a8ca8; }
  )");
  // The listener needs the controls that build() made, and it is in place before FormCreate() so
  // that a change reported there already reaches the window.
  model_.setListener([this] { refresh(); });
  model_.FormCreate();
}

void HelpWindow::build() {
  auto* background = new QLabel(this);
  background->setObjectName("Image7");
  background->setGeometry(rect());
  background->setScaledContents(true);
  background->hide();

  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo1");
  memo->setReadOnly(true);
  memo->setGeometry(16, 16, 457, 217);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  for (const Place& place : kLinks) {
    QToolButton* link = addLink(this, place.name, place.rect);
    // Copied out of the row so that the lambda holds the member pointer itself.
    const Handler click = place.click;
    connect(link, &QToolButton::clicked, this, [this, click] { (model_.*click)(); });
  }
  // Captions the language file does not hold.
  control<QToolButton>("LabelURL2")->setText("Velmora on the Web");
  control<QToolButton>("LabelURL3")->setText("ReadMe");
  control<QToolButton>("LabelURL9")->setText("Changelog");

  for (const Place& place : kButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(place.name);
    button->setGeometry(place.rect);
    const Handler click = place.click;
    if (click)
      connect(button, &QPushButton::clicked, this, [this, click] { (model_.*click)(); });
    else
      connect(button, &QPushButton::clicked, this, [this] { close(); });
  }

  auto* languageCaption = new QLabel(this);
  languageCaption->setObjectName("Label4");
  languageCaption->setGeometry(80, 470, 224, 20);
  auto* languages = new QComboBox(this);
  languages->setObjectName("ComboBox1");
  languages->setGeometry(312, 468, 88, 24);
  languageCaption->setBuddy(languages);
  // textActivated reports a choice made by the user, not a change of index made by refresh().
  connect(languages, &QComboBox::textActivated, this, [this](const QString& code) {
    if (!refreshing_) model_.ComboBox1Change(code.toStdString());
  });

  buildPanel();
}

// The acknowledgements: heading, introduction, the projects (a picture or a
// link each, both opening the project's page), closing words.
void HelpWindow::buildPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setGeometry(kPanel);
  // A child of the panel but not an item of its layout, so applyLanguage() does not delete it with
  // the texts.
  auto* glass = new QLabel(panel);
  glass->setObjectName("Image8");
  glass->setGeometry(panel->rect());
  glass->setScaledContents(true);
  glass->hide();
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(6);
  applyLanguage();
}

// Rebuilds the panel from nothing on each call: the old labels and buttons are deleted, then made
// again from the model's current texts.
void HelpWindow::applyLanguage() {
  auto* panel = control<QFrame>("Panel1");
  QLayout* layout = panel->layout();
  // takeAt() hands over the layout item but does not delete its widget, so both are deleted here.
  // The spacer has no widget, and deleting a null pointer does nothing.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const AcknowledgementsPanel texts = model_.Panel1();
  auto addText = [&](const std::string& text, const char* name, bool bold) {
    auto* label = new QLabel(qt(text), panel);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (bold) label->setStyleSheet("font-weight: bold;");
    layout->addWidget(label);
  };
  addText(texts.heading, "ThanksHeading", true);
  addText(texts.introduction, "ThanksIntroduction", false);
  for (size_t i = 0; i < texts.entries.size(); ++i) {
    const Acknowledgement& entry = texts.entries[i];
    const QString hint = qt(entry.project + " \u2014 " + entry.what);
    QAbstractButton* button = nullptr;
    if (!entry.picture.empty()) {
      auto* picture = new PictureButton(panel);
      const QPixmap logo = dataPicture(entry.picture);
      picture->setPictures(logo, QPixmap());
      // The size is in device-independent pixels: a 300 by 96 logo with a pixel ratio of 2 gives a
      // 150 by 48 button. A logo that did not load still leaves a button of that size to click.
      picture->setFixedSize(logo.isNull() ? QSize(150, 48) : logo.deviceIndependentSize().toSize());
      button = picture;
    } else {
      // The empty rectangle does not matter, since the layout sets the geometry; the object name
      // is set below for both kinds of button.
      button = addLink(panel, "", {});
      button->setText(qt(entry.project));
    }
    button->setObjectName(QString("Thanks%1").arg(i));
    button->setToolTip(hint);
    button->setAccessibleName(qt(entry.project));
    // The index is captured by value and refers to the entries' order in Panel1(), which
    // Panel1Click() must share.
    connect(button, &QAbstractButton::clicked, this, [this, i] { model_.Panel1Click(i); });
    layout->addWidget(button);
  }
  // Takes up the spare height, which pushes the closing words to the bottom of the panel.
  layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  addText(texts.closing, "ThanksClosing", false);
  control("Image8")->lower();
  refresh();
}

void HelpWindow::applyGraphics(bool graphicsOn) {
  auto* background = control<QLabel>("Image7");
  // A null pixmap drops the picture when graphics are off, so a hidden label does not keep it.
  background->setPixmap(graphicsOn ? loadPicture(workDir_, "Fond.jpg") : QPixmap());
  background->setVisible(graphicsOn);
  background->lower();
  auto* glass = control<QLabel>("Image8");
  glass->setPixmap(graphicsOn ? loadPicture(workDir_, "Form6_glassy.jpg") : QPixmap());
  glass->setVisible(graphicsOn);
  glass->lower();
}

void HelpWindow::refresh() {
  refreshing_ = true;
  const HelpWindowState& state = model_.state();
  auto* memo = control<QPlainTextEdit>("Memo1");
  // Setting the text again would send the reader back to the top of the memo, so an unchanged text
  // is left alone.
  if (memo->toPlainText() != qt(state.Memo1)) memo->setPlainText(qt(state.Memo1));
  auto* graphics = control<QPushButton>("dxButton6");
  graphics->setText(qt(state.dxButton6Caption));
  graphics->setToolTip(qt(state.dxButton6Hint));
  control<QToolButton>("LabelURL4")->setText(qt(model_.LabelURL4()));
  auto* languages = control<QComboBox>("ComboBox1");
  const QSignalBlocker quiet(languages);
  if (languages->count() != static_cast<int>(state.ComboBox1Items.size())) {
    languages->clear();
    for (const std::string& code : state.ComboBox1Items) languages->addItem(qt(code));
  }
  // findText() gives -1 for a code that is not in the list, and the box then shows no selection.
  languages->setCurrentIndex(languages->findText(qt(state.ComboBox1Text)));
  refreshing_ = false;
}

void HelpWindow::open() {
  // On a 1920 by 1080 area starting at 0,0 the centres are 959,539 and 426,302, so the window
  // moves to 533,237.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // The model's show event runs while the window is still hidden, so its first appearance already
  // has the refreshed state.
  model_.FormShow();
  refresh();
  show();
  raise();
  activateWindow();
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  model_.FormClose();
  event->accept();
  // An empty std::function would throw if called. Qt hides the window after this handler returns,
  // so the callback runs while it is still visible.
  if (closed_) closed_();
}

}  // namespace velmora
