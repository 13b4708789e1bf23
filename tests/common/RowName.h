#pragma once

#include <string>

#include <gtest/gtest.h>

// Names each row of a table test after its `name` member, so a failure names the case. Row
// names are CamelCase, as test names are.
inline constexpr auto RowName = [](const auto& info) { return std::string(info.param.name); };
