#include "search/SearchFileText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MatcherFiles.h"

namespace sorvane {

namespace {

// Records what the matcher shows; its pump can run a handler, as a button press would.
class RecordingView : public SearchView, private NoProgressDisplay {
 public:
  explicit RecordingView(const SearchState& state) : state_(state) {}
  ProgressDisplay& Progress() override { return *this; }
  void ShowFolderCount(std::int32_t) override {}
  void ShowFileCount(std::int32_t) override {}
  void ShowFoundCount(std::int32_t count) override { shownFoundCounts.push_back(count); }
  void ShowCurrentFile(const std::u16string&) override {}
  void AppendResult(const SearchResult& result) override {
    results.push_back(result.displayPath);
    decodings.push_back(result.decoding);
  }
  int ResultListWidth() const override { return 593; }
  void SetHorizontalExtent(int pixels) override { extents.push_back(pixels); }
  bool PumpEvents() override {
    ++pumps;
    if (onPump)
      onPump();
    return !state_.Idle;
  }
  void ShowCriticalMessage(const std::u16string& text) override { messages.push_back(text); }

  std::function<void()> onPump;
  int pumps = 0;
  std::vector<std::int32_t> shownFoundCounts;
  std::vector<std::u16string> results;
  std::vector<Decoding> decodings;
  std::vector<int> extents;
  std::vector<std::u16string> messages;

 private:
  const SearchState& state_;
};

class SearchFileTextTest : public testing::Test {
 protected:
  SearchFileTextTest() { state.Idle = false; }

  // A matching file shown under a display path of the given length.
  SearchResult MatchingFile(std::size_t displayLength) {
    return {files.Write("match.txt", "the needle"), std::u16string(displayLength, u'p')};
  }

  TempFolder files;
  SearchState state;
  RecordingView view{state};
  TextMatcher matcher{u"needle"};
  MatcherAnswers answers{matcher};
};

TEST_F(SearchFileTextTest, MatchIsCountedShownAndListed) {
  state.FoundCount = 4;
  SearchFileText(MatchingFile(10), answers, state, view);
  EXPECT_EQ(state.FoundCount, 5);
  EXPECT_EQ(view.shownFoundCounts, std::vector<std::int32_t>{5});
  EXPECT_EQ(view.results, std::vector<std::u16string>{std::u16string(10, u'p')});
  EXPECT_EQ(view.decodings, std::vector<Decoding>{Decoding::Utf8}) << "the matcher's answer";
  EXPECT_EQ(view.pumps, 1);
  EXPECT_TRUE(view.messages.empty());
}

TEST_F(SearchFileTextTest, FileWithoutTheTextChangesNothing) {
  const SearchResult file{files.Write("other.txt", "hay"), u"other.txt"};
  SearchFileText(file, answers, state, view);
  EXPECT_EQ(state.FoundCount, 0);
  EXPECT_TRUE(view.results.empty());
  EXPECT_EQ(view.pumps, 0);
}

// The list is 593 pixels wide; a path is estimated at 5 pixels a code unit.
TEST_F(SearchFileTextTest, ExtentIsSetOnlyOncePathsAreWiderThanTheList) {
  SearchFileText(MatchingFile(118), answers, state, view);
  EXPECT_EQ(state.MaxExtent, 590);
  EXPECT_TRUE(view.extents.empty());

  SearchFileText(MatchingFile(119), answers, state, view);
  EXPECT_EQ(state.MaxExtent, 595);
  EXPECT_EQ(view.extents, std::vector<int>{595});

  SearchFileText(MatchingFile(20), answers, state, view);
  EXPECT_EQ(state.MaxExtent, 595) << "a shorter path keeps the widest estimate";
  EXPECT_EQ(view.extents, (std::vector<int>{595, 595}));
}

TEST_F(SearchFileTextTest, VeryLongPathDoesNotOverflowTheExtent) {
  SearchFileText(MatchingFile(7000), answers, state, view);
  EXPECT_EQ(state.MaxExtent, 32767);
  EXPECT_EQ(view.extents, std::vector<int>{32767});
}

TEST_F(SearchFileTextTest, StopDuringTheMatchPumpLeavesTheFileOut) {
  state.FoundCount = 2;
  view.onPump = [&] { state.Idle = true; };
  SearchFileText(MatchingFile(10), answers, state, view);
  EXPECT_EQ(state.FoundCount, 2);
  EXPECT_TRUE(view.results.empty());
  EXPECT_TRUE(view.shownFoundCounts.empty());
  EXPECT_EQ(state.MaxExtent, 0);
}

TEST_F(SearchFileTextTest, StopWhileALargeFileIsReadStopsReadingIt) {
  const TextMatcher smallChunks(u"needle", 64);
  MatcherAnswers smallChunkAnswers(smallChunks);
  const SearchResult file{files.Write("large.txt", std::string(10000, 'x') + "needle"), u"l"};
  SearchFileText(file, smallChunkAnswers, state, view);
  EXPECT_EQ(state.FoundCount, 1) << "without a stop the file matches";
  EXPECT_GT(view.pumps, 100) << "events are pumped between chunks";

  view.pumps = 0;
  view.onPump = [&] { state.Idle = true; };
  SearchFileText(file, smallChunkAnswers, state, view);
  EXPECT_EQ(state.FoundCount, 1);
  EXPECT_EQ(view.results.size(), 1u);
  EXPECT_EQ(view.pumps, 1) << "nothing more is read after the stop";
}

}  // namespace

}  // namespace sorvane
