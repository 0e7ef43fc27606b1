#include "dialogs/widgets/QtDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetsApplication.h"

namespace velmora {
namespace {

// Answers the next modal dialog of type Dialog once it shows, is the active
// window (so its focus has settled where a user finds it: a file dialog's
// name field) and `ready` holds: `answer` looks at it and closes it. A dialog
// the answer left open is cancelled, so a test never hangs on it.
template <typename Dialog>
void answerNext(
    std::function<void(Dialog&)> answer,
    std::function<bool(Dialog&)> ready = [](Dialog&) { return true; }) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, ready] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow() || !ready(*dialog)) return;
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  timer->start();
}

// The row of `name` in a file dialog's list, invalid until the dialog's model
// has listed it: the model reads the folder in a thread of its own, after the
// dialog shows.
QModelIndex listedFile(QFileDialog& dialog, const QString& name) {
  const auto* list = dialog.findChild<QListView*>("listView");
  const QAbstractItemModel* model = list->model();
  for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
    const QModelIndex index = model->index(row, 0, list->rootIndex());
    if (index.data().toString() == name) return index;
  }
  return {};
}

// Clicks `name` in the file dialog's list, as a user picks a file.
void pickListedFile(QFileDialog& dialog, const QString& name) {
  dialog.findChild<QListView*>("listView")
      ->selectionModel()
      ->select(listedFile(dialog, name),
               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The dialog's Open or Save button (QFileDialog::accept is protected; it is
// QDialog's virtual accept).
void pressAccept(QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); }

struct ShownBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The box `show` opens, closed with its `button`.
ShownBox boxShownBy(const std::function<void()>& show,
                    QMessageBox::StandardButton button = QMessageBox::Ok) {
  ShownBox shown;
  answerNext<QMessageBox>([&](QMessageBox& box) {
    shown = {box.windowTitle(), box.text(), box.icon()};
    // For NoButton there is no button to press. The box then stays open and answerNext() rejects
    // it, which is how a test closes a box without choosing.
    if (QAbstractButton* pressed = box.button(button)) pressed->click();
  });
  show();
  return shown;
}

class QtDialogsTest : public ::testing::Test {
 protected:
  // Declared first, so the application exists before any dialog is made.
  QApplication& app = test::widgetsApplication();
  QtDialogs dialogs;
  std::string dir = test::makeTempDir("dialogs");
};

TEST_F(QtDialogsTest, BoxesShowTheirLinesUnderTheirTitle) {
  // The program's texts separate lines with "\r", and the box must show "\n" instead. showError
  // takes no title, and its box is expected to carry the program's name.
  const struct {
    const char* what;
    std::function<void(Dialogs&)> show;
    const char* title;
    const char* text;
    QMessageBox::Icon icon;
  } cases[] = {
      {"message", [](Dialogs& d) { d.showMessage("first\rsecond", ""); }, "Velmora",
       "first\nsecond", QMessageBox::Information},
      {"titled message", [](Dialogs& d) { d.showMessage("taken", "Attention !"); }, "Attention !",
       "taken", QMessageBox::Information},
      {"error", [](Dialogs& d) { d.showError("cannot read\r/films/a.avi"); }, "Velmora",
       "cannot read\n/films/a.avi", QMessageBox::Critical},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ShownBox shown = boxShownBy([&] { c.show(dialogs); });
    EXPECT_EQ(shown.title.toStdString(), c.title);
    EXPECT_EQ(shown.text.toStdString(), c.text);
    EXPECT_EQ(shown.icon, c.icon);
  }
}

TEST_F(QtDialogsTest, OnlyYesAnswersAQuestionWithYes) {
  const struct {
    QMessageBox::StandardButton pressed;
    bool yes;
  } cases[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::NoButton, false}};
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so the check fails if the answer is never
    // assigned.
    bool answer = !c.yes;
    const ShownBox shown =
        boxShownBy([&] { answer = dialogs.askYesNo("Replace it?\rIt exists.", ""); }, c.pressed);
    EXPECT_EQ(answer, c.yes) << c.pressed;
    EXPECT_EQ(shown.text.toStdString(), "Replace it?\nIt exists.");
  }
}

TEST_F(QtDialogsTest, SaveDialogFollowsItsDescriptionAndAddsTheExtension) {
  test::writeFile(dir + "/tasks.vlm", "old");  // replaced without a question
  const FileDialogSpec spec{.title = "Save a task list",
                            .filter = "Velmora file|*.vlm",
                            .fileName = "Velmora_tasks.vlm",
                            .defaultExtension = "vlm",
                            .folder = dir};
  answerNext<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Save a task list");
    EXPECT_EQ(d.nameFilters(), QStringList{"Velmora file (*.vlm)"});
    EXPECT_EQ(d.directory().absolutePath().toStdString(), dir);
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    // Typed over the proposed name (selectFile leaves a name field that has
    // the focus alone, as it would a name being typed).
    d.findChild<QLineEdit*>("fileNameEdit")->setText("tasks");
    pressAccept(d);
  });
  EXPECT_EQ(dialogs.saveFile(spec), dir + "/tasks.vlm");

  answerNext<QFileDialog>([](QFileDialog& d) { d.reject(); });
  EXPECT_EQ(dialogs.saveFile(spec), std::nullopt);
}

TEST_F(QtDialogsTest, OpenDialogsGiveOneFileOrSeveral) {
  test::writeFile(dir + "/a.avi", "a");
  test::writeFile(dir + "/b.avi", "b");
  const FileDialogSpec spec{.filter = "Video file|*.avi;*.mpg", .folder = dir};

  answerNext<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(d.nameFilters(), QStringList{"Video file (*.avi *.mpg)"});
    d.findChild<QLineEdit*>("fileNameEdit")->setText("\"a.avi\" \"b.avi\"");
    pressAccept(d);
  });
  EXPECT_EQ(dialogs.openFiles(spec), (std::vector<std::string>{dir + "/a.avi", dir + "/b.avi"}));

  // A file picked from the list: the folder must have been listed first.
  answerNext<QFileDialog>(
      [&](QFileDialog& d) {
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        pickListedFile(d, "b.avi");
        pressAccept(d);
      },
      [](QFileDialog& d) { return listedFile(d, "b.avi").isValid(); });
  EXPECT_EQ(dialogs.openFile(spec), dir + "/b.avi");

  answerNext<QFileDialog>([](QFileDialog& d) { d.reject(); });
  EXPECT_TRUE(dialogs.openFiles(spec).empty());
}

}  // namespace
}  // namespace velmora
