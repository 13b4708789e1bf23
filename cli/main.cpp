// sorvane-search: runs the search button's handler on a folder given on the command line and
// prints what the window would list, a path at a time; --stats adds the run's counters on
// standard error. The exit status is grep's: 0 when a file was found, 1 when none was, 2 on
// bad usage or when an error occurred, such as a folder that cannot be read, a write error or a
// search that broke off by itself (out of memory).
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ConsoleStream.h"
#include "cli/ConsoleSystem.h"
#include "cli/ConsoleView.h"
#include "platform/Blanks.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Utf8.h"
#include "search/RunControl.h"
#include "search/SearchState.h"
#include "sorvane/Version.h"

namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kTrouble = 2;

// The program's two streams and the end of every way through it.
struct Console {
  ConsoleStream output{ConsoleStream::Which::Output};
  ConsoleStream errors{ConsoleStream::Which::Error};

  void Say(const std::string& text) {
    output.Flush();
    errors.Write("sorvane-search: " + text + "\n");
    errors.Flush();
  }

  int Refuse(const std::string& problem) {
    Say(problem + "\nTry 'sorvane-search --help'.");
    return kTrouble;
  }

  // Standard output is flushed before the program says how it went: a write error anywhere
  // ends in status 2, never in a status that claims the results arrived.
  int Finish(int status) {
    if (!output.Flush()) {
      Say("write error: " + output.FailureReason());
      return kTrouble;
    }
    return status;
  }
};

const char* EmptyInputName(sorvane::InputBox box) {
  switch (box) {
    case sorvane::InputBox::Folder:
      return "FOLDER is empty or blank";
    case sorvane::InputBox::Filter:
      return "EXTLIST is empty or blank";
    default:
      return "TEXT is empty";
  }
}

// The text of an operand that must be valid UTF-8.
std::optional<std::u16string> OperandText(const std::string& word) {
  std::u16string text = platform::DecodeUtf8(word);
  if (platform::EncodeUtf8(text) != word)
    return std::nullopt;
  return text;
}

// A start folder that is not there is refused before the search; one the system will not let
// the search read is reported by the search itself, which goes on, as grep's does.
bool StartFolderMissing(const std::filesystem::path& folder) {
  return platform::LookUpFolder(folder).result == platform::FolderLookup::Result::Missing;
}

int Search(const CommandLine& line, Console& console) {
  const std::optional<std::u16string> extensions = OperandText(line.extensions);
  const std::optional<std::u16string> text = OperandText(line.text);
  if (!extensions)
    return console.Refuse("EXTLIST is not valid UTF-8");
  if (!text)
    return console.Refuse("TEXT is not valid UTF-8");
  const std::filesystem::path folder = OperandPath(line.folder);
  // A blank name is the empty-input case below, reported as the window would flash it.
  if (!platform::IsBlankOrEmpty(platform::DisplayText(folder)) && StartFolderMissing(folder)) {
    console.Say(MessagePath(folder) + ": no such folder");
    return kTrouble;
  }
  sorvane::SearchState state;
  state.SearchSubfolders = line.subfolders;
  ConsoleView view(folder, *extensions, *text, console.output, console.errors,
                   line.nullSeparated ? '\0' : '\n');
  view.SetResultDetails(line.showDecoding, line.lines);
  sorvane::WorkerSettings workers;
  workers.threads = line.threads;
  SorvaneCmdClick(state, view, workers);
  if (view.FlashedBox())
    return console.Refuse(EmptyInputName(*view.FlashedBox()));
  if (line.stats) {
    console.output.Flush();
    console.errors.Write(
        "folders=" + std::to_string(state.FolderCount) +
        " files=" + std::to_string(state.FileCount) + " found=" + std::to_string(state.FoundCount) +
        " doubtful=" + std::to_string(view.DoubtfulCount()) + " seconds=" +
        platform::EncodeUtf8(sorvane::FormatSeconds(state.ElapsedMilliseconds, u'.')) + "\n");
    console.errors.Flush();
  }
  if (view.ErrorReported())
    return console.Finish(kTrouble);
  return console.Finish(state.FoundCount > 0 ? kFound : kNothingFound);
}

}  // namespace

int main(int argc, char** argv) {
  UseUserLanguage();
  Console console;
  const CommandLine line = ParseCommandLine(ProgramArguments(argc, argv));
  switch (line.action) {
    case CommandLine::Action::Help:
      console.output.Write(UsageText());
      return console.Finish(kFound);
    case CommandLine::Action::Version:
      console.output.Write("sorvane-search " SORVANE_VERSION_TEXT "\n");
      return console.Finish(kFound);
    case CommandLine::Action::Search:
      return Search(line, console);
    case CommandLine::Action::BadUsage:
      break;
  }
  return console.Refuse(line.problem);
}
