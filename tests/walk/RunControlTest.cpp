#include "search/RunControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "FakeRunView.h"
#include "TempTree.h"
#include "platform/ProgramInfo.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

const std::u16string kMissing = u"/no/such/folder/for/sorvane";
const std::u16string kSep(1, platform::kPathSeparator);

struct ValidationCase {
  const char* name;
  std::u16string folder, filter, pattern;
  std::optional<InputBox> flashed;  // nothing: the press starts a search
};
void PrintTo(const ValidationCase& row, std::ostream* out) {
  *out << row.name;
}

class InputValidation : public testing::TestWithParam<ValidationCase> {};

TEST_P(InputValidation, FlashesTheFirstBadBoxAndDoesNothingElse) {
  const ValidationCase& row = GetParam();
  SearchState state;
  FakeRunView view(state);
  view.SetInputs(row.folder, row.filter, row.pattern);
  view.Press();
  if (row.flashed) {
    ASSERT_EQ(view.flashes, std::vector<InputBox>{*row.flashed});
    EXPECT_EQ(view.log, std::vector<std::string>{
                            "flash " + std::to_string(static_cast<int>(*row.flashed)) + " 3"});
  } else {
    EXPECT_TRUE(view.flashes.empty());
    EXPECT_EQ(view.saves, 1);
  }
  EXPECT_TRUE(state.Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputValidation,
    testing::Values(ValidationCase{"EmptyFolder", u"", u"txt", u"x", InputBox::Folder},
                    ValidationCase{"BlankFolder", u"   ", u"txt", u"x", InputBox::Folder},
                    ValidationCase{"FolderCheckedBeforeFilter", u" ", u" ", u"", InputBox::Folder},
                    ValidationCase{"BlankFilter", kMissing, u"  ", u"x", InputBox::Filter},
                    ValidationCase{"FilterCheckedBeforePattern", kMissing, u"", u"",
                                   InputBox::Filter},
                    ValidationCase{"EmptyPattern", kMissing, u"txt", u"", InputBox::Pattern},
                    ValidationCase{"TabIsNotBlank", u"\t", u"\t", u"x", std::nullopt},
                    ValidationCase{"BlankPatternIsValid", kMissing, u"txt", u" ", std::nullopt}),
    RowName);

TEST(RunStart, StepsRunInOrderAndTheRunEndsReady) {
  SearchState state;
  state.FolderCount = 7;
  state.FileCount = 8;
  state.FoundCount = 9;
  state.MaxExtent = 300;
  FakeRunView view(state);
  bool idleAtSave = true;
  view.onSave = [&] { idleAtSave = state.Idle; };
  view.SetInputs(kMissing, u", php", u" needle ");
  view.Press();

  const std::vector<std::string> expected = {
      "caption 停止",
      "save",
      "folders 0",
      "files 0",
      "found 0",
      "current ",
      "time 查找中...",
      "clear",
      "message 目录：" + platform::EncodeUtf8(kMissing + kSep) + " 不存在！",
      "caption 查找"};
  ASSERT_EQ(view.log.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(view.log.begin(), view.log.end() - 1), expected);
  EXPECT_EQ(view.log.back().rfind("time ", 0), 0u);
  EXPECT_FALSE(idleAtSave);
  EXPECT_TRUE(state.Idle);
  EXPECT_EQ(state.ExtList, (std::vector<std::u16string>{u"", u" php"}));
  EXPECT_EQ(state.FindText, u" needle ");
  EXPECT_EQ(state.MaxExtent, 0);
  EXPECT_EQ(state.FolderCount + state.FileCount + state.FoundCount, 0);
  EXPECT_EQ(view.runTimes.back().back(), u'秒');
}

// Measured against the whole press rather than a fixed bound, so a loaded machine (or a
// sanitizer) that slows the run itself cannot fail it: a time that held the save would be
// at least the save's 300 ms longer than the press less the save.
TEST(RunStart, ElapsedTimeLeavesOutSavingTheHistories) {
  constexpr std::chrono::milliseconds kSave(300);
  SearchState state;
  FakeRunView view(state);
  view.onSave = [kSave] { std::this_thread::sleep_for(kSave); };
  view.SetInputs(kMissing, u"txt", u"x");
  const auto pressed = std::chrono::steady_clock::now();
  view.Press();
  const auto press = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pressed);
  ASSERT_EQ(view.runTimes.size(), 2u);
  // The tick count is in whole milliseconds: 2 ms for its rounding at both ends.
  EXPECT_LE(std::chrono::milliseconds(state.ElapsedMilliseconds),
            press - kSave + std::chrono::milliseconds(2));
  // The number a front end without a window prints is the one the window shows.
  EXPECT_EQ(FormatElapsed(state.ElapsedMilliseconds, u'.'), view.runTimes[1]);
}

// The walk is timed whole, the missing folder's message with it.
TEST(RunStart, ElapsedTimeTakesInTheMissingFoldersMessage) {
  SearchState state;
  FakeRunView view(state);
  view.onMessage = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  view.SetInputs(kMissing, u"txt", u"x");
  view.Press();
  ASSERT_EQ(view.runTimes.size(), 2u);
  EXPECT_GE(std::stod(platform::EncodeUtf8(view.runTimes[1])), 0.25) << "a coarse tick count";
}

// A run's pumps pace themselves by the coarse count and the run is timed by the exact one:
// both count the same milliseconds, the coarse one at most a tick of the system's clock behind.
TEST(TickCount, CoarseCountIsTheExactCountInSteps) {
  constexpr std::int32_t kTick = 20;  // ms; Linux ticks every 1 to 10, Windows about every 16
  for (int read = 0; read < 100; ++read) {
    const std::uint32_t before = platform::TickCount();
    const std::uint32_t coarse = platform::CoarseTickCount();
    const std::uint32_t after = platform::TickCount();
    // Signed differences, so that a count that wrapped between the reads still compares.
    EXPECT_GE(static_cast<std::int32_t>(coarse - before), -kTick);
    EXPECT_LE(static_cast<std::int32_t>(coarse - after), 0);
  }
}

struct StartFolderCase {
  const char* name;
  std::u16string typed;
  std::u16string searched;
};
void PrintTo(const StartFolderCase& row, std::ostream* out) {
  *out << row.name;
}

class StartFolder : public testing::TestWithParam<StartFolderCase> {};

// A missing folder's message names the folder exactly as it was searched.
TEST_P(StartFolder, GetsOneFinalSeparator) {
  for (bool subfolders : {false, true}) {
    SCOPED_TRACE(subfolders ? "with subfolders" : "without subfolders");
    SearchState state;
    state.SearchSubfolders = subfolders;
    FakeRunView view(state);
    view.SetInputs(GetParam().typed, u"*", u"x");
    view.Press();
    EXPECT_EQ(view.messages,
              std::vector<std::u16string>{u"目录：" + GetParam().searched + u" 不存在！"});
    EXPECT_EQ(state.FolderCount, 0);
    EXPECT_EQ(view.runTimes.size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StartFolder,
    testing::Values(StartFolderCase{"WithoutSeparatorGetsOne", kMissing, kMissing + kSep},
                    StartFolderCase{"WithSeparatorUnchanged", kMissing + kSep, kMissing + kSep},
                    StartFolderCase{"LeadingBlankIsKept", u" " + kMissing, u" " + kMissing + kSep}),
    RowName);

TEST(RunStart, LeadingBlankMakesAnExistingFolderMissing) {
  TempTree tree;
  SearchState state;
  FakeRunView view(state);
  view.SetInputs(u" " + tree.FolderText(), u"*", u"x");
  view.Press();
  EXPECT_EQ(view.messages.size(), 1u);
}

TEST(AllFolderChk, ClickTogglesAndIsReadOnlyAtTheStart) {
  SearchState state;
  AllFolderChkClick(state);
  EXPECT_TRUE(state.SearchSubfolders);
  AllFolderChkClick(state);
  EXPECT_FALSE(state.SearchSubfolders);

  TempTree tree;
  tree.File("a.txt");
  tree.File("sub/b.txt");
  FakeRunView view(state);
  view.SetInputs(tree.FolderText(), u"txt", u"x");
  view.AtPump(1, [&] { AllFolderChkClick(state); });
  view.Press();
  EXPECT_TRUE(state.SearchSubfolders);
  EXPECT_EQ(state.FolderCount, 1);
}

struct ElapsedCase {
  const char* name;
  std::uint32_t milliseconds;
  char16_t separator;
  std::u16string shown;
};
void PrintTo(const ElapsedCase& row, std::ostream* out) {
  *out << row.name;
}

class Elapsed : public testing::TestWithParam<ElapsedCase> {};

TEST_P(Elapsed, ShowsThreeDecimalsAndTheUnit) {
  EXPECT_EQ(FormatElapsed(GetParam().milliseconds, GetParam().separator), GetParam().shown);
}

constexpr std::uint32_t kBeforeWrap = 0xFFFFFFF0u;
constexpr std::uint32_t kAfterWrap = 0x28u;

INSTANTIATE_TEST_SUITE_P(
    Times, Elapsed,
    testing::Values(ElapsedCase{"Zero", 0, u'.', u"0.000秒"},
                    ElapsedCase{"FiftySixMs", 56, u'.', u"0.056秒"},
                    ElapsedCase{"CommaSeparator", 1500, u',', u"1,500秒"},
                    ElapsedCase{"WholeSeconds", 12000, u'.', u"12.000秒"},
                    ElapsedCase{"LargestCount", 0xFFFFFFFFu, u'.', u"4294967.295秒"},
                    ElapsedCase{"TickCountWrapped", kAfterWrap - kBeforeWrap, u'.', u"0.056秒"}),
    RowName);

}  // namespace

}  // namespace sorvane
