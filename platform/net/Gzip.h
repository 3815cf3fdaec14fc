#pragma once
// gzip compression of a whole file's bytes in memory (RFC 1952), for uploads that accept it.

#include <string>
#include <string_view>

// False when zlib fails (out of memory); out is then empty.
bool GzipCompress(std::string_view data, std::string* out);
