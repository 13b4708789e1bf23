#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ProgramInfo.h"
#include "settings/History.h"
#include "settings/HistoryBox.h"
#include "settings/iniFile.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/RowName.h"
#include "ui/qt/BrowseDirectorysOnly.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/OpenFileDialog.h"

namespace sorvane {

namespace {

namespace fs = std::filesystem;

// Stands for "the program's folder" in the table rows below.
const QString kProgramFolder = QStringLiteral("<program folder>");

struct FolderPickRow {
  const char* name;
  QString boxText;
  QString answer;  // what the user chose; empty for a cancel
  QString expectedInitialDir;
  QString expectedBoxText;
};
void PrintTo(const FolderPickRow& row, std::ostream* out) {
  *out << row.name;
}

QString Resolve(const QString& text) {
  return text == kProgramFolder ? QString::fromStdU16String(platform::ProgramFolder()) : text;
}

class FolderPickTest : public testing::TestWithParam<FolderPickRow> {};

TEST_P(FolderPickTest, OpensOnTheInitialFolderAndFillsTheBox) {
  const FolderPickRow& row = GetParam();
  FakeFolderDialog dialog(row.answer);

  const QString boxText = BrosweCmdClick(nullptr, row.boxText, Resolve(kProgramFolder), dialog);

  EXPECT_EQ(dialog.calls, 1);
  EXPECT_EQ(dialog.seenTitle, QStringLiteral("选择一个目录："));
  EXPECT_EQ(dialog.seenInitialDir, Resolve(row.expectedInitialDir));
  EXPECT_EQ(boxText, Resolve(row.expectedBoxText));
}

INSTANTIATE_TEST_SUITE_P(
    BrosweCmd, FolderPickTest,
    testing::Values(FolderPickRow{"EmptyBoxCancelledGivesProgramFolder", QString(), QString(),
                                  kProgramFolder, kProgramFolder},
                    FolderPickRow{"SpacesOnlyBoxCancelledGivesProgramFolder", QStringLiteral("   "),
                                  QString(), kProgramFolder, kProgramFolder},
                    FolderPickRow{"FolderInBoxCancelledStaysUntrimmed",
                                  QStringLiteral(" /srv/data "), QString(),
                                  QStringLiteral(" /srv/data "), QStringLiteral(" /srv/data ")},
                    FolderPickRow{"ChoiceReplacesBoxText", QStringLiteral("/srv/data"),
                                  QStringLiteral("/home/lin/项目"), QStringLiteral("/srv/data"),
                                  QStringLiteral("/home/lin/项目")},
                    FolderPickRow{"BlankChoiceKeepsInitialFolder", QString(), QStringLiteral("  "),
                                  kProgramFolder, kProgramFolder}),
    RowName);

TEST(BrosweCmd, ProgramFolderHasNoFinalSeparator) {
  FakeFolderDialog dialog{QString()};
  const QString boxText = BrosweCmdClick(nullptr, QString(), Resolve(kProgramFolder), dialog);
  ASSERT_FALSE(boxText.isEmpty());
  EXPECT_NE(boxText.back(), QChar(platform::kPathSeparator));
}

// A list-with-text box on plain vectors, as the window's combo boxes behave.
class VectorBox final : public HistoryBox {
 public:
  VectorBox(std::u16string text, std::vector<std::u16string> entries)
      : text_(std::move(text)), entries_(std::move(entries)) {}

  std::u16string Text() const override { return text_; }
  void SetText(const std::u16string& text) override { text_ = text; }
  std::vector<std::u16string> Entries() const override { return entries_; }
  void ClearEntries() override { entries_.clear(); }
  void AppendEntry(const std::u16string& entry) override { entries_.push_back(entry); }

 private:
  std::u16string text_;
  std::vector<std::u16string> entries_;
};

// The editor picker wired as the window wires it: the box, then SaveHistory on a temporary
// settings file that does not exist yet.
class EditorPickTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvane-pick-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    iniPath_ = (folder_ / "sorvane.ini").u16string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Pick(FileDialog& dialog) {
    BrowseEditorCmdClick(
        nullptr, [this](const QString& text) { editor_.SetText(text.toStdU16String()); },
        [this] {
          SaveHistory({folderBox_, filterBox_, patternBox_, editor_}, iniPath_, 15);
        },
        dialog);
  }

  std::u16string Stored(const std::u16string& key) {
    return ReadIniValue(u"Editor", key, u"<none>", iniPath_);
  }

  fs::path folder_;
  std::u16string iniPath_;
  VectorBox folderBox_{u"/srv/data", {}};
  VectorBox filterBox_{u"txt", {}};
  VectorBox patternBox_{u"needle", {}};
  VectorBox editor_{u"/usr/bin/old-editor", {u"/usr/bin/old-editor"}};
};

TEST_F(EditorPickTest, ChoiceGoesOnTopOfTheHistoryAndIsWrittenBeforeAnySearch) {
  FakeFileDialog dialog(QStringLiteral("  /opt/编辑器/edit  "));

  Pick(dialog);

  EXPECT_EQ(dialog.seenTitle, QStringLiteral("选择编辑器"));
  EXPECT_EQ(editor_.Text(), u"/opt/编辑器/edit");
  EXPECT_EQ(editor_.Entries(),
            (std::vector<std::u16string>{u"/opt/编辑器/edit", u"/usr/bin/old-editor"}));
  ASSERT_TRUE(fs::exists(iniPath_));
  EXPECT_EQ(Stored(u"01"), u"/opt/编辑器/edit");
  EXPECT_EQ(Stored(u"02"), u"/usr/bin/old-editor");
}

TEST_F(EditorPickTest, CancelLeavesTheBoxAndTheSettingsFileAlone) {
  FakeFileDialog dialog{QString()};

  Pick(dialog);

  EXPECT_EQ(dialog.calls, 1);
  EXPECT_EQ(editor_.Text(), u"/usr/bin/old-editor");
  EXPECT_EQ(folderBox_.Entries(), std::vector<std::u16string>{});
  EXPECT_FALSE(fs::exists(iniPath_));
}

TEST(EditorFilters, ProgramsFirstThenAllFiles) {
  const QStringList filters = EditorFilters().split(QStringLiteral(";;"));
  ASSERT_EQ(filters.size(), 2);
  EXPECT_TRUE(filters[0].startsWith(QStringLiteral("程序 (")));
  EXPECT_TRUE(filters[1].startsWith(QStringLiteral("所有文件 (")));
  // Programs have no extension here, so a "*.exe" filter would hide every one of them.
  EXPECT_EQ(filters[0], QStringLiteral("程序 (*)"));
}

// Runs action while a timer answers the first modal file dialog that opens with respond,
// which must close it.
template <typename Action>
auto WithModalFileDialog(const std::function<void(QFileDialog&)>& respond, Action action) {
  QTimer timer;
  bool answered = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && !answered) {
      answered = true;
      respond(*dialog);
    }
  });
  timer.start(10);
  auto result = action();
  timer.stop();
  EXPECT_TRUE(answered) << "no modal file dialog opened";
  return result;
}

class QtDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvane-qtdlg-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "editor").put('x');
  }
  void TearDown() override { fs::remove_all(folder_); }

  QString Folder() const { return QString::fromStdString(folder_.string()); }

  fs::path folder_;
};

TEST_F(QtDialogsTest, FolderDialogOpensOnInitialFolderAndOffersFoldersOnly) {
  QString title;
  QString shownDir;
  bool dirsOnly = false;
  QtFolderDialog folderDialog;
  const QString chosen = WithModalFileDialog(
      [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        shownDir = dialog.directory().absolutePath();
        dirsOnly = dialog.fileMode() == QFileDialog::Directory &&
                   dialog.testOption(QFileDialog::ShowDirsOnly);
        static_cast<QDialog&>(dialog).accept();  // public in QDialog
      },
      [&] {
        return folderDialog.ChooseFolder(nullptr, QStringLiteral("选择一个目录："), Folder());
      });

  EXPECT_EQ(title, QStringLiteral("选择一个目录："));
  EXPECT_EQ(shownDir, Folder());
  EXPECT_TRUE(dirsOnly);
  EXPECT_EQ(QDir(chosen).absolutePath(), Folder());
}

TEST_F(QtDialogsTest, FolderDialogCancelGivesEmptyText) {
  QtFolderDialog folderDialog;
  const QString chosen = WithModalFileDialog(
      [](QFileDialog& dialog) { dialog.reject(); },
      [&] { return BrowseForFolder(nullptr, QStringLiteral("t"), Folder(), folderDialog); });
  EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(QtDialogsTest, FileDialogOffersTheFiltersInOrderAndReturnsTheChosenPath) {
  QString title;
  QStringList filters;
  QtFileDialog fileDialog;
  const QString editor = Folder() + QStringLiteral("/editor");
  const QString chosen = WithModalFileDialog(
      [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        dialog.selectFile(editor);
        static_cast<QDialog&>(dialog).accept();  // public in QDialog
      },
      [&] {
        return ShowOpenFileDialog(nullptr, EditorFilters(), kEditorDialogTitle.toString(),
                                  fileDialog);
      });

  EXPECT_EQ(title, QStringLiteral("选择编辑器"));
  EXPECT_EQ(filters, EditorFilters().split(QStringLiteral(";;")));
  EXPECT_EQ(chosen, QDir::toNativeSeparators(editor));
}

TEST_F(QtDialogsTest, FileDialogCancelGivesEmptyText) {
  QtFileDialog fileDialog;
  const QString chosen = WithModalFileDialog(
      [](QFileDialog& dialog) { dialog.reject(); },
      [&] {
        return ShowOpenFileDialog(nullptr, EditorFilters(), QStringLiteral("t"), fileDialog);
      });
  EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace

}  // namespace sorvane
