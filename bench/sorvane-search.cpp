// Headless front end: runs the search button's handler on a folder given on the command line
// and prints what the window would list, then the run's counters.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "ConsoleView.h"
#include "platform/CodePages.h"
#include "platform/PathText.h"
#include "search/RunControl.h"
#include "search/SearchState.h"

namespace {

constexpr int kBadArguments = 2;

int Usage() {
  std::fputs(
      "usage: sorvane-search FOLDER EXTLIST TEXT [--subfolders] [--threads N]\n"
      "  --threads N  worker threads that list folders and read files (1: none, the\n"
      "               search runs on one thread); default: one per hardware thread\n",
      stderr);
  return kBadArguments;
}

struct Arguments {
  std::vector<const char*> inputs;  // FOLDER, EXTLIST, TEXT
  bool subfolders = false;
  unsigned threads = 0;  // one per hardware thread
};

std::optional<unsigned> ThreadCount(std::string_view text) {
  unsigned count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count == 0)
    return std::nullopt;
  return count;
}

std::optional<Arguments> Parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--subfolders") {
      arguments.subfolders = true;
    } else if (arg == "--threads") {
      const std::optional<unsigned> count = i + 1 < argc ? ThreadCount(argv[++i]) : std::nullopt;
      if (!count)
        return std::nullopt;
      arguments.threads = *count;
    } else {
      arguments.inputs.push_back(argv[i]);
    }
  }
  if (arguments.inputs.size() != 3)
    return std::nullopt;
  return arguments;
}

const char* EmptyInputName(InputBox box) {
  switch (box) {
    case InputBox::Folder:
      return "FOLDER is empty or blank";
    case InputBox::Filter:
      return "EXTLIST is empty or blank";
    default:
      return "TEXT is empty";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = Parse(argc, argv);
  if (!arguments)
    return Usage();
  SearchState state;
  state.SearchSubfolders = arguments->subfolders;
  ConsoleView view(platform::DisplayText(std::filesystem::path(arguments->inputs[0])),
                   platform::FromAnsi(arguments->inputs[1]),
                   platform::FromAnsi(arguments->inputs[2]));
  WorkerSettings workers;
  workers.threads = arguments->threads;
  SorvaneCmdClick(state, view, workers);
  if (view.FlashedBox()) {
    std::fprintf(stderr, "sorvane-search: %s\n", EmptyInputName(*view.FlashedBox()));
    return kBadArguments;
  }
  std::printf("folders=%d files=%d found=%d seconds=%s\n", state.FolderCount, state.FileCount,
              state.FoundCount, view.Seconds().c_str());
  return 0;
}
