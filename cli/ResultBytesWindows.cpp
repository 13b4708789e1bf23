#include "cli/ResultBytes.h"

#include "platform/Utf8.h"

std::string ResultBytes(const sorvane::SearchResult& result) {
  return platform::EncodeUtf8(result.displayPath);
}
