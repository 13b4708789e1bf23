#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FakeHistoryBox.h"
#include "TestFiles.h"
#include "settings/History.h"
#include "settings/SettingsFile.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

using Entries = std::vector<std::u16string>;

// Bytes of every value, NULs and line ends included, with a fixed seed.
std::string Garbage(std::size_t size) {
  std::mt19937 generator(2026);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& b : bytes) {
    b = static_cast<char>(byte(generator));
  }
  return bytes;
}

// Settings files that must load without harm and keep their own bytes through a save; none
// holds one of the program's sections, so the save appends them.
struct BadFile {
  const char* name;
  std::string bytes;
};

std::vector<BadFile> BadFiles() {
  std::string big;
  while (big.size() < 10 * 1024 * 1024) {
    big += "[Other" + std::to_string(big.size()) + "]\r\nkey=" + std::string(100, 'v') + "\r\n";
  }
  return {
      {"empty file", ""},
      {"binary garbage", Garbage(64 * 1024)},
      {"10 MB file", big},
      {"100 kB line", "[Other]\r\nk=" + std::string(100 * 1024, 'x') + "\r\n"},
      {"no final newline", "[Other]\r\nk=v"},
      {"utf-16le garbage", "\xFF\xFE" + Garbage(1000)},
  };
}

TEST(BadSettingsFile, LoadsAndALaterSaveKeepsItsBytes) {
  SettingsFolder folder;
  const std::u16string iniPath = folder.File("sorvane.ini");
  for (const BadFile& row : BadFiles()) {
    SCOPED_TRACE(row.name);
    WriteBytes(folder.PathOf("sorvane.ini"), row.bytes);
    FakeBoxes loaded;
    LoadHistories(loaded.Boxes(), iniPath, 15);
    WriteFirstRunDefaults(iniPath, u"dir/");
    EXPECT_EQ(ReadBytes(folder.PathOf("sorvane.ini")), row.bytes);

    FakeBoxes boxes;
    boxes.folder.SetText(u"/data");
    boxes.pattern.SetText(u"needle");
    boxes.editor.SetText(u"ed");
    SaveHistory(boxes.Boxes(), iniPath, 15);
    const std::string after = ReadBytes(folder.PathOf("sorvane.ini"));
    EXPECT_EQ(after.substr(0, row.bytes.size()), row.bytes);
    EXPECT_EQ(ReadIniValue(u"Directory", u"01", u"", iniPath), u"/data");
    EXPECT_EQ(ReadIniValue(u"Pattern", u"01", u"", iniPath), u"needle");
  }
}

TEST(BadSettingsFile, HundredKilobyteValueLoadsCutAndItsNeighboursLoad) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("s.ini"),
             "[Pattern]\r\n01=" + std::string(100 * 1024, 'p') + "\r\n02=next");
  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), folder.File("s.ini"), 15);
  EXPECT_EQ(boxes.pattern.Entries(), (Entries{std::u16string(254, u'p'), u"next"}));
}

TEST(BadSettingsFile, DuplicateSectionsAndKeysLoadTheFirstAndKeepTheRest) {
  SettingsFolder folder;
  const std::string before =
      "[Editor]\r\n01=first\r\n01=second\r\n[Filter]\r\n01=f\r\n[EDITOR]\r\n02=hidden\r\n";
  WriteBytes(folder.PathOf("s.ini"), before);
  FakeBoxes boxes;
  LoadHistories(boxes.Boxes(), folder.File("s.ini"), 15);
  EXPECT_EQ(boxes.editor.Entries(), Entries{u"first"});

  boxes.editor.SetText(u"new");
  SaveHistory(boxes.Boxes(), folder.File("s.ini"), 15);
  EXPECT_EQ(ReadBytes(folder.PathOf("s.ini")),
            "[Editor]\r\n01=new\r\n01=second\r\n02=first\r\n[Filter]\r\n01=\r\n02=f\r\n"
            "[EDITOR]\r\n02=hidden\r\n[Directory]\r\n01=\r\n[Pattern]\r\n01=\r\n");
}

}  // namespace

}  // namespace sorvane
