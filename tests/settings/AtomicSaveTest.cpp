#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeHistoryBox.h"
#include "TestFiles.h"
#include "platform/FileWrite.h"
#include "platform/PathText.h"
#include "settings/History.h"
#include "settings/SaveFailure.h"
#include "settings/SettingsFile.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::u16string>;

TEST(AtomicSave, LeavesOnlyTheSettingsFileBehind) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("sorvane.ini"), "[Filter]\r\n01=a\r\n");
  EXPECT_NE(WriteIniValue(u"Filter", u"02", u"b", folder.File("sorvane.ini")), 0);
  FakeBoxes boxes;
  boxes.editor.SetText(u"ed");
  SaveHistory(boxes.Boxes(), folder.File("sorvane.ini"), 15);
  EXPECT_EQ(NamesIn(folder.Root()), std::vector<std::string>{"sorvane.ini"});
}

// A save that was killed leaves its temporary file. The next save removes it once it is clearly
// older than any save still under way, and leaves every other file alone.
TEST(AtomicSave, RemovesTheTemporaryFilesOfKilledSaves) {
  SettingsFolder folder;
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"sorvane.ini.tmp-0123abcd", "sorvane.ini.tmp1712345678901-3",
                           "sorvane.ini.tmp.bak", "other.ini.tmp-0123abcd"}) {
    WriteBytes(folder.PathOf(name), "[Filter]\r\n");
    fs::last_write_time(folder.PathOf(name), hourAgo);
  }
  WriteBytes(folder.PathOf("sorvane.ini.tmp-00ff00ff"), "[Filter]\r\n");  // a save under way
  EXPECT_NE(WriteIniValue(u"Filter", u"01", u"a", folder.File("sorvane.ini")), 0);
  EXPECT_EQ(NamesIn(folder.Root()),
            (std::vector<std::string>{"other.ini.tmp-0123abcd", "sorvane.ini",
                                      "sorvane.ini.tmp-00ff00ff", "sorvane.ini.tmp.bak"}));
}

// A temporary file named for a process that no longer runs is a killed save's, however young,
// and the next start removes it; one of a process that runs may be a save under way.
TEST(AtomicSave, TheNextStartRemovesTheTemporaryFilesOfEndedProcesses) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("sorvane.ini"), "[Filter]\r\n01=a\r\n");
  // Above every process id the systems hand out (Linux's largest is 4194304).
  WriteBytes(folder.PathOf("sorvane.ini.tmp-3ffffff0-0123abcd"), "[Filter]\r\n");
  char running[64];
  std::snprintf(running, sizeof running, "sorvane.ini.tmp-%lx-89abcdef",
                platform::CurrentProcessId());
  WriteBytes(folder.PathOf(running), "[Filter]\r\n");
  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), folder.PathOf("sorvane.ini"), 15);
  EXPECT_EQ(NamesIn(folder.Root()), (std::vector<std::string>{"sorvane.ini", running}));
}

TEST(AtomicSave, AMissingFolderGetsNothing) {
  SettingsFolder folder;
  const fs::path iniPath = folder.PathOf("gone/sorvane.ini");
  EXPECT_EQ(WriteIniValue(u"Filter", u"01", u"a", iniPath), 0);
  WriteFirstRunDefaults(iniPath, u"dir/");
  EXPECT_TRUE(NamesIn(folder.Root()).empty());
}

// The read-only attribute on Windows, no write permission elsewhere: checked before writing, so
// it holds even for a user whom the system would let write.
TEST(AtomicSave, AReadOnlyFileIsNotReplacedAndStillLoads) {
  SettingsFolder folder;
  const fs::path path = folder.PathOf("sorvane.ini");
  const std::string before = "[Editor]\r\n01=ed\r\n";
  WriteBytes(path, before);
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), path.u16string(), 15);
  EXPECT_EQ(boxes.editor.Entries(), Entries{u"ed"});
  boxes.editor.SetText(u"other");
  SaveHistory(boxes.Boxes(), path.u16string(), 15);
  EXPECT_EQ(WriteIniValue(u"Editor", u"01", u"x", path.u16string()), 0);

  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(NamesIn(folder.Root()), std::vector<std::string>{"sorvane.ini"});
}

TEST(AtomicSave, AFolderAtTheSettingsPathIsLeftAlone) {
  SettingsFolder folder;
  fs::create_directory(folder.PathOf("sorvane.ini"));
  EXPECT_EQ(WriteIniValue(u"Filter", u"01", u"a", folder.File("sorvane.ini")), 0);
  EXPECT_TRUE(fs::is_directory(folder.PathOf("sorvane.ini")));
  EXPECT_EQ(NamesIn(folder.Root()), std::vector<std::string>{"sorvane.ini"});
}

// Each way a save can fail names the file and carries the system's reason, which the message
// the user sees quotes; only the first failure of a run is told.
TEST(SaveFailure, NamesTheFileAndTheSystemsReasonAndIsToldOnce) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("readonly.ini"), "[Editor]\r\n01=ed\r\n");
  fs::permissions(folder.PathOf("readonly.ini"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  fs::create_directory(folder.PathOf("folder.ini"));
  const fs::path kFailing[] = {folder.PathOf("readonly.ini"), folder.PathOf("folder.ini"),
                               folder.PathOf("gone/sorvane.ini")};
  FakeBoxes boxes;
  boxes.editor.SetText(u"ed");
  SaveFailureNotice notice;
  EXPECT_FALSE(notice.MessageFor(SaveHistory(boxes.Boxes(), folder.PathOf("ok.ini"), 15)));
  bool first = true;
  for (const fs::path& path : kFailing) {
    SCOPED_TRACE(path.string());
    const std::optional<SaveFailure> failure = SaveHistory(boxes.Boxes(), path, 15);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, path);
    EXPECT_NE(failure->error, 0);
    const std::u16string message = SaveFailureMessage(*failure);
    EXPECT_NE(message.find(platform::DisplayText(path)), std::u16string::npos);
    EXPECT_NE(message.find(platform::SystemErrorText(failure->error)), std::u16string::npos);
    EXPECT_EQ(notice.MessageFor(failure), first ? std::optional(message) : std::nullopt);
    first = false;
  }
  EXPECT_EQ(NamesIn(folder.Root()),
            (std::vector<std::string>{"folder.ini", "ok.ini", "readonly.ini"}));
}

}  // namespace

}  // namespace sorvane
