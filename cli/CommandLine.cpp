#include "cli/CommandLine.h"

#include <charconv>
#include <iterator>
#include <utility>

namespace {

constexpr std::size_t kOperandCount = 3;

// A count of worker threads: a decimal number from 1 on, nothing else.
std::optional<unsigned> ThreadCount(const std::string& word) {
  unsigned count = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
  if (error != std::errc() || end != word.data() + word.size() || count == 0)
    return std::nullopt;
  return count;
}

CommandLine Refused(std::string problem) {
  CommandLine line;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (auto it = words.begin(); it != words.end(); ++it) {
    const std::string& word = *it;
    if (optionsEnded || word.rfind("--", 0) != 0) {
      operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    } else if (word == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (word == "--subfolders") {
      line.subfolders = true;
    } else if (word == "--threads") {
      const std::optional<unsigned> count =
          std::next(it) == words.end() ? std::nullopt : ThreadCount(*++it);
      if (!count)
        return Refused("--threads needs a number of threads from 1 on");
      line.threads = *count;
    } else {
      return Refused("unknown option " + word);
    }
  }
  if (operands.size() != kOperandCount)
    return Refused("FOLDER, EXTLIST and TEXT are needed, in this order");
  line.action = CommandLine::Action::Search;
  line.folder = operands[0];
  line.extensions = operands[1];
  line.text = operands[2];
  return line;
}

const char* UsageText() {
  return "usage: sorvane-search [--subfolders] [--threads N] [--] FOLDER EXTLIST TEXT\n"
         "Prints the files in FOLDER whose extension is on EXTLIST (comma-separated, * for all)\n"
         "and that hold TEXT as UTF-16LE, UTF-8 or GB2312 (code page 936), one a line, then\n"
         "the counters: folders=N files=N found=N seconds=S.\n"
         "\n"
         "  --subfolders  search the folders inside FOLDER as well\n"
         "  --threads N   list folders and read files on N threads; 1 keeps the search on one\n"
         "                thread. The output is the same for any N. Default: the processors\n"
         "                this process may run on but 2, from 2 to 8 (1 on one processor)\n"
         "  --help        show this text and exit\n"
         "  --version     show the version and exit\n"
         "  --            the words after it are FOLDER, EXTLIST and TEXT, even if they begin\n"
         "                with --\n"
         "\n"
         "Exit status: 0 when a file was found, 1 when none was, 2 on bad usage, a missing\n"
         "folder or a search that broke off (out of memory).\n";
}
