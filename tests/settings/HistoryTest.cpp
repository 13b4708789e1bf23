#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHistoryBox.h"
#include "TestFiles.h"
#include "settings/History.h"
#include "settings/SettingsFile.h"

namespace sorvane {

namespace {

using Entries = std::vector<std::u16string>;

// "e1" .. "eN".
Entries Numbered(int count) {
  Entries entries;
  for (int i = 1; i <= count; ++i) {
    const std::string name = "e" + std::to_string(i);
    entries.emplace_back(name.begin(), name.end());
  }
  return entries;
}

Entries Join(Entries head, const Entries& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

struct RebuildCase {
  const char* name;
  std::u16string text;
  Entries before;
  Entries after;
};

const RebuildCase kRebuildCases[] = {
    {"text moves to the top", u"B", {u"A", u"B", u"C"}, {u"B", u"A", u"C"}},
    {"new text on an empty list", u"T", {}, {u"T"}},
    {"empty text is added too", u"", {u"A"}, {u"", u"A"}},
    {"comparison is case-sensitive", u"b", {u"B", u"b"}, {u"b", u"B"}},
    {"comparison does not trim", u"a ", {u"a", u"a "}, {u"a ", u"a"}},
    {"every copy of the text goes", u"X", {u"A", u"X", u"B", u"X"}, {u"X", u"A", u"B"}},
    {"fifteen old entries stay behind a new text", u"X", Numbered(15), Join({u"X"}, Numbered(15))},
    {"sixteenth entry dropped", u"X", Numbered(16), Join({u"X"}, Numbered(15))},
    {"text at the sixteenth place is not a reason to keep more", u"e16", Numbered(16),
     Join({u"e16"}, Numbered(15))},
};

TEST(RebuildHistory, PutsTheTextFirstAndKeepsFifteenOthers) {
  for (const RebuildCase& row : kRebuildCases) {
    SCOPED_TRACE(row.name);
    FakeHistoryBox box(row.text, row.before);
    RebuildHistory(box, 15);
    EXPECT_EQ(box.Entries(), row.after);
    EXPECT_EQ(box.Text(), row.text);
  }
}

class SaveHistoryTest : public ::testing::Test {
 protected:
  std::u16string IniPath() const { return folder_.File("sorvane.ini"); }
  std::string FileBytes() const { return ReadBytes(folder_.PathOf("sorvane.ini")); }
  void SetFile(std::string_view bytes) const { WriteBytes(folder_.PathOf("sorvane.ini"), bytes); }

  SettingsFolder folder_;
  FakeBoxes boxes_;
};

TEST_F(SaveHistoryTest, WritesTheFourListsInOrder) {
  boxes_.folder = FakeHistoryBox(u"/data", {u"/old"});
  boxes_.filter = FakeHistoryBox(u"txt", {u"php", u"txt"});
  boxes_.pattern = FakeHistoryBox(u"needle");
  boxes_.editor = FakeHistoryBox(u"/usr/bin/vi");
  SaveHistory(boxes_.Boxes(), IniPath(), 15);
  EXPECT_EQ(FileBytes(),
            "[Directory]\r\n01=/data\r\n02=/old\r\n[Filter]\r\n01=txt\r\n02=php\r\n"
            "[Pattern]\r\n01=needle\r\n[Editor]\r\n01=/usr/bin/vi\r\n");
  EXPECT_EQ(NamesIn(folder_.Root()), std::vector<std::string>{"sorvane.ini"});
}

TEST_F(SaveHistoryTest, WritesFifteenOfSixteenAndLeavesHigherKeys) {
  SetFile("[Filter]\r\n01=a\r\n02=b\r\n03=c\r\n04=d\r\n");
  boxes_.folder = FakeHistoryBox(u"X", Numbered(15));
  boxes_.filter = FakeHistoryBox(u"b", {u"a", u"b"});
  boxes_.editor = FakeHistoryBox(u"ed");
  SaveHistory(boxes_.Boxes(), IniPath(), 15);

  EXPECT_EQ(boxes_.folder.Entries().size(), 16u);
  FakeBoxes loaded;
  LoadHistories(loaded.Boxes(), IniPath(), 15);
  EXPECT_EQ(loaded.folder.Entries(), Join({u"X"}, Numbered(14)));
  EXPECT_EQ(loaded.filter.Entries(), (Entries{u"b", u"a", u"c", u"d"}));
  EXPECT_EQ(FileBytes().find("16="), std::string::npos);
}

TEST_F(SaveHistoryTest, BlankEditorStopsBeforeTheEditorListAndWritesNothing) {
  for (const std::u16string editorText : {u"", u"   "}) {
    SCOPED_TRACE(editorText.size());
    const std::string before = "[Editor]\r\n01=ed\r\n";
    SetFile(before);
    boxes_.folder = FakeHistoryBox(u"/f", {u"/g"});
    boxes_.editor = FakeHistoryBox(editorText, {u"ed"});
    SaveHistory(boxes_.Boxes(), IniPath(), 15);
    EXPECT_EQ(boxes_.folder.Entries(), (Entries{u"/f", u"/g"}));
    EXPECT_EQ(boxes_.editor.Entries(), Entries{u"ed"});
    EXPECT_EQ(FileBytes(), before);
  }
}

TEST_F(SaveHistoryTest, EmptyFolderTextIsWrittenEmptyAndSkippedAtTheNextStart) {
  boxes_.folder = FakeHistoryBox(u"", {u"/f"});
  boxes_.editor = FakeHistoryBox(u"ed");
  SaveHistory(boxes_.Boxes(), IniPath(), 15);
  const std::string start = "[Directory]\r\n01=\r\n02=/f\r\n[Filter]";
  EXPECT_EQ(FileBytes().substr(0, start.size()), start);
  FakeBoxes loaded;
  LoadHistories(loaded.Boxes(), IniPath(), 15);
  EXPECT_EQ(loaded.folder.Entries(), Entries{u"/f"});
}

// A search text of blanks or in quotes used to come back changed or empty after a restart.
TEST_F(SaveHistoryTest, SearchTextsComeBackExactlyAfterARestart) {
  const Entries texts = {u" ", u"\"x\"", u" two  ", u"'", u"''"};
  boxes_.editor = FakeHistoryBox(u"ed");
  for (const std::u16string& text : texts) {
    boxes_.pattern.SetText(text);
    SaveHistory(boxes_.Boxes(), IniPath(), 15);
  }
  FakeBoxes loaded;
  LoadHistories(loaded.Boxes(), IniPath(), 15);
  EXPECT_EQ(loaded.pattern.Entries(), (Entries{u"''", u"'", u" two  ", u"\"x\"", u" "}));
}

}  // namespace

}  // namespace sorvane
