#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FakeHistoryBox.h"
#include "TestFiles.h"
#include "platform/PathText.h"
#include "platform/UserConfig.h"
#include "settings/History.h"
#include "settings/SettingsFile.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::u16string>;

// Without an ANSI code page the file is UTF-8; a byte that is not UTF-8 reads as U+FFFD.
TEST(PosixText, SettingsTextIsUtf8) {
  SettingsFolder folder;
  const std::u16string file = folder.File("s.ini");
  WriteBytes(folder.PathOf("s.ini"), "[P]\r\n01=\xE4\xB8\xAD\xFF!\r\n");
  EXPECT_EQ(ReadIniValue(u"P", u"01", u"", file), u"\u4E2D\uFFFD!");
  EXPECT_NE(WriteIniValue(u"P", u"02", u"\u6587", file), 0);
  EXPECT_EQ(ReadBytes(folder.PathOf("s.ini")),
            "[P]\r\n01=\xE4\xB8\xAD\xFF!\r\n02=\xE6\x96\x87\r\n");
}

TEST(PosixSave, ReplacesTheFileInsteadOfWritingIntoIt) {
  SettingsFolder folder;
  const std::string before = "[Filter]\r\n01=a\r\n";
  WriteBytes(folder.PathOf("sorvane.ini"), before);
  // A second name for the old file shows that the old bytes were never overwritten in place.
  fs::create_hard_link(folder.PathOf("sorvane.ini"), folder.PathOf("old.ini"));
  EXPECT_NE(WriteIniValue(u"Filter", u"01", u"b", folder.File("sorvane.ini")), 0);
  EXPECT_EQ(ReadBytes(folder.PathOf("old.ini")), before);
  EXPECT_EQ(ReadBytes(folder.PathOf("sorvane.ini")), "[Filter]\r\n01=b\r\n");
}

TEST(PosixSave, KeepsTheFilePermissions) {
  SettingsFolder folder;
  const fs::path path = folder.PathOf("sorvane.ini");
  WriteBytes(path, "[Filter]\r\n01=a\r\n");
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(path, mode);
  EXPECT_NE(WriteIniValue(u"Filter", u"01", u"b", path.u16string()), 0);
  EXPECT_EQ(fs::status(path).permissions(), mode);
}

TEST(PosixSave, AReadOnlyFolderGetsNothingAndTheProgramGoesOn) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write into a read-only folder, so the case cannot be shown";
  }
  SettingsFolder folder;
  const std::u16string appDir = AppDirFrom(folder.Root().u16string());
  const fs::path iniPath = IniPathFrom(folder.Root(), u"sorvane");
  fs::permissions(folder.Root(), fs::perms::owner_read | fs::perms::owner_exec);

  WriteFirstRunDefaults(iniPath, appDir);
  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), iniPath, 15);
  EXPECT_EQ(boxes.filter.Entries(), Entries{});
  boxes.editor.SetText(u"ed");
  SaveHistory(boxes.Boxes(), iniPath, 15);
  EXPECT_EQ(boxes.editor.Entries(), Entries{u"ed"});

  fs::permissions(folder.Root(), fs::perms::owner_all);
  EXPECT_TRUE(NamesIn(folder.Root()).empty());
}

// The settings path keeps the folder's native bytes, so the file lands in that folder.
TEST(PosixSettingsPlace, AFolderNameThatIsNotUtf8GetsItsSettingsFile) {
  SettingsFolder folder;
  const fs::path program = folder.Folder("bin-\xFF\xFE");
  const std::u16string appDir = AppDirFrom(platform::DisplayText(program));
  const fs::path iniPath = IniPathFrom(program, u"sorvane");
  WriteFirstRunDefaults(iniPath, appDir);
  EXPECT_EQ(NamesIn(program), std::vector<std::string>{"sorvane.ini"});

  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), iniPath, 15);
  EXPECT_EQ(boxes.folder.Entries(), Entries{appDir});
  boxes.editor.SetText(u"ed");
  SaveHistory(boxes.Boxes(), iniPath, 15);
  EXPECT_EQ(ReadIniValue(u"Editor", u"01", u"", iniPath), u"ed");
}

// An installed program's folder (/usr/bin) cannot take the settings file; the user's
// configuration folder gets it, and the folder is made on the way.
TEST(PosixSettingsPlace, AnUnwritableProgramFolderSendsTheFileToTheConfigHome) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write into a read-only folder, so the case cannot be shown";
  }
  SettingsFolder program, home;
  const std::u16string appDir = AppDirFrom(program.Root().u16string());
  fs::permissions(program.Root(), fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path configHome = home.Root() / "config";

  const fs::path iniPath = SettingsPathFrom(program.Root(), u"sorvane", configHome);
  EXPECT_EQ(iniPath, configHome / "sorvane" / "sorvane.ini");
  EXPECT_TRUE(fs::is_directory(configHome / "sorvane"));
  WriteFirstRunDefaults(iniPath, appDir);
  EXPECT_EQ(ReadIniValue(u"Filter", u"03", u"", iniPath), u"*");
  EXPECT_EQ(ReadIniValue(u"Directory", u"01", u"", iniPath), appDir);
  fs::permissions(program.Root(), fs::perms::owner_all);
  EXPECT_TRUE(NamesIn(program.Root()).empty());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PosixSettingsPlace, ConfigHomeFollowsTheXdgRules) {
  struct Case {
    const char* name;
    const char* xdgConfigHome;
    fs::path wanted;
  };
  const Case kCases[] = {
      {"an absolute XDG_CONFIG_HOME is used", "/srv/cfg", "/srv/cfg"},
      {"an unset one means ~/.config", nullptr, "/home/u/.config"},
      {"an empty one means ~/.config", "", "/home/u/.config"},
      {"a relative one is ignored", "cfg", "/home/u/.config"},
  };
  const ScopedVariable home("HOME", "/home/u");
  for (const Case& c : kCases) {
    const ScopedVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
    EXPECT_EQ(platform::UserConfigHome(), c.wanted) << c.name;
  }
}

}  // namespace

}  // namespace sorvane
