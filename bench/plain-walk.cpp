// The baseline for the search benchmark: a plain single-thread walk that reads every regular
// file whole and looks for the text's bytes with memmem, with no decoding at all.
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Totals {
  long folders = 0, files = 0, found = 0;
};

bool FileHolds(const std::string& path, const std::string& text, std::vector<char>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  std::size_t size = 0;
  while (true) {
    if (buffer.size() - size < 65536)
      buffer.resize(buffer.size() * 2);
    const ssize_t got = read(fd, buffer.data() + size, buffer.size() - size);
    if (got <= 0)
      break;
    size += static_cast<std::size_t>(got);
  }
  close(fd);
  return memmem(buffer.data(), size, text.data(), text.size()) != nullptr;
}

void Walk(const std::string& folder, const std::string& text, std::vector<char>& buffer,
          Totals& totals) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr)
    return;
  ++totals.folders;
  std::vector<std::string> subfolders;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    if (entry->d_type == DT_DIR) {
      subfolders.push_back(folder + name + "/");
    } else if (entry->d_type == DT_REG) {
      ++totals.files;
      if (FileHolds(folder + name, text, buffer)) {
        ++totals.found;
        std::printf("%s%s\n", folder.c_str(), name.c_str());
      }
    }
  }
  closedir(dir);
  for (const std::string& subfolder : subfolders)
    Walk(subfolder, text, buffer, totals);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: plain-walk FOLDER TEXT\n", stderr);
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/')
    folder += '/';
  std::vector<char> buffer(1 << 20);
  Totals totals;
  Walk(folder, argv[2], buffer, totals);
  std::printf("folders=%ld files=%ld found=%ld\n", totals.folders, totals.files, totals.found);
}
