#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHistoryBox.h"
#include "TestFiles.h"
#include "platform/ProgramInfo.h"
#include "settings/HistoryKeys.h"
#include "settings/SettingsFile.h"

namespace sorvane {

namespace {

using Entries = std::vector<std::u16string>;
constexpr char16_t kSep = platform::kPathSeparator;

TEST(SettingsPlace, AppDirEndsInExactlyOneSeparator) {
  const std::u16string folder = std::u16string(u"apps") + kSep + u"sorvane";
  EXPECT_EQ(AppDirFrom(folder), folder + kSep);
  EXPECT_EQ(AppDirFrom(folder + kSep), folder + kSep);
}

TEST(SettingsPlace, IniInARootHasOneSeparatorBeforeItsName) {
  const std::u16string root = kSep == u'\\' ? u"C:\\" : u"/";
  EXPECT_EQ(IniPathFrom(root, u"sorvane").u16string(), root + u"sorvane.ini");
  EXPECT_EQ(IniPathFrom(u"dir", u"tool").u16string(), std::u16string(u"dir") + kSep + u"tool.ini");
}

TEST(SettingsPlace, AWritableProgramFolderKeepsTheFileBesideTheProgram) {
  SettingsFolder program, config;
  const std::u16string appDir = AppDirFrom(program.Root().u16string());
  EXPECT_EQ(SettingsPathFrom(appDir, u"sorvane", config.Root()), IniPathFrom(appDir, u"sorvane"));
  EXPECT_TRUE(NamesIn(config.Root()).empty());
}

// An installed program's folder may be writable (by root): the file still goes to the user's
// configuration folder, never into /usr, where no package owns it.
TEST(SettingsPlace, AProgramInUsrKeepsTheFileInTheConfigHomeWhoeverRunsIt) {
  SettingsFolder config;
  for (const std::u16string folder : {u"/usr/bin/", u"/usr/local/bin", u"/usr/../usr/bin/"}) {
    EXPECT_EQ(SettingsPathFrom(folder, u"sorvane", config.Root()),
              config.Root() / "sorvane" / "sorvane.ini")
        << std::string(folder.begin(), folder.end());
  }
}

// Windows has no configuration home here, and a folder that cannot be written must not then
// send the file anywhere else.
TEST(SettingsPlace, WithoutAConfigHomeTheFileStaysBesideTheProgram) {
  SettingsFolder program;
  const std::u16string missing = AppDirFrom((program.Root() / "gone").u16string());
  EXPECT_EQ(SettingsPathFrom(missing, u"sorvane", {}), IniPathFrom(missing, u"sorvane"));
}

TEST(HistoryKey, WritesAtLeastTwoDigits) {
  const std::pair<int, std::u16string> kKeys[] = {{1, u"01"}, {9, u"09"}, {10, u"10"}, {15, u"15"}};
  for (const auto& [n, key] : kKeys) {
    EXPECT_EQ(HistoryKey(n), key) << n;
  }
}

TEST(FirstStart, WritesExactlyTheFiveDefaultsInOrderAndLoadsThem) {
  SettingsFolder folder;
  const std::u16string appDir = AppDirFrom(folder.Root().u16string());
  const std::filesystem::path iniPath = IniPathFrom(folder.Root(), u"sorvane");
  WriteFirstRunDefaults(iniPath, appDir);

  const std::u16string editor = DefaultEditor();
  EXPECT_EQ(ReadBytes(folder.PathOf("sorvane.ini")),
            "[Directory]\r\n01=" + folder.Root().string() + std::string(1, char(kSep)) +
                "\r\n[Filter]\r\n01=php,js,css,tpl\r\n02=htm,html,js,css\r\n03=*\r\n"
                "[Editor]\r\n01=" +
                std::string(editor.begin(), editor.end()) + "\r\n");
  EXPECT_EQ(NamesIn(folder.Root()), std::vector<std::string>{"sorvane.ini"});

  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), iniPath, 15);
  EXPECT_EQ(boxes.folder.Entries(), Entries{appDir});
  EXPECT_EQ(boxes.filter.Entries(), (Entries{u"php,js,css,tpl", u"htm,html,js,css", u"*"}));
  EXPECT_EQ(boxes.pattern.Entries(), Entries{});
  EXPECT_EQ(boxes.editor.Entries(), Entries{editor});
  EXPECT_EQ(boxes.folder.Text(), u"");
}

TEST(DefaultEditor, IsNotepadOnWindows) {
  if (kSep != u'\\') {
    GTEST_SKIP() << "elsewhere the first installed editor (PosixDefaultEditor)";
  }
  EXPECT_EQ(DefaultEditor(), u"C:\\WINDOWS\\system32\\notepad.exe");
}

TEST(FirstStart, AnExistingFileIsNeverRewrittenWithDefaults) {
  SettingsFolder folder;
  for (const std::string before : {"", "[Pattern]\r\n01=x\r\n"}) {
    WriteBytes(folder.PathOf("s.ini"), before);
    WriteFirstRunDefaults(folder.File("s.ini"), u"dir/");
    EXPECT_EQ(ReadBytes(folder.PathOf("s.ini")), before);
  }
}

TEST(LoadHistories, ReadsKeysInOrderSkippingGapsEmptyValuesAndForeignKeys) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("s.ini"),
             "[Pattern]\r\n15=last\r\n02=second\r\n01=first\r\n05=\r\n"
             "[Filter]\r\n00=zero\r\n16=sixteen\r\n1=one\r\n 03 = padded \r\n"
             "[Directory]\r\n02=d2\r\n02=ignored duplicate\r\n[directory]\r\n01=second copy\r\n");
  FakeBoxes boxes;
  boxes.pattern.SetText(u"typed");
  LoadHistories(boxes.Boxes(), folder.File("s.ini"), 15);
  EXPECT_EQ(boxes.pattern.Entries(), (Entries{u"first", u"second", u"last"}));
  EXPECT_EQ(boxes.filter.Entries(), Entries{u"padded"});
  EXPECT_EQ(boxes.folder.Entries(), Entries{u"d2"});
  EXPECT_EQ(boxes.editor.Entries(), Entries{});
  EXPECT_EQ(boxes.pattern.Text(), u"typed");
}

TEST(LoadHistories, IsKeyMajorAcrossTheFourBoxes) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("s.ini"),
             "[Editor]\r\n01=e1\r\n02=e2\r\n[Pattern]\r\n02=p2\r\n[Directory]\r\n01=d1\r\n"
             "[Filter]\r\n01=f1\r\n");
  FakeBoxes boxes;
  std::vector<std::string> log;
  boxes.folder.RecordAppendsIn(log, "folder");
  boxes.filter.RecordAppendsIn(log, "filter");
  boxes.pattern.RecordAppendsIn(log, "pattern");
  boxes.editor.RecordAppendsIn(log, "editor");
  LoadHistories(boxes.Boxes(), folder.File("s.ini"), 15);
  EXPECT_EQ(log, (std::vector<std::string>{"folder:d1", "filter:f1", "editor:e1", "pattern:p2",
                                           "editor:e2"}));
}

TEST(LoadHistories, AValueLongerThan254BytesLoadsCut) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("s.ini"), "[Directory]\r\n01=" + std::string(1000, 'd') + "\r\n");
  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), folder.File("s.ini"), 15);
  EXPECT_EQ(boxes.folder.Entries(), Entries{std::u16string(254, u'd')});
}

}  // namespace

}  // namespace sorvane
