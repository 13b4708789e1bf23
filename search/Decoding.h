#pragma once

namespace sorvane {

// The decodings a file is searched in, in the order they are tried: a match reports the first
// of them whose text holds the text searched for.
enum class Decoding { Utf16le, Utf8, Cp936 };

}  // namespace sorvane
