#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "platform/CodePages.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

using namespace std::string_literals;

constexpr char16_t kMissing[] = u"<missing>";

struct ReadCase {
  const char* name;
  std::string file;  // the settings file's bytes, as a Windows program might have left them
  std::u16string section;
  std::u16string key;
  std::u16string expected;  // kMissing when the read must return the default
};

const ReadCase kReadCases[] = {
    {"crlf lines", "[Filter]\r\n01=a\r\n02=b\r\n", u"Filter", u"02", u"b"},
    {"lf lines", "[Filter]\n01=a\n02=b\n", u"Filter", u"02", u"b"},
    {"cr lines", "[Filter]\r01=a\r02=b", u"Filter", u"02", u"b"},
    {"last line without line end", "[Filter]\r\n01=last", u"Filter", u"01", u"last"},
    {"blanks around line, names and value", "  [ Filter ] \r\n\t 01 \t=  a b \x1a \r\n", u"Filter",
     u"01", u"a b"},
    {"names match regardless of case", "[FILTER]\r\nAb=x\r\n", u"filter", u"aB", u"x"},
    {"blanks around the caller's names", "[Filter]\r\n01=x\r\n", u" Filter ", u" 01 ", u"x"},
    {"first copy of a section is searched",
     "[Filter]\r\n01=a\r\n[Other]\r\n[filter]\r\n01=b\r\n02=c\r\n", u"Filter", u"01", u"a"},
    {"key only in second copy is missing", "[Filter]\r\n01=a\r\n[Filter]\r\n02=c\r\n", u"Filter",
     u"02", kMissing},
    {"first copy of a key wins", "[Filter]\r\n01=a\r\n01=b\r\n", u"Filter", u"01", u"a"},
    {"one outer pair of double quotes removed", "[P]\r\n01=\"  x  \"\r\n", u"P", u"01", u"  x  "},
    {"one outer pair of single quotes removed", "[P]\r\n01='x'\r\n", u"P", u"01", u"x"},
    {"only one pair removed", "[P]\r\n01=\"\"x\"\"\r\n", u"P", u"01", u"\"x\""},
    {"unmatched quotes kept", "[P]\r\n01=\"x'\r\n", u"P", u"01", u"\"x'"},
    {"a lone quote kept", "[P]\r\n01=\"\r\n", u"P", u"01", u"\""},
    {"later equals signs belong to the value", "[P]\r\n01=a=b\r\n", u"P", u"01", u"a=b"},
    {"no comment at the end of a line", "[Filter]\r\n01=*.txt;*.cpp\r\n", u"Filter", u"01",
     u"*.txt;*.cpp"},
    {"line without equals is a key without value", "[Filter]\r\n01\r\n", u"Filter", u"01",
     kMissing},
    {"line without equals hides a later copy", "[F]\r\n01\r\n01=y\r\n", u"F", u"01", kMissing},
    {"header without ] is a key of the section before", "[P]\r\n[Q\r\n02=b\r\n", u"P", u"02", u"b"},
    {"header without ] opens no section", "[P]\r\n[Q\r\n02=b\r\n", u"Q", u"02", kMissing},
    {"header name ends at its last ]", "[a]b]\r\n01=x\r\n", u"a]b", u"01", u"x"},
    {"header name is not cut at its first ]", "[Filter]]\r\n01=x\r\n", u"Filter", u"01", kMissing},
    {"text after the last ] ignored", "[ d ] ] x\r\n01=x\r\n", u"d ]", u"01", u"x"},
    {"nul ends a value", "[P]\r\n01=ab\0cd\r\n02=x\r\n"s, u"P", u"01", u"ab"},
    {"line after a nul read as usual", "[P]\r\n01=ab\0cd\r\n02=x\r\n"s, u"P", u"02", u"x"},
    {"blank before a nul kept", "[P]\r\n01=ab \0cd\r\n"s, u"P", u"01", u"ab "},
    {"quotes removed before a nul", "[P]\r\n01=\"q\"\0z\r\n"s, u"P", u"01", u"q"},
    {"quote after a nul does not pair", "[P]\r\n01=\"ab\0c\"\r\n"s, u"P", u"01", u"\"ab"},
    {"nul first gives an empty value", "[P]\r\n01=\0abc\r\n"s, u"P", u"01", u""},
    {"nul ends a key name",
     "[P]\r\n0\0"
     "7=k\r\n"s,
     u"P", u"0", u"k"},
    {"empty value is a key", "[Filter]\r\n01=\r\n", u"Filter", u"01", u""},
    {"1 does not find 01", "[Filter]\r\n1=x\r\n", u"Filter", u"01", kMissing},
    {"commented key is no key", "[Filter]\r\n;01=x\r\n", u"Filter", u"01", kMissing},
    {"key before any section", "01=x\r\n[Filter]\r\n", u"Filter", u"01", kMissing},
    {"missing section", "[Filter]\r\n01=x\r\n", u"Editor", u"01", kMissing},
    {"value cut to 254 bytes", "[P]\r\n01=" + std::string(300, 'a') + "\r\n", u"P", u"01",
     std::u16string(254, u'a')},
    {"utf-8 mark skipped", "\xEF\xBB\xBF[Filter]\r\n01=a\r\n", u"Filter", u"01", u"a"},
    {"utf-16le file",
     "\xFF\xFE[\0F\0]\0\r\0\n\0"
     "0\0"
     "1\0=\0\x2D\x4E\r\0\n\0"s,
     u"F", u"01", u"\u4E2D"},
    {"utf-16be file",
     "\xFE\xFF\0[\0F\0]\0\r\0\n\0"
     "0\0"
     "1\0=\x4E\x2D\0\r\0\n"s,
     u"F", u"01", u"\u4E2D"},
    // Read as UTF-8 whatever the ANSI code page, as the profile functions read it.
    {"utf-8 marked file", "\xEF\xBB\xBF[\xE8\xB5\x84]\r\n01=\xE4\xB8\xAD\xE6\x96\x87\r\n",
     u"\u8D44", u"01", u"\u4E2D\u6587"},
};

TEST(ReadIniValue, FollowsTheProfileStringRules) {
  SettingsFolder folder;
  const std::u16string file = folder.File("sorvane.ini");
  for (const ReadCase& row : kReadCases) {
    SCOPED_TRACE(row.name);
    WriteBytes(folder.PathOf("sorvane.ini"), row.file);
    EXPECT_EQ(ReadIniValue(row.section, row.key, kMissing, file), row.expected);
  }
}

// Names that are not plain ASCII are compared as text of the file's code page.
TEST(ReadIniValue, FindsNamesThatAreNotAscii) {
  SettingsFolder folder;
  WriteBytes(folder.PathOf("s.ini"),
             "[" + platform::ToAnsi(u"资料") + "]\r\n" + platform::ToAnsi(u"键") + "=v\r\n");
  EXPECT_EQ(ReadIniValue(u"资料", u"键", kMissing, folder.File("s.ini")), u"v");
  EXPECT_EQ(ReadIniValue(u"资", u"键", kMissing, folder.File("s.ini")), kMissing);
}

TEST(ReadIniValue, MissingFileGivesTheDefaultWithoutTrailingSpaces) {
  SettingsFolder folder;
  EXPECT_EQ(ReadIniValue(u"Filter", u"01", u"", folder.File("none.ini")), u"");
  EXPECT_EQ(ReadIniValue(u"Filter", u"01", u" d  ", folder.File("none.ini")), u" d");
}

TEST(ReadIniValue, CutNeverSplitsACharacter) {
  const std::u16string wide = u"\u4E2D";  // 2 bytes in code page 936, 3 in UTF-8
  if (platform::FromAnsi(platform::ToAnsi(wide)) != wide) {
    GTEST_SKIP() << "the ANSI code page has no form of U+4E2D";
  }
  SettingsFolder folder;
  std::u16string value;
  for (int i = 0; i < 200; ++i) {
    value += wide;
  }
  WriteBytes(folder.PathOf("s.ini"), "[P]\r\n01=" + platform::ToAnsi(value) + "\r\n");

  const std::u16string read = ReadIniValue(u"P", u"01", u"", folder.File("s.ini"));
  const std::size_t charBytes = platform::ToAnsi(wide).size();
  EXPECT_EQ(read, value.substr(0, 254 / charBytes));
}

}  // namespace

}  // namespace sorvane
