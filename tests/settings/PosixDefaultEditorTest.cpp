#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "platform/SystemEditor.h"

namespace sorvane {

namespace {

namespace fs = std::filesystem;
using platform::FirstInstalledEditor;

// A search path of two folders of fake programs, with an empty entry between them.
class PosixDefaultEditor : public ::testing::Test {
 protected:
  void Install(const std::string& folder, const std::string& name,
               fs::perms mode = fs::perms::owner_all) const {
    const fs::path program = folder_.Write(folder + "/" + name, "#!/bin/sh\n");
    fs::permissions(program, mode);
  }
  std::string SearchPath() const {
    return (folder_.Root() / "bin").string() + "::" + (folder_.Root() / "local").string();
  }
  std::u16string At(const std::string& folder, const std::string& name) const {
    return (folder_.Root() / folder / name).u16string();
  }

  SettingsFolder folder_;
};

TEST_F(PosixDefaultEditor, NoneInstalledGivesGedit) {
  folder_.Folder("bin");
  EXPECT_EQ(FirstInstalledEditor(SearchPath()), u"/usr/bin/gedit");
  EXPECT_EQ(FirstInstalledEditor(""), u"/usr/bin/gedit");
}

TEST_F(PosixDefaultEditor, TheFirstEditorOfTheListWinsWhereverItIs) {
  Install("bin", "geany");
  Install("local", "kate");
  EXPECT_EQ(FirstInstalledEditor(SearchPath()), At("local", "kate"));
  Install("local", "gnome-text-editor");
  EXPECT_EQ(FirstInstalledEditor(SearchPath()), At("local", "gnome-text-editor"));
}

TEST_F(PosixDefaultEditor, AnEarlierFolderWinsForTheSameEditor) {
  Install("local", "mousepad");
  Install("bin", "mousepad");
  EXPECT_EQ(FirstInstalledEditor(SearchPath()), At("bin", "mousepad"));
}

TEST_F(PosixDefaultEditor, FilesThatCannotRunAndFoldersAreNoEditor) {
  Install("bin", "gedit", fs::perms::owner_read | fs::perms::owner_write);
  folder_.Folder("bin/kate");
  Install("local", "xed");
  EXPECT_EQ(FirstInstalledEditor(SearchPath()), At("local", "xed"));
}

TEST_F(PosixDefaultEditor, ALinkToAProgramCounts) {
  Install("local", "real-pluma");
  folder_.Folder("bin");
  fs::create_symlink(folder_.Root() / "local" / "real-pluma", folder_.Root() / "bin" / "pluma");
  EXPECT_EQ(FirstInstalledEditor(SearchPath()), At("bin", "pluma"));
}

}  // namespace

}  // namespace sorvane
