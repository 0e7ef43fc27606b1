/*
 * Builds a fixed-size window from tables and keeps it in step with a FileInformationModel. The
 * tables give the object name, place and data source of the widgets; build() creates them, and the
 * later methods find them again by those names, so build() has to come first. Clicks are passed to
 * the model, and its change signal leads to refresh(), which rewrites fields and verdict pictures
 * and then shows or hides the window.
 */
#include "media/widgets/FileInformationWindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/widgets/PictureButton.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowFont.h"
#include "app/widgets/WindowTexts.h"
#include "core/LangTexts.h"

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// One line of a group: caption, field and, for a judged field, its picture.
// A caption without a language key is a fixed text of the message table.
struct Row {
  // An object name, like field below: build() sets it and the other methods look the widget up by
  // it.
  const char* label;
  const char* fixedCaption;  // message name, or nullptr: the language's caption
  const char* field;
  // A pointer to member, so that one loop in refresh() can fill every field from the model's
  // record.
  std::string FileInfoFields::*text;
  // When empty, build() creates no picture button for the row.
  std::optional<Judged> judged;
};

// Table order is the order on screen. Ten rows end at 22 + 9 * 27 + 22 = 287 in a box 300 high; an
// eleventh would end at 314 and be cut off. Each Judged value below kJudgedCount needs its row in
// one of these tables, because refreshPictures() looks up a button for each.
const Row kVideoRows[] = {
    {"Label1", nullptr, "Edit2", &FileInfoFields::Edit2, std::nullopt},
    {"Label2", nullptr, "Edit9", &FileInfoFields::Edit9, Judged::Compressor},
    {"Label3", nullptr, "Edit5", &FileInfoFields::Edit5, Judged::FourCC},
    {"Label5", nullptr, "Edit6", &FileInfoFields::Edit6, Judged::Width},
    {"Label6", nullptr, "Edit7", &FileInfoFields::Edit7, Judged::Height},
    {"Label4", nullptr, "Edit4", &FileInfoFields::Edit4, Judged::Duration},
    {"Label12", "Caption_Framerate", "Edit12", &FileInfoFields::Edit12, Judged::FrameRate},
    {"Label14", "Caption_Bitrate", "Edit14", &FileInfoFields::Edit14, Judged::VideoBitrate},
    {"Label16", "Caption_PixelsPerSecond", "Edit16", &FileInfoFields::Edit16, Judged::PixelRate},
    {"Label17", "Caption_AspectRatio", "Edit17", &FileInfoFields::Edit17, Judged::Aspect},
};
// Six rows end at 22 + 5 * 27 + 22 = 179, which just fits the box height of 180.
const Row kAudioRows[] = {
    {"Label7", nullptr, "Edit23", &FileInfoFields::Edit23, std::nullopt},
    {"Label10", nullptr, "Edit10", &FileInfoFields::Edit10, Judged::AudioCodec},
    {"Label15", "Caption_Bitrate", "Edit15", &FileInfoFields::Edit15, Judged::AudioBitrate},
    {"Label9", nullptr, "Edit13", &FileInfoFields::Edit13, Judged::Channels},
    {"Label8", "Caption_Streams", "Edit8", &FileInfoFields::Edit8, Judged::Streams},
    {"Label11", nullptr, "Edit11", &FileInfoFields::Edit11, Judged::Frequency},
};
// Wide rows are 44 apart, so the second field ends at 20 + 44 + 18 + 22 = 104 of 112.
const Row kSystemRows[] = {
    {"Label13", nullptr, "Edit1", &FileInfoFields::Edit1, std::nullopt},
    {"Label25", nullptr, "Edit3", &FileInfoFields::Edit3, std::nullopt},
};

struct Group {
  const char* name;
  const char* glass;  // its picture in the decorated look
  QRect place;
  const Row* rows;
  std::size_t count;
  bool wideFields;  // the caption above a field as wide as the group
};
const Group kGroups[] = {
    {"GroupBox1", "Form7_glassy1.jpg", {8, 8, 272, 300}, kVideoRows, std::size(kVideoRows), false},
    {"GroupBox2",
     "Form7_glassy2.jpg",
     {288, 8, 264, 180},
     kAudioRows,
     std::size(kAudioRows),
     false},
    {"GroupBox3",
     "Form7_glassy3.jpg",
     {288, 196, 264, 112},
     kSystemRows,
     std::size(kSystemRows),
     true},
};

// The picture items of a verdict, normal and highlighted.
std::pair<const char*, const char*> verdictPictures(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted:
      return {"Verdict_accepted", "Verdict_accepted_over"};
    case Verdict::Rejected:
      return {"Verdict_rejected", "Verdict_rejected_over"};
    case Verdict::Doubtful:
      return {"Verdict_doubtful", "Verdict_doubtful_over"};
    case Verdict::None:
      break;
  }
  // Reached for None. The names are empty rather than null because refreshPictures() builds
  // strings from them without a test.
  return {"", ""};
}

QLineEdit* addField(QWidget* parent, const char* name, const QRect& place) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setGeometry(place);
  return field;
}

}  // namespace

FileInformationWindow::FileInformationWindow(FileInformationModel& model, std::string workDir)
    : AppWindow(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowStaysOnTopHint),
      model_(model),
      workDir_(std::move(workDir)),
      bridge_(model) {
  setObjectName("Form7");
  setFont(windowFont());
  // Set before build(), which takes the background's size from rect().
  setFixedSize(kWidth, kHeight);
  build();
  connect(&bridge_, &ModelBridge::changed, this, [this] { refresh(); });
  bridge_.driveTimer([this] { return model_.playerWatch(); }, [this] { model_.playerWatchTick(); });
  // The connection only reports later changes, so the first fill is made here. It also opens the
  // window if the model already counts as visible.
  refresh();
}

void FileInformationWindow::build() {
  // Created first, because later siblings are stacked above it; the groups and buttons thus stay
  // in front of the picture.
  auto* background = new QLabel(this);
  background->setObjectName("Fond");
  background->setGeometry(rect());
  background->setScaledContents(true);
  for (const Group& group : kGroups) {
    auto* box = new QGroupBox(this);
    box->setObjectName(group.name);
    box->setGeometry(group.place);
    auto* glass = new QLabel(box);
    // The name is the file name up to its first dot: "Form7_glassy1.jpg" gives "Form7_glassy1".
    // applyGraphics() makes the same cut to find the label, so the two must agree.
    glass->setObjectName(QString::fromLatin1(group.glass).section('.', 0, 0));
    glass->setGeometry(box->rect());
    glass->setScaledContents(true);
    const int fieldWidth = group.wideFields ? group.place.width() - 16 : 110;
    for (std::size_t i = 0; i < group.count; ++i) {
      const Row& row = group.rows[i];
      const int top =
          group.wideFields ? 20 + static_cast<int>(i) * 44 : 22 + static_cast<int>(i) * 27;
      auto* label = new QLabel(box);
      label->setObjectName(row.label);
      label->setGeometry(8, top + 3, group.wideFields ? fieldWidth : 116, 16);
      const QRect fieldPlace =
          group.wideFields ? QRect(8, top + 18, fieldWidth, 22) : QRect(126, top, fieldWidth, 22);
      addField(box, row.field, fieldPlace);
      if (!row.judged) continue;
      auto* picture = new PictureButton(box);
      picture->setObjectName(pictureName(*row.judged));
      picture->setGeometry(fieldPlace.right() + 6, top + 1, 20, 20);
      // Captured by value below, so each button keeps its own subject after the loop has moved on.
      const Judged judged = *row.judged;
      connect(picture, &QAbstractButton::clicked, this,
              [this, judged] { model_.pictureClick(judged); });
    }
  }
  auto* play = new QPushButton(this);
  play->setObjectName("dxButton13");
  play->setGeometry(8, 318, 160, 28);
  connect(play, &QPushButton::clicked, this, [this] { model_.dxButton13Click(); });
  auto* close = new QPushButton(this);
  close->setObjectName("dxButton5");
  close->setGeometry(kWidth - 168, 318, 160, 28);
  connect(close, &QPushButton::clicked, this, [this] { model_.dxButton5Click(); });
  // Even with empty texts this sets the fixed captions, which come from the message table.
  applyLanguage({});
}

void FileInformationWindow::applyLanguage(const WindowTexts& texts) {
  // Runs before the fixed captions, so they win where both supply a text for the same label.
  applyWindowTexts(*this, texts);
  for (const Group& group : kGroups)
    for (std::size_t i = 0; i < group.count; ++i)
      if (const char* fixed = group.rows[i].fixedCaption)
        control<QLabel>(group.rows[i].label)->setText(qt(Lang(fixed)));
}

void FileInformationWindow::applyGraphics(bool graphicsOn) {
  auto* background = control<QLabel>("Fond");
  // Without graphics an empty pixmap replaces the picture, so a hidden label does not hold on to
  // it.
  background->setPixmap(graphicsOn ? loadPicture(workDir_, "Fond.jpg") : QPixmap());
  background->setVisible(graphicsOn);
  for (const Group& group : kGroups) {
    const QString glassName = QString::fromLatin1(group.glass).section('.', 0, 0);
    auto* glass = findChild<QLabel*>(glassName);
    glass->setPixmap(graphicsOn ? loadPicture(workDir_, group.glass) : QPixmap());
    glass->setVisible(graphicsOn);
    control(group.name)->setStyleSheet(graphicsOn ? "QGroupBox { background: white; }" : "");
  }
}

void FileInformationWindow::refresh() {
  const FileInfoFields& fields = model_.fields();
  for (const Group& group : kGroups)
    for (std::size_t i = 0; i < group.count; ++i) {
      const Row& row = group.rows[i];
      control<QLineEdit>(row.field)->setText(qt(fields.*row.text));
    }
  refreshPictures();
  // Last, so that a window about to open already has its fields and pictures filled.
  followVisibility();
}

void FileInformationWindow::refreshPictures() {
  for (std::size_t i = 0; i < kJudgedCount; ++i) {
    // The cast needs the Judged values to run from 0 without gaps.
    const auto judged = static_cast<Judged>(i);
    const VerdictPicture& state = model_.picture(judged);
    auto* button = control<PictureButton>(pictureName(judged));
    const auto [normal, over] = verdictPictures(state.verdict);
    // The property remembers the picture name last set, so pictures are loaded only when the
    // verdict changes. On a new button it is unset and reads as an empty string, which equals the
    // name for None, so nothing is loaded then.
    if (button->property("verdict").toString() != QLatin1String(normal)) {
      button->setProperty("verdict", QLatin1String(normal));
      button->setPictures(dataPicture(normal), dataPicture(over));
    }
    button->setVisible(state.verdict != Verdict::None);
    // An empty string removes the tooltip once the hint is no longer to be shown.
    button->setToolTip(state.hintShown ? qt(state.hint) : QString());
  }
}

// Showing, hiding and the place on top follow the model. A window changes
// its place on top only by being shown again.
void FileInformationWindow::followVisibility() {
  const bool onTop = model_.stayOnTop();
  // Once the native window exists, a flag is changed only when it differs, because setWindowFlag()
  // hides a window that is on screen. Before that, the branch below can set it freely.
  if (testAttribute(Qt::WA_WState_Created) &&
      windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (model_.visible()) show();
  } else if (!testAttribute(Qt::WA_WState_Created)) {
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  }
  if (model_.visible() && !isVisible()) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    // From here on isVisible() is true, so a refresh caused by FormActivate() does not enter this
    // branch again.
    show();
    // The activation fills the fields and may show a message: after the
    // show has been drawn, not inside this redraw.
    QMetaObject::invokeMethod(
        this, [this] { model_.FormActivate(); }, Qt::QueuedConnection);
  } else if (!model_.visible() && isVisible()) {
    hide();
  }
}

void FileInformationWindow::closeEvent(QCloseEvent* event) {
  // The model is told only while it still counts the window as visible, so a close it made itself
  // is not sent back to it.
  if (model_.visible()) model_.close();
  event->accept();
}

}  // namespace velmora
