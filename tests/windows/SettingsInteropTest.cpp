// The settings file against the system's own profile-string functions: what one side writes,
// the other must read back unchanged, with values in code page 936.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/CodePages.h"
#include "platform/PathText.h"
#include "platform/Utf8.h"
#include "settings/FileReplace.h"
#include "settings/History.h"
#include "settings/IniDocument.h"
#include "settings/iniFile.h"
#include "tests/settings/FakeHistoryBox.h"
#include "tests/windows/TempFolder.h"

namespace sorvane::test {
namespace {

using platform::EncodeUtf8;

const char* const kSections[] = {"Directory", "Filter", "Pattern", "Editor"};

std::u16string U16(const char* ascii) {
  return std::u16string(ascii, ascii + std::strlen(ascii));
}

std::u16string Key(int k) {
  return std::u16string{static_cast<char16_t>(u'0' + k / 10), static_cast<char16_t>(u'0' + k % 10)};
}

// Values a history can hold, with those the profile functions would change on the way back.
const std::vector<std::u16string>& Values() {
  static const std::vector<std::u16string> values = {
      u"C:\\Program Files\\Sorvane\\",
      u"D:\\资料\\源代码\\",
      u"php,js,css,tpl",
      u"*.txt;*.cpp",
      u"a=b=c",
      u"查找的文字",
      u"  leading blanks",
      u"trailing blanks  ",
      u"\"quoted\"",
      u"'single quoted'",
      u"\"  中文 inside quotes  \"",
      u" 中文 ",
      u"\"",
      u"",
      u"C:\\Windows\\notepad.exe",
  };
  return values;
}

std::u16string ValueFor(int section, int key, int shift) {
  const auto& values = Values();
  return values[(section + key + shift) % values.size()];
}

class SettingsInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test script runs the Windows tests with code page 936; without it the Chinese values
    // would not survive the ANSI functions and the test proves nothing.
    ASSERT_EQ(GetACP(), 936u) << "run under code page 936 (LC_ALL=zh_CN.UTF-8 under Wine)";
    file_ = platform::DisplayText(temp_.path() / L"Sorvane.ini");
    ansiFile_ = platform::ToAnsi(file_);
  }

  // What GetPrivateProfileStringA returns into the program's 255-byte buffer.
  std::string SystemRead(const char* section, const std::u16string& key) const {
    char buffer[255];
    DWORD length = GetPrivateProfileStringA(section, platform::ToAnsi(key).c_str(), "<missing>",
                                            buffer, sizeof buffer, ansiFile_.c_str());
    return std::string(buffer, length);
  }

  bool SystemWrite(const char* section, const std::u16string& key, const std::string& value) {
    return WritePrivateProfileStringA(section, platform::ToAnsi(key).c_str(), value.c_str(),
                                      ansiFile_.c_str());
  }

  // The same for any file and names given in the program's text.
  static std::string SystemRead(const std::string& file, const std::u16string& section,
                                const std::u16string& key) {
    char buffer[255];
    DWORD length =
        GetPrivateProfileStringA(platform::ToAnsi(section).c_str(), platform::ToAnsi(key).c_str(),
                                 "<missing>", buffer, sizeof buffer, file.c_str());
    return std::string(buffer, length);
  }

  std::string Put(const std::wstring& name, const std::string& bytes) const {
    std::ofstream(temp_.path() / name, std::ios::binary | std::ios::trunc) << bytes;
    return platform::ToAnsi(platform::DisplayText(temp_.path() / name));
  }

  static std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempFolder temp_;
  std::u16string file_;
  std::string ansiFile_;
};

TEST_F(SettingsInterop, SystemReadsWhatWriteIniValueWrote) {
  // The second pass overwrites every key of a file that now exists.
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = 0; s < 4; ++s) {
      for (int k = 1; k <= 15; ++k) {
        ASSERT_NE(WriteIniValue(U16(kSections[s]), Key(k), ValueFor(s, k, pass), file_), 0);
      }
    }
    for (int s = 0; s < 4; ++s) {
      for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(std::string(kSections[s]) + "/" + platform::ToAnsi(Key(k)) + " pass " +
                     std::to_string(pass));
        EXPECT_EQ(SystemRead(kSections[s], Key(k)), platform::ToAnsi(ValueFor(s, k, pass)));
      }
    }
  }
  HANDLE handle = CreateFileW(platform::NativePath(file_).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  char first = 0;
  DWORD got = 0;
  ReadFile(handle, &first, 1, &got, nullptr);
  CloseHandle(handle);
  EXPECT_EQ(first, '[') << "the file must start with its first section, no byte-order mark";
}

TEST_F(SettingsInterop, ReadIniValueReadsWhatTheSystemWrote) {
  for (int s = 0; s < 4; ++s) {
    for (int k = 1; k <= 15; ++k) {
      ASSERT_TRUE(SystemWrite(kSections[s], Key(k), platform::ToAnsi(ValueFor(s, k, 0))));
    }
  }
  for (int s = 0; s < 4; ++s) {
    for (int k = 1; k <= 15; ++k) {
      SCOPED_TRACE(std::string(kSections[s]) + "/" + platform::ToAnsi(Key(k)));
      // The system drops blanks and one pair of outer quotes; the program reads the same text.
      const std::u16string systemView = platform::FromAnsi(SystemRead(kSections[s], Key(k)));
      EXPECT_EQ(ReadIniValue(U16(kSections[s]), Key(k), u"<missing>", file_), systemView);
    }
  }
  EXPECT_EQ(ReadIniValue(u"Directory", u"01", u"x", file_), ValueFor(0, 1, 0));
  EXPECT_EQ(ReadIniValue(u"Directory", u"16", u"<missing>", file_), u"<missing>");
  EXPECT_EQ(SystemRead("Directory", u"16"), "<missing>");
}

TEST_F(SettingsInterop, ValuesWrappedInExtraQuotesBySystemReadBackWhole) {
  // A Windows program keeps blanks and outer quotes by adding one pair of quotes, as
  // WriteIniValue does; both readers must then give the value itself.
  const std::u16string values[] = {u"  leading", u"trailing  ", u"\"quoted\"", u" 中文 "};
  int k = 1;
  for (const auto& value : values) {
    ASSERT_TRUE(SystemWrite("Pattern", Key(k), "\"" + platform::ToAnsi(value) + "\""));
    SCOPED_TRACE(platform::ToAnsi(value));
    EXPECT_EQ(platform::FromAnsi(SystemRead("Pattern", Key(k))), value);
    EXPECT_EQ(ReadIniValue(u"Pattern", Key(k), u"", file_), value);
    ++k;
  }
}

TEST_F(SettingsInterop, LongChineseValueIsCutAtACharacterWithin254Bytes) {
  std::u16string chinese;
  for (int i = 0; i < 200; ++i)
    chinese += u"字";
  ASSERT_TRUE(SystemWrite("Pattern", u"01", platform::ToAnsi(chinese)));
  ASSERT_TRUE(SystemWrite("Pattern", u"02", platform::ToAnsi(u"a" + chinese)));
  EXPECT_EQ(ReadIniValue(u"Pattern", u"01", u"", file_), chinese.substr(0, 127));
  EXPECT_EQ(SystemRead("Pattern", u"01"), platform::ToAnsi(chinese.substr(0, 127)));
  // 254 bytes end inside a character here; the system leaves half a character, the program cuts.
  EXPECT_EQ(ReadIniValue(u"Pattern", u"02", u"", file_), u"a" + chinese.substr(0, 126));
}

// Files as a Windows program or a hand edit may leave them, with the names looked up in each.
struct OddFile {
  const char* name;
  std::string bytes;
  std::vector<std::pair<std::u16string, std::u16string>> lookups;  // section, key
};

std::vector<OddFile> OddFiles() {
  using namespace std::string_literals;
  const std::string trail41 = "\x81\x41", trail61 = "\x81\x61";  // differ in an ASCII-like byte
  return {
      {"line without equals", "[P]\r\n01\r\n02=b\r\n01=y\r\n", {{u"P", u"01"}, {u"P", u"02"}}},
      {"header without ]", "[P]\r\n01=a\r\n[Q\r\n02=b\r\n", {{u"P", u"02"}, {u"Q", u"02"}}},
      {"headers with two ]",
       "[a]b]\r\n01=a\r\n[Filter]]\r\n01=f\r\n[ d ] ] x\r\n01=d\r\n",
       {{u"a", u"01"}, {u"a]b", u"01"}, {u"Filter", u"01"}, {u"Filter]", u"01"}, {u"d ]", u"01"}}},
      {"names in code page 936",
       "[" + platform::ToAnsi(u"资料") + "]\r\n" + platform::ToAnsi(u"键") + "=v\r\n[" + trail41 +
           "]\r\n01=t\r\n[" + platform::ToAnsi(u"Д") + "]\r\n01=c\r\n",
       {{u"资料", u"键"},
        {platform::FromAnsi(trail41), u"01"},
        {platform::FromAnsi(trail61), u"01"},
        {u"Д", u"01"},
        {u"д", u"01"}}},
      {"nul in values",
       "[P]\r\n01=ab\0cd\r\n02=ab \0cd\r\n03=\"q\"\0z\r\n04=\"ab\0c\"\r\n05=\0x\r\n"s,
       {{u"P", u"01"}, {u"P", u"02"}, {u"P", u"03"}, {u"P", u"04"}, {u"P", u"05"}}},
  };
}

TEST_F(SettingsInterop, OddFilesReadAsTheSystemReadsThem) {
  for (const OddFile& row : OddFiles()) {
    const std::string file = Put(L"odd.ini", row.bytes);
    for (const auto& [section, key] : row.lookups) {
      SCOPED_TRACE(std::string(row.name) + ": [" + platform::ToAnsi(section) + "] " +
                   platform::ToAnsi(key));
      EXPECT_EQ(
          platform::ToAnsi(ReadIniValue(section, key, u"<missing>", temp_.path() / L"odd.ini")),
          SystemRead(file, section, key));
    }
  }
}

// Writes into odd files by the program and by the system, each file read back by the system:
// the written keys read the same.
TEST_F(SettingsInterop, WritesIntoOddFilesReadBackAsTheSystemsOwn) {
  const std::pair<std::u16string, std::u16string> kWrites[] = {
      {u"P", u"01"}, {u"Q", u"02"}, {u"a", u"02"}, {u"a]b", u"01"}, {u"资料", u"键"}};
  for (const OddFile& row : OddFiles()) {
    const std::string ours = Put(L"ours.ini", row.bytes);
    const std::string theirs = Put(L"theirs.ini", row.bytes);
    for (const auto& [section, key] : kWrites) {
      const std::u16string value = u"new " + section;
      ASSERT_NE(WriteIniValue(section, key, value, temp_.path() / L"ours.ini"), 0);
      ASSERT_TRUE(WritePrivateProfileStringA(platform::ToAnsi(section).c_str(),
                                             platform::ToAnsi(key).c_str(),
                                             platform::ToAnsi(value).c_str(), theirs.c_str()));
    }
    for (const auto& [section, key] : kWrites) {
      SCOPED_TRACE(std::string(row.name) + ": [" + platform::ToAnsi(section) + "] " +
                   platform::ToAnsi(key));
      EXPECT_EQ(SystemRead(ours, section, key), SystemRead(theirs, section, key));
    }
    // Wine rewrites every line of the file; the program leaves the lines it does not write as
    // they were, so those read as they did before.
    const std::string before = Put(L"before.ini", row.bytes);
    for (const auto& [section, key] : row.lookups) {
      if (std::find(std::begin(kWrites), std::end(kWrites), std::pair(section, key)) ==
          std::end(kWrites)) {
        EXPECT_EQ(SystemRead(ours, section, key), SystemRead(before, section, key))
            << row.name << ": [" << platform::ToAnsi(section) << "] " << platform::ToAnsi(key);
      }
    }
  }
}

// Files that start with a byte-order mark, which the system's functions read and write in the
// encoding the mark names, whatever the ANSI code page.
struct MarkedFile {
  const char* name;
  std::string mark;
  std::string (*encode)(const std::u16string& text);
};

std::string Utf16Be(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

const MarkedFile kMarkedFiles[] = {
    {"utf-8 mark", "\xEF\xBB\xBF", [](const std::u16string& text) { return EncodeUtf8(text); }},
    {"utf-16be mark", "\xFE\xFF", Utf16Be},
};

// Each side reads what the other wrote into a marked file, and what either writes stays in the
// file's own encoding: its bytes hold the value in that encoding.
TEST_F(SettingsInterop, MarkedFilesAreReadAndWrittenInTheirOwnEncodingByBothSides) {
  for (const MarkedFile& row : kMarkedFiles) {
    SCOPED_TRACE(row.name);
    const std::u16string start = u"[资料]\r\n01=中文\r\n";
    const std::string file = Put(L"marked.ini", row.mark + row.encode(start));
    const std::filesystem::path path = temp_.path() / L"marked.ini";
    EXPECT_EQ(ReadIniValue(u"资料", u"01", u"<missing>", path), u"中文");
    EXPECT_EQ(SystemRead(file, u"资料", u"01"), platform::ToAnsi(u"中文"));

    ASSERT_NE(WriteIniValue(u"资料", u"02", u"源代码", path), 0);
    ASSERT_NE(WriteIniValue(u"新", u"01", u"é", path), 0);  // no form in code page 936
    EXPECT_EQ(SystemRead(file, u"资料", u"02"), platform::ToAnsi(u"源代码"));
    std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(0, row.mark.size()), row.mark);
    EXPECT_NE(bytes.find(row.encode(u"02=源代码\r\n")), std::string::npos);
    EXPECT_NE(bytes.find(row.encode(u"[新]\r\n01=é\r\n")), std::string::npos);

    ASSERT_TRUE(WritePrivateProfileStringA(platform::ToAnsi(u"资料").c_str(), "03",
                                           platform::ToAnsi(u"查找").c_str(), file.c_str()));
    EXPECT_EQ(ReadIniValue(u"资料", u"03", u"<missing>", path), u"查找");
    EXPECT_EQ(ReadIniValue(u"新", u"01", u"<missing>", path), u"é");
    bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(0, row.mark.size()), row.mark);
    EXPECT_NE(bytes.find(row.encode(u"03=查找")), std::string::npos);
  }
}

// SaveHistory run several times over one file, as searches and opened results do, read back
// each time by the system: keys 01 to m hold the list, higher keys keep what they held.
TEST_F(SettingsInterop, SystemReadsWhatSaveHistoryWroteAfterEachChange) {
  FakeBoxes boxes;
  std::vector<std::u16string> sixteen;
  for (int i = 1; i <= 16; ++i)
    sixteen.push_back(u"D:\\资料\\" + Key(i) + u"\\");
  boxes.folder = FakeHistoryBox(u"", sixteen);
  const std::u16string steps[][4] = {
      {u"C:\\新\\", u"php,js,css,tpl", u"查找的文字", u"C:\\Windows\\notepad.exe"},
      {u"D:\\资料\\05\\", u"*", u"  leading blanks", u"C:\\Windows\\notepad.exe"},
      {u"", u"htm,html", u"\"quoted\"", u"C:\\Program Files\\编辑器.exe"},
      {u"C:\\新\\", u"php,js,css,tpl", u"a=b;c", u"C:\\Windows\\notepad.exe"},
  };
  ASSERT_TRUE(SystemWrite("Pattern", u"15", "kept from before"));
  for (const auto& step : steps) {
    boxes.folder.SetText(step[0]);
    boxes.filter.SetText(step[1]);
    boxes.pattern.SetText(step[2]);
    boxes.editor.SetText(step[3]);
    SaveHistory(boxes.Boxes(), temp_.path() / L"Sorvane.ini", 15);
    const FakeHistoryBox* lists[] = {&boxes.folder, &boxes.filter, &boxes.pattern, &boxes.editor};
    for (int s = 0; s < 4; ++s) {
      const std::vector<std::u16string> entries = lists[s]->Entries();
      for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(platform::ToAnsi(step[2]) + ": " + kSections[s] + "/" +
                     platform::ToAnsi(Key(k)));
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const std::string expected = i < entries.size()    ? platform::ToAnsi(entries[i])
                                     : (s == 2 && k == 15) ? "kept from before"
                                                           : "<missing>";
        EXPECT_EQ(SystemRead(kSections[s], Key(k)), expected);
      }
    }
  }
}

// Another program holding the file open with read and write sharing, as indexers and virus
// scanners do, forbids the rename; the save waits a moment and then writes in place. Holding
// it without write sharing makes every write fail, the system's own included.
TEST_F(SettingsInterop, AFileHeldOpenByAnotherProgramIsStillSaved) {
  ASSERT_TRUE(SystemWrite("Filter", u"01", "old"));
  const std::filesystem::path path = temp_.path() / L"Sorvane.ini";
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_NE(WriteIniValue(u"Filter", u"01", u"new", path), 0);
  CloseHandle(held);
  EXPECT_EQ(SystemRead("Filter", u"01"), "new");

  held =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteIniValue(u"Filter", u"01", u"blocked", path), 0);
  EXPECT_FALSE(SystemWrite("Filter", u"01", "blocked"));
  CloseHandle(held);
  EXPECT_EQ(SystemRead("Filter", u"01"), "new");

  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
    names.push_back(entry.path().filename().wstring());
  EXPECT_EQ(names, std::vector<std::wstring>{L"Sorvane.ini"});
}

// While another program holds the file with read and write sharing, the save can only write in
// place; a reader beside it must never see the file empty or cut short on the way.
TEST_F(SettingsInterop, AFileWrittenInPlaceIsNeverSeenEmptyOrShort) {
  const std::filesystem::path path = temp_.path() / L"Sorvane.ini";
  std::string contents[2];
  for (int i = 0; i < 2; ++i) {
    IniDocument document;
    for (int k = 1; k <= 15; ++k)
      document.SetValue(u"Pattern", Key(k), std::u16string(240 + 10 * i, u'a' + i));
    contents[i] = document.Bytes();
  }
  ASSERT_FALSE(ReplaceFileAtomically(path, contents[0]));
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::atomic<bool> saving{true};
  std::atomic<int> reads{0}, bad{0};
  std::thread watcher([&] {
    while (saving) {
      const std::string seen = ReadFileBytes(path);
      ++reads;
      if (seen.size() < contents[0].size() || seen.front() != '[')
        ++bad;
    }
  });
  for (int save = 1; save <= 4; ++save)
    EXPECT_FALSE(ReplaceFileAtomically(path, contents[save % 2]));
  saving = false;
  watcher.join();
  CloseHandle(held);
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(bad.load(), 0) << "of " << reads.load() << " reads";
  EXPECT_EQ(ReadFileBytes(path), contents[0]);
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
    names.push_back(entry.path().filename().wstring());
  EXPECT_EQ(names, std::vector<std::wstring>{L"Sorvane.ini"});
}

}  // namespace
}  // namespace sorvane::test
