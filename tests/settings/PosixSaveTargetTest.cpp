// Where a save on POSIX puts its bytes: through symbolic links to the file they name, and under
// folder names that are not valid UTF-8.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeHistoryBox.h"
#include "TestFiles.h"
#include "settings/History.h"
#include "settings/SettingsFile.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

namespace fs = std::filesystem;

struct LinkCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> links;  // link -> target, made in order
  const char* named;                                       // the file the links lead to
  bool exists;                                             // the named file exists before
};

const LinkCase kLinkCases[] = {
    {"link into another folder",
     {{"sorvane.ini", "dotfiles/sorvane.ini"}},
     "dotfiles/sorvane.ini",
     true},
    {"absolute link", {{"sorvane.ini", "@/dotfiles/real.ini"}}, "dotfiles/real.ini", true},
    {"link to a link",
     {{"dotfiles/middle.ini", "real.ini"}, {"sorvane.ini", "dotfiles/middle.ini"}},
     "dotfiles/real.ini",
     true},
    {"dangling link", {{"sorvane.ini", "dotfiles/new.ini"}}, "dotfiles/new.ini", false},
};

// A save through a link replaces the file the link names, in that file's folder, and leaves
// every link a link; nothing else is left in either folder.
TEST(PosixLinkSave, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  for (const LinkCase& row : kLinkCases) {
    SCOPED_TRACE(row.name);
    SettingsFolder folder;
    fs::create_directory(folder.PathOf("dotfiles"));
    if (row.exists) {
      WriteBytes(folder.PathOf(row.named), "[Filter]\r\n01=old\r\n");
    }
    for (const auto& [link, target] : row.links) {
      const std::string to = target[0] == '@' ? folder.Root().string() + (target + 1) : target;
      fs::create_symlink(to, folder.PathOf(link));
    }
    const fs::path iniPath = folder.PathOf("sorvane.ini");
    EXPECT_EQ(WriteIniValue(u"Filter", u"02", u"new", iniPath), 1);

    for (const auto& [link, target] : row.links) {
      EXPECT_TRUE(fs::is_symlink(folder.PathOf(link))) << link;
    }
    const std::string expected =
        row.exists ? "[Filter]\r\n01=old\r\n02=new\r\n" : "[Filter]\r\n02=new\r\n";
    EXPECT_EQ(ReadBytes(folder.PathOf(row.named)), expected);
    EXPECT_EQ(ReadIniValue(u"Filter", u"02", u"", iniPath), u"new");
    EXPECT_EQ(NamesIn(folder.Root()), (std::vector<std::string>{"dotfiles", "sorvane.ini"}));
  }
}

// The named file's folder is where the new file is written, so a save that is cut short leaves
// its temporary file there; the next start clears it.
TEST(PosixLinkSave, TheNextStartClearsWhatAKilledSaveLeftBesideTheNamedFile) {
  SettingsFolder folder;
  fs::create_directory(folder.PathOf("dotfiles"));
  WriteBytes(folder.PathOf("dotfiles/sorvane.ini"), "[Filter]\r\n01=a\r\n");
  fs::create_symlink("dotfiles/sorvane.ini", folder.PathOf("sorvane.ini"));
  // A process that has ended owned this one, so it is no save under way, however young.
  const pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  char name[64];
  snprintf(name, sizeof name, "dotfiles/sorvane.ini.tmp-%x-0123abcd", static_cast<unsigned>(child));
  WriteBytes(folder.PathOf(name), "[Filter]\r\n");
  // This process still runs: its file may belong to a save under way and stays.
  snprintf(name, sizeof name, "dotfiles/sorvane.ini.tmp-%x-89abcdef",
           static_cast<unsigned>(getpid()));
  WriteBytes(folder.PathOf(name), "[Filter]\r\n");

  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), folder.PathOf("sorvane.ini"), 15);
  EXPECT_EQ(boxes.filter.Entries(), std::vector<std::u16string>{u"a"});
  EXPECT_EQ(NamesIn(folder.PathOf("dotfiles")),
            (std::vector<std::string>{"sorvane.ini", name + std::string("dotfiles/").size()}));
}

// A folder name in another encoding (here Latin-1 "é" and a stray byte) is written to the
// folder history with its own bytes, and they survive later saves of the list that reads them,
// so the entry still names the folder.
TEST(PosixFolderName, AFolderNameThatIsNotUtf8KeepsItsBytes) {
  SettingsFolder folder;
  const fs::path program = folder.PathOf("caf\xE9-\xFF");
  fs::create_directory(program);
  const fs::path iniPath = program / "sorvane.ini";
  WriteFirstRunDefaults(iniPath, program);
  const std::string line = "01=" + program.string() + "/\r\n";
  ASSERT_NE(ReadBytes(iniPath).find("[Directory]\r\n" + line), std::string::npos);

  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), iniPath, 15);
  // The box shows the name as text, and the next search puts another folder first.
  boxes.folder.SetText(u"/elsewhere/");
  boxes.editor.SetText(u"ed");
  EXPECT_FALSE(SaveHistory(boxes.Boxes(), iniPath, 15));
  const std::string saved = ReadBytes(iniPath);
  EXPECT_NE(saved.find("01=/elsewhere/\r\n02=" + program.string() + "/\r\n"), std::string::npos)
      << saved;
}

// A disk that fills up in the middle of a save: the save says so, the old file is whole and no
// temporary file stays. The file-size limit makes the system refuse the write as a full disk
// would.
TEST(PosixSaveFailure, AWriteThatRunsOutOfSpaceKeepsTheOldFile) {
  SettingsFolder folder;
  const fs::path iniPath = folder.PathOf("sorvane.ini");
  const std::string before = "[Pattern]\r\n01=old\r\n";
  WriteBytes(iniPath, before);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    FakeBoxes boxes;
    boxes.pattern.SetText(std::u16string(200, u'x'));
    boxes.editor.SetText(u"ed");
    const auto failure = SaveHistory(boxes.Boxes(), iniPath, 15);
    _exit(failure && failure->error == EFBIG && failure->file == iniPath ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not reported";
  EXPECT_EQ(ReadBytes(iniPath), before);
  EXPECT_EQ(NamesIn(folder.Root()), std::vector<std::string>{"sorvane.ini"});
}

}  // namespace

}  // namespace sorvane
