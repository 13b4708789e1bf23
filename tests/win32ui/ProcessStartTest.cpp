// The editor's command line and its start: each argument arrives as exactly one argument.

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

#include "Recorder.h"
#include "platform/StartDetached.h"
#include "platform/win32/CommandLine.h"
#include "tests/windows/TempFolder.h"

namespace {

struct ArgumentCase {
  const char* name;
  const wchar_t* argument;
};

constexpr ArgumentCase kArguments[] = {
    {"plain path", L"C:\\work\\a.txt"},
    {"blanks", L"C:\\My Files\\a b.txt"},
    {"Chinese and blanks", L"C:\\项目 文件\\页面.php"},
    {"quotation mark", L"say \"hi\""},
    {"trailing backslash", L"C:\\with blank\\"},
    {"backslashes before a quotation mark", L"a\\\\\"b"},
    {"only backslashes", L"\\\\"},
    {"tab", L"a\tb"},
    {"empty", L""},
};

class CommandLineSplitting : public testing::TestWithParam<ArgumentCase> {};

TEST_P(CommandLineSplitting, SystemSplitsItIntoTheProgramAndTheOneArgument) {
  const std::wstring program = L"C:\\Program Files\\Editor\\edit.exe";
  const std::wstring line = platform::win32::CommandLineFor(program, GetParam().argument);
  int count = 0;
  wchar_t** split = CommandLineToArgvW(line.c_str(), &count);
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(count, 2) << std::string(line.begin(), line.end());
  EXPECT_EQ(std::wstring(split[0]), program);
  EXPECT_EQ(std::wstring(split[1]), GetParam().argument);
  LocalFree(split);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineSplitting, testing::ValuesIn(kArguments),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

TEST(ProcessStart, StartedProgramReceivesAwkwardArgumentsWhole) {
  sorvane::test::TempFolder temp;
  const std::filesystem::path folder = temp.path() / L"with blank";
  sorvane::test::TempFolder::MakeFolder(folder);
  const std::filesystem::path recorder = CopyRecorderTo(folder);
  for (const wchar_t* argument : {L"C:\\a b\\c d.txt", L"end\\", L"q\"uote"}) {
    DeleteFileW((folder / L"arguments.txt").c_str());
    ASSERT_TRUE(platform::StartDetached(recorder, argument));
    const auto recorded = RecordedArguments(recorder);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(*recorded, std::vector<std::wstring>{argument});
  }
}

TEST(ProcessStart, MissingProgramIsReportedAsNotStarted) {
  sorvane::test::TempFolder temp;
  EXPECT_FALSE(platform::StartDetached(temp.path() / L"missing.exe", L"a.txt"));
}

}  // namespace
