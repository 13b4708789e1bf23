#pragma once

#include <string>
#include <string_view>

// UTF-8 codec shared by every platform: the same on all systems, so it lives beside them.
namespace platform {

// Decodes UTF-8 the way the Windows text stream does: each maximal invalid subsequence
// becomes one U+FFFD. A leading byte-order mark is not skipped here.
std::u16string DecodeUtf8(std::string_view bytes);

// Encodes UTF-16 as UTF-8; a lone surrogate is encoded as U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace platform
