#include "WindowFixture.h"

#include <fstream>

#include <QPushButton>
#include <QTest>

namespace sorvane {

void WindowTest::SetUp() {
  ASSERT_TRUE(temp.isValid());
  std::filesystem::create_directories(tree());
  std::filesystem::create_directories(std::filesystem::path(programFolder()));
  openWindow();
}

void WindowTest::openWindow(const std::optional<std::filesystem::path>& startArgument) {
  WindowServices services;
  services.folderDialog = &folderDialog;
  services.fileDialog = &fileDialog;
  services.editorLauncher = &launcher;
  services.fileManager = &fileManager;
  services.criticalMessage = [this](const QString& text) {
    messages.push_back(text);
    if (onMessage) {
      onMessage();
    }
  };
  services.quit = [this] { ++quitCalls; };
  window = std::make_unique<frmMain>(services);
  window->setFlashSecondLength(std::chrono::milliseconds(20));
  ProgramFacts facts;
  facts.programFolder = programFolder();
  facts.executableName = u"sorvane";
  facts.startArgument = startArgument;
  window->Load(facts);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void WindowTest::TearDown() {
  window.reset();
}

std::u16string WindowTest::programFolder() const {
  return (temp.path() + QStringLiteral("/program")).toStdU16String();
}

std::filesystem::path WindowTest::tree() const {
  return std::filesystem::path(temp.path().toStdString()) / "tree";
}

std::filesystem::path WindowTest::writeFile(const std::string& relativePath,
                                            const std::string& bytes) {
  const std::filesystem::path path = tree() / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void WindowTest::search(const QString& folder, const QString& filter, const QString& text) {
  box("folderCmb")->setEditText(folder);
  box("fileCmb")->setEditText(filter);
  box("sorvaneCmb")->setEditText(text);
  control<QPushButton>("SorvaneCmd")->click();
}

QStringList WindowTest::shownResults() {
  QStringList texts;
  const QAbstractItemModel* rows = resultList()->model();
  for (int row = 0; row < rows->rowCount(); ++row) {
    texts.append(rows->index(row, 0).data().toString());
  }
  return texts;
}

}  // namespace sorvane
