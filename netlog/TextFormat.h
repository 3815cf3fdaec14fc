#pragma once
// printf-style appending for the text exports. Numbers are printed in the C locale's form (a point
// before the decimals), whatever their size.

#include <string>

void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
