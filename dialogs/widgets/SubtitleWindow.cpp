/*
 * Creates the stream and subtitle window's controls from two tables and redraws them from
 * SubtitleWindowModel. The tables fix each control's horizontal place and size, while the model
 * supplies its top, visibility and content, so one set of widgets serves the different layouts.
 * User events call the model, the bridge signals a change, and refresh() copies the whole state
 * back. The widgets are made once in build(), which must run before the first refresh() because
 * that finds them by name.
 */
#include "dialogs/widgets/SubtitleWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include "app/widgets/WindowFont.h"

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

constexpr int kLeft = 16;
constexpr int kInnerWidth = SubtitleWindowModel::kListWidth;

// Where each control sits across the window, and how big it is; the model
// gives the top.
struct ControlPlace {
  const char* name;
  // Points at a member, not at a value, so each refresh reads the current state of whichever model
  // the window holds.
  SubtitleControl SubtitleWindowModel::*state;
  int left, width, height;
};
// Edit1 ends at kLeft + kInnerWidth - 40 and dxButton5 starts at kLeft + kInnerWidth - 33, so 7
// pixels lie between them and the button ends flush with the lists.
const ControlPlace kControls[] = {
    {"Label27", &SubtitleWindowModel::Label27, kLeft, kInnerWidth, 24},
    {"Label1", &SubtitleWindowModel::Label1, kLeft, kInnerWidth, 24},
    {"dxButton1", &SubtitleWindowModel::dxButton1, kLeft, kInnerWidth, 28},
    {"dxButton2", &SubtitleWindowModel::dxButton2, kLeft, kInnerWidth, 28},
    {"dxButton3", &SubtitleWindowModel::dxButton3, kLeft, kInnerWidth, 28},
    {"Label11", &SubtitleWindowModel::Label11, kLeft, kInnerWidth, 16},
    {"Edit1", &SubtitleWindowModel::Edit1, kLeft, kInnerWidth - 40, 22},
    {"dxButton5", &SubtitleWindowModel::dxButton5, kLeft + kInnerWidth - 33, 33, 34},
    // The size and code-page row: each caption as wide as the row allows
    // beside its list, so that every language's word fits.
    {"Label12", &SubtitleWindowModel::Label12, kLeft, 52, 18},
    {"Label2", &SubtitleWindowModel::Label2, 130, 51, 18},
};

// Exactly one of `select` and `change` is set in each row. It decides the kind of widget as well
// as the handler: `select` makes a list that reports a row number, `change` a drop-down box that
// reports its text.
struct ListPlace {
  const char* name;
  SubtitleList SubtitleWindowModel::*state;
  int left, width, height;
  void (SubtitleWindowModel::*select)(int);  // nullptr: a drop-down list
  void (SubtitleWindowModel::*change)(const std::string&);
};
// The boxes share a row with their captions: Label12 covers 16 to 68 and ComboBox3 70 to 122, then
// Label2 covers 130 to 181 and ComboBox2 183 to 273.
const ListPlace kLists[] = {
    {"ListBox1", &SubtitleWindowModel::ListBox1, kLeft, kInnerWidth,
     SubtitleWindowModel::kListHeight, &SubtitleWindowModel::selectAudio, nullptr},
    {"ListBox2", &SubtitleWindowModel::ListBox2, kLeft, kInnerWidth,
     SubtitleWindowModel::kListHeight, &SubtitleWindowModel::selectDvdSubtitle, nullptr},
    {"ListBox3", &SubtitleWindowModel::ListBox3, kLeft, kInnerWidth,
     SubtitleWindowModel::kListHeight, &SubtitleWindowModel::selectEmbeddedSubtitle, nullptr},
    {"ComboBox3", &SubtitleWindowModel::ComboBox3, 70, 52, 24, nullptr,
     &SubtitleWindowModel::ComboBox3Change},
    {"ComboBox2", &SubtitleWindowModel::ComboBox2, 183, 90, 24, nullptr,
     &SubtitleWindowModel::ComboBox2Change},
};

QStringList itemsOf(const SubtitleList& list) {
  QStringList items;
  for (const std::string& item : list.items) items << qt(item);
  return items;
}

// The list shows `items` already (a redraw keeps its scroll position).
bool holds(const QListWidget& list, const QStringList& items) {
  // Equal counts also guarantee that item(i) exists for each index in the loop below.
  if (list.count() != items.size()) return false;
  for (int i = 0; i < items.size(); ++i)
    if (list.item(i)->text() != items[i]) return false;
  return true;
}

}  // namespace

SubtitleWindow::SubtitleWindow(SubtitleWindowModel& model)
    : AppWindow(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowStaysOnTopHint),
      model_(model),
      bridge_(model) {
  setObjectName("Form5");
  setFont(windowFont());
  build();
  connect(&bridge_, &ModelBridge::changed, this, [this] { refresh(); });
  // Both functions are handed to the bridge, which runs the model's timer; the window keeps no
  // timer of its own.
  bridge_.driveTimer([this] { return model_.Timer1(); }, [this] { model_.Timer1Timer(); });
  refresh();
}

// The kind of widget follows from the name: a "Label" prefix gives a label, Edit1 the read-only
// field, and the rest become push buttons. A new row in kControls must fit this scheme, and a new
// button also needs a line in the handler table.
void SubtitleWindow::build() {
  for (const ControlPlace& place : kControls) {
    QWidget* widget = nullptr;
    const QString name = QString::fromLatin1(place.name);
    if (name.startsWith("Label")) {
      widget = new QLabel(this);
    } else if (name == "Edit1") {
      auto* field = new QLineEdit(this);
      field->setReadOnly(true);
      widget = field;
    } else {
      widget = new QPushButton(this);
    }
    widget->setObjectName(name);
  }
  const std::pair<const char*, void (SubtitleWindowModel::*)()> buttons[] = {
      {"dxButton1", &SubtitleWindowModel::dxButton1Click},
      {"dxButton2", &SubtitleWindowModel::dxButton2Click},
      {"dxButton3", &SubtitleWindowModel::dxButton3Click},
      {"dxButton5", &SubtitleWindowModel::dxButton5Click}};
  for (const auto& [name, handler] : buttons)
    connect(control<QPushButton>(name), &QPushButton::clicked, this,
            [this, handler] { (model_.*handler)(); });

  for (const ListPlace& place : kLists) {
    if (place.select) {
      auto* list = new QListWidget(this);
      list->setObjectName(place.name);
      // Capturing the row by reference is sound because kLists has static storage.
      // currentRowChanged also fires for changes made in code, so refreshing_ holds those back.
      connect(list, &QListWidget::currentRowChanged, this, [this, &place](int row) {
        if (!refreshing_) (model_.*place.select)(row);
      });
    } else {
      auto* box = new QComboBox(this);
      box->setObjectName(place.name);
      // textActivated comes from a choice by the user and not from setCurrentIndex(), so this
      // handler needs no check of the flag.
      connect(box, &QComboBox::textActivated, this,
              [this, &place](const QString& text) { (model_.*place.change)(text.toStdString()); });
    }
  }
}

void SubtitleWindow::refresh() {
  refreshing_ = true;
  for (const ControlPlace& place : kControls) {
    const SubtitleControl& state = model_.*place.state;
    QWidget* widget = control(place.name);
    widget->setGeometry(place.left, state.top, place.width, place.height);
    widget->setVisible(state.visible);
    widget->setEnabled(state.enabled);
    widget->setToolTip(qt(state.hint));
    // The three casts exclude one another, so the text goes to the one that matches the widget's
    // class.
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(qt(state.text));
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(qt(state.text));
    if (auto* field = qobject_cast<QLineEdit*>(widget)) field->setText(qt(state.text));
  }
  for (const ListPlace& place : kLists) {
    const SubtitleList& state = model_.*place.state;
    QWidget* widget = control(place.name);
    widget->setGeometry(place.left, state.top, place.width, place.height);
    widget->setVisible(state.visible);
    // Clearing, filling and selecting would each emit signals that look like a user's choice. The
    // blocker ends with this pass of the loop, so each list is silenced just while it is updated.
    const QSignalBlocker quiet(widget);
    const QStringList items = itemsOf(state);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
      // Refilling would lose the scroll position, so the items are replaced when they differ and
      // the selection is set either way.
      if (!holds(*list, items)) {
        list->clear();
        list->addItems(items);
      }
      // A selection of -1 leaves the list without a current row.
      list->setCurrentRow(state.selected);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
      if (box->count() != items.size()) {
        box->clear();
        box->addItems(items);
      }
      box->setCurrentIndex(state.selected);
    }
  }
  refreshing_ = false;
  setWindowTitle(qt(model_.caption()));
  // The size must be set before followVisibility(), which centres the window by its rect().
  setFixedSize(model_.width(), model_.height());
  followVisibility();
}

// Compares the model's visibility with the window's and acts on a difference, so a window already
// open stays where the user put it. hide() sends no close event, so a close that began in the
// model does not come back to it through closeEvent().
void SubtitleWindow::followVisibility() {
  if (model_.visible() && !isVisible()) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
  } else if (!model_.visible() && isVisible()) {
    hide();
  }
}

void SubtitleWindow::closeEvent(QCloseEvent* event) {
  // Keeps the model in step when the user closes the window; a refresh while it still counted as
  // visible would open the window again.
  model_.close();
  event->accept();
}

}  // namespace velmora
