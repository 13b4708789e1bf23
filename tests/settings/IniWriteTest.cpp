#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/CodePages.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

using namespace std::string_literals;

struct Write {
  std::u16string section;
  std::u16string key;
  std::u16string value;
};

struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // nothing: no file yet
  std::vector<Write> writes;
  std::string after;
};

const WriteCase kWriteCases[] = {
    {"new file",
     std::nullopt,
     {{u"Directory", u"01", u"C:\\x\\"}},
     "[Directory]\r\n01=C:\\x\\\r\n"},
    {"empty value written as key=", std::nullopt, {{u"Filter", u"01", u""}}, "[Filter]\r\n01=\r\n"},
    {"existing key changes only its value",
     "[Filter]\r\n01 = old \r\n02=b\r\n",
     {{u"Filter", u"01", u"new"}},
     "[Filter]\r\n01 = new \r\n02=b\r\n"},
    {"section and key keep their spelling",
     "[FILTER]\r\nKey=old",
     {{u"Filter", u"key", u"v"}},
     "[FILTER]\r\nKey=v"},
    {"empty value filled in",
     "[Filter]\r\n01=\r\n02=b\r\n",
     {{u"Filter", u"01", u"x"}},
     "[Filter]\r\n01=x\r\n02=b\r\n"},
    {"quoted value replaced with its quotes",
     "[P]\r\n01=\"a\"\r\n",
     {{u"P", u"01", u"b"}},
     "[P]\r\n01=b\r\n"},
    {"new key after the last key, before other sections",
     "[Filter]\r\n01=a\r\n\r\n; note\r\n[Editor]\r\n01=e\r\n",
     {{u"Filter", u"02", u"b"}},
     "[Filter]\r\n01=a\r\n02=b\r\n\r\n; note\r\n[Editor]\r\n01=e\r\n"},
    {"new key in a section without keys",
     "[Filter]\r\n[Editor]\r\n",
     {{u"Filter", u"01", u"x"}},
     "[Filter]\r\n01=x\r\n[Editor]\r\n"},
    {"new key after a last line without line end",
     "[Filter]\r\n01=a",
     {{u"Filter", u"02", u"b"}},
     "[Filter]\r\n01=a\r\n02=b\r\n"},
    {"new section after a last line without line end",
     "[Filter]\r\n01=a",
     {{u"Editor", u"01", u"e"}},
     "[Filter]\r\n01=a\r\n[Editor]\r\n01=e\r\n"},
    {"new section without a blank line",
     "[Filter]\r\n01=a\r\n",
     {{u"Editor", u"01", u"e"}},
     "[Filter]\r\n01=a\r\n[Editor]\r\n01=e\r\n"},
    {"lf lines kept, written line in crlf",
     "[Filter]\n01=a\n",
     {{u"Filter", u"02", u"b"}},
     "[Filter]\n01=a\n02=b\r\n"},
    {"first copy of a key changes",
     "[F]\r\n01=a\r\n01=b\r\n",
     {{u"F", u"01", u"c"}},
     "[F]\r\n01=c\r\n01=b\r\n"},
    {"first copy of a section gets the new key",
     "[F]\r\n01=a\r\n[G]\r\n[f]\r\n02=z\r\n",
     {{u"F", u"02", u"b"}},
     "[F]\r\n01=a\r\n02=b\r\n[G]\r\n[f]\r\n02=z\r\n"},
    {"junk before the first section kept",
     "\0\x01junk\r\n[F]\r\n01=a\r\n"s,
     {{u"F", u"01", u"b"}},
     "\0\x01junk\r\n[F]\r\n01=b\r\n"s},
    {"utf-8 mark kept",
     "\xEF\xBB\xBF[F]\r\n01=a\r\n",
     {{u"F", u"01", u"b"}},
     "\xEF\xBB\xBF[F]\r\n01=b\r\n"},
    {"utf-16le file stays utf-16le",
     "\xFF\xFE[\0F\0]\0\r\0\n\0"s,
     {{u"F", u"01", u"\u4E2D"}},
     "\xFF\xFE[\0F\0]\0\r\0\n\0"
     "0\0"
     "1\0=\0\x2D\x4E\r\0\n\0"s},
    {"utf-16be file stays utf-16be",
     "\xFE\xFF\0[\0F\0]\0\r\0\n"s,
     {{u"F", u"01", u"\u4E2D"}, {u"G", u"01", u"a"}},
     "\xFE\xFF\0[\0F\0]\0\r\0\n"
     "\0"
     "0\0"
     "1\0=\x4E\x2D\0\r\0\n\0[\0G\0]\0\r\0\n\0"
     "0\0"
     "1\0=\0a\0\r\0\n"s},
    // UTF-8 bytes whatever the ANSI code page, as the profile functions write them.
    {"utf-8 marked file gets utf-8 values",
     "\xEF\xBB\xBF[F]\r\n01=a\r\n",
     {{u"F", u"01", u"\u4E2D\u6587"}, {u"\u8D44", u"01", u"\u00E9"}},
     "\xEF\xBB\xBF[F]\r\n01=\xE4\xB8\xAD\xE6\x96\x87\r\n[\xE8\xB5\x84]\r\n01=\xC3\xA9\r\n"},
    {"several writes in order",
     std::nullopt,
     {{u"Filter", u"01", u"a"}, {u"Editor", u"01", u"e"}, {u"Filter", u"02", u"b"}},
     "[Filter]\r\n01=a\r\n02=b\r\n[Editor]\r\n01=e\r\n"},
    {"a line without equals is the key that gets the value",
     "[P]\r\n01\r\n02=b\r\n",
     {{u"P", u"01", u"x"}},
     "[P]\r\n01=x\r\n02=b\r\n"},
    {"a header without ] opens no section",
     "[P]\r\n01=a\r\n[Q\r\n02=b\r\n",
     {{u"Q", u"02", u"x"}},
     "[P]\r\n01=a\r\n[Q\r\n02=b\r\n[Q]\r\n02=x\r\n"},
    {"a header's name ends at its last ]",
     "[a]b]\r\n01=a\r\n",
     {{u"a", u"02", u"new"}, {u"a]b", u"01", u"c"}},
     "[a]b]\r\n01=c\r\n[a]\r\n02=new\r\n"},
    {"a value ends at its first nul",
     std::nullopt,
     {{u"P", u"01", u"ab\0cd"s}},
     "[P]\r\n01=ab\r\n"},
    {"value with a blank at its end is quoted",
     std::nullopt,
     {{u"P", u"01", u" "}},
     "[P]\r\n01=\" \"\r\n"},
    {"line ends inside a value become blanks",
     std::nullopt,
     {{u"P", u"01", u"a\r\nb\rc\nd"}},
     "[P]\r\n01=a  b c d\r\n"},
};

TEST(WriteIniValue, ChangesOnlyWhatItMust) {
  for (const WriteCase& row : kWriteCases) {
    SCOPED_TRACE(row.name);
    SettingsFolder folder;
    const auto path = folder.PathOf("sorvane.ini");
    if (row.before) {
      WriteBytes(path, *row.before);
    }
    for (const Write& write : row.writes) {
      EXPECT_NE(WriteIniValue(write.section, write.key, write.value, path.u16string()), 0);
    }
    EXPECT_EQ(ReadBytes(path), row.after);
  }
}

TEST(WriteIniValue, ReplacesAValueUnderNamesThatAreNotAscii) {
  SettingsFolder folder;
  const std::string header = "[" + platform::ToAnsi(u"资料") + "]\r\n";
  const std::string key = platform::ToAnsi(u"键");
  WriteBytes(folder.PathOf("s.ini"), header + key + "=v1\r\n");
  EXPECT_NE(WriteIniValue(u"资料", u"键", u"v2", folder.File("s.ini")), 0);
  EXPECT_EQ(ReadBytes(folder.PathOf("s.ini")), header + key + "=v2\r\n");
}

// A value must come back exactly as it was written, whatever the read rules strip.
TEST(WriteIniValue, ValuesSurviveAWriteAndARead) {
  const std::u16string kValues[] = {
      u"plain",    u" ",  u"  lead", u"trail  ",   u"\t",     u"\"quoted\"",
      u"'single'", u"\"", u"\"\"",   u"'\"",       u"a\"b\"", u"a=b",
      u"[Filter]", u";x", u"",       u"C:\\a b\\",
  };
  SettingsFolder folder;
  const std::u16string file = folder.File("s.ini");
  for (const std::u16string& value : kValues) {
    SCOPED_TRACE(std::string(value.begin(), value.end()));
    WriteIniValue(u"Pattern", u"01", value, file);
    WriteIniValue(u"Pattern", u"02", u"next", file);
    EXPECT_EQ(ReadIniValue(u"Pattern", u"01", u"<missing>", file), value);
    EXPECT_EQ(ReadIniValue(u"Pattern", u"02", u"<missing>", file), u"next");
  }
}

}  // namespace

}  // namespace sorvane
