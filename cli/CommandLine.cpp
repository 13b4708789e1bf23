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

// One option: its short letter ('\0' for none), its long name, whether it takes a value, and
// what it does to the command line; a non-empty answer says why the value is refused.
struct Option {
  char letter;
  const char* name;
  bool takesValue;
  std::string (*apply)(CommandLine& line, const std::string& value);
};

constexpr Option kOptions[] = {
    {'r', "subfolders", false,
     [](CommandLine& line, const std::string&) {
       line.subfolders = true;
       return std::string();
     }},
    {'j', "threads", true,
     [](CommandLine& line, const std::string& value) {
       const std::optional<unsigned> count = ThreadCount(value);
       if (!count)
         return std::string("--threads needs a number of threads from 1 on");
       line.threads = *count;
       return std::string();
     }},
    {'0', "null", false,
     [](CommandLine& line, const std::string&) {
       line.nullSeparated = true;
       return std::string();
     }},
    {'\0', "lines", false,
     [](CommandLine& line, const std::string&) {
       line.lines = true;
       return std::string();
     }},
    {'\0', "show-decoding", false,
     [](CommandLine& line, const std::string&) {
       line.showDecoding = true;
       return std::string();
     }},
    {'\0', "stats", false,
     [](CommandLine& line, const std::string&) {
       line.stats = true;
       return std::string();
     }},
    {'h', "help", false,
     [](CommandLine& line, const std::string&) {
       line.action = CommandLine::Action::Help;
       return std::string();
     }},
    {'V', "version", false,
     [](CommandLine& line, const std::string&) {
       line.action = CommandLine::Action::Version;
       return std::string();
     }},
};

const Option* ShortOption(char letter) {
  for (const Option& option : kOptions) {
    if (option.letter == letter && letter != '\0')
      return &option;
  }
  return nullptr;
}

const Option* LongOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.name)
      return &option;
  }
  return nullptr;
}

// Reads the options and operands, one word at a time.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& words) : words_(words), next_(words.begin()) {}

  CommandLine Run() {
    while (next_ != words_.end() && problem_.empty() && !Answered()) {
      const std::string& word = *next_++;
      if (optionsEnded_ || word.size() < 2 || word[0] != '-')
        operands_.push_back(word);
      else if (word == "--")
        optionsEnded_ = true;
      else if (word[1] == '-')
        LongWord(word.substr(2));
      else
        ShortWord(word.substr(1));
    }
    if (!problem_.empty()) {
      CommandLine refused;
      refused.problem = problem_;
      return refused;
    }
    if (!Answered())
      TakeOperands();
    return line_;
  }

 private:
  bool Answered() const {
    return line_.action == CommandLine::Action::Help ||
           line_.action == CommandLine::Action::Version;
  }

  // "name", "name=value", or "name" followed by its value as the next word.
  void LongWord(const std::string& word) {
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const Option* option = LongOption(name);
    if (option == nullptr) {
      problem_ = "unknown option --" + name;
    } else if (!option->takesValue) {
      if (equals != std::string::npos)
        problem_ = "option --" + name + " takes no value";
      else
        problem_ = option->apply(line_, {});
    } else if (equals != std::string::npos) {
      problem_ = option->apply(line_, word.substr(equals + 1));
    } else {
      Valued(*option);
    }
  }

  // Letters bundled in one word; a letter that takes a value takes the rest of the word, or
  // the next word when it is the last.
  void ShortWord(const std::string& letters) {
    for (std::size_t i = 0; i < letters.size() && problem_.empty(); ++i) {
      const Option* option = ShortOption(letters[i]);
      if (option == nullptr) {
        problem_ = std::string("unknown option -") + letters[i];
      } else if (!option->takesValue) {
        problem_ = option->apply(line_, {});
      } else if (i + 1 < letters.size()) {
        problem_ = option->apply(line_, letters.substr(i + 1));
        return;
      } else {
        Valued(*option);
      }
    }
  }

  void Valued(const Option& option) {
    if (next_ == words_.end())
      problem_ = std::string("--") + option.name + " needs a value";
    else
      problem_ = option.apply(line_, *next_++);
  }

  void TakeOperands() {
    if (operands_.size() != kOperandCount) {
      line_.problem = "FOLDER, EXTLIST and TEXT are needed, in this order";
      return;
    }
    line_.action = CommandLine::Action::Search;
    line_.folder = operands_[0];
    line_.extensions = operands_[1];
    line_.text = operands_[2];
  }

  const std::vector<std::string>& words_;
  std::vector<std::string>::const_iterator next_;
  CommandLine line_;
  std::vector<std::string> operands_;
  std::string problem_;
  bool optionsEnded_ = false;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
  return Parser(words).Run();
}

const char* UsageText() {
  return "usage: sorvane-search [-r0hV] [-j N] [--subfolders] [--threads=N] [--null] [--stats]\n"
         "                      [--lines] [--show-decoding] [--] FOLDER EXTLIST TEXT\n"
         "Prints the files in FOLDER whose extension is on EXTLIST (comma-separated, * for all)\n"
         "and that hold TEXT as UTF-16LE, UTF-8 or GB2312 (code page 936), one path a line.\n"
         "\n"
         "  -r, --subfolders   search the folders inside FOLDER as well\n"
         "  -j, --threads=N    list folders and read files on N threads; 1 keeps the search on\n"
         "                     one thread. The output is the same for any N. Default: the\n"
         "                     processors this process may run on, from 2 to 12 (1 on one\n"
         "                     processor)\n"
         "  -0, --null         end each path with a NUL byte instead of a newline\n"
         "      --lines        print every line holding TEXT, as PATH:LINE:TEXT in UTF-8 (read\n"
         "                     in the decoding that matched; a long line is cut around the match)\n"
         "      --show-decoding\n"
         "                     put the decoding after each path, PATH:UTF-8 (PATH:UTF-8:LINE:TEXT\n"
         "                     with --lines); \"?\" after it marks a doubtful match:\n"
         "                     UTF-16LE text in a file with no UTF-16LE mark and no zero byte\n"
         "                     at an odd offset, most likely ASCII read pairwise as UTF-16LE\n"
         "      --stats        at the end, write folders=N files=N found=N doubtful=N seconds=S\n"
         "                     to standard error\n"
         "  -h, --help         show this text and exit\n"
         "  -V, --version      show the version and exit\n"
         "  --                 the words after it are FOLDER, EXTLIST and TEXT, even if they\n"
         "                     begin with -\n"
         "\n"
         "Paths are written as the file system holds them. On Windows they are written to a\n"
         "console as its own text (WriteConsoleW) and to a file or a pipe as UTF-8.\n"
         "Messages go to standard error. TEXT and EXTLIST must be valid UTF-8.\n"
         "\n"
         "Exit status: 0 when a file was found, 1 when none was, 2 on bad usage or when an\n"
         "error occurred (a folder missing or unreadable, a file unreadable, a write error,\n"
         "a search that broke off by itself for want of memory).\n";
}
