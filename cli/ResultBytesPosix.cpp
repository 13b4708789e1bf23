#include "cli/ResultBytes.h"

std::string ResultBytes(const sorvane::SearchResult& result) {
  return result.nativePath;
}
