// The settings file against the system's own profile-string functions: what one side writes,
// the other must read back unchanged, with values in code page 936.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "platform/PathText.h"
#include "settings/iniFile.h"
#include "tests/windows/TempFolder.h"

namespace sorvane::test {
namespace {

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

}  // namespace
}  // namespace sorvane::test
