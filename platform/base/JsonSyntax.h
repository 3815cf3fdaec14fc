#pragma once
// A strict reader of JSON syntax, for the text gpsd sends, the upload service's answers and the window
// dumps. It only moves forward, so any text costs no more than its length; it checks a whole document
// and hands back the members of its outermost object or the elements of its outermost array as they
// stand in the text, for the caller to read further.

#include <optional>
#include <string_view>
#include <vector>

// A document is well-formed when it is exactly one JSON value (with optional surrounding spaces),
// nested no deeper than kMaxJsonDepth, with no control characters inside strings.
constexpr int kMaxJsonDepth = 16;

// One member of an object: its key between the quotes, escapes left as written, and its value's text.
struct JsonMember {
    std::string_view key;
    std::string_view value;
};

// True when text is one well-formed object; members receives its members in order, repeats included.
bool ReadJsonObject(std::string_view text, std::vector<JsonMember>* members);

// The value of the first member whose key is written as key; nullopt when there is none.
std::optional<std::string_view> FirstJsonMember(const std::vector<JsonMember>& members, std::string_view key);

// True when text is one well-formed array; elements receives the text of each element.
bool ReadJsonArray(std::string_view text, std::vector<std::string_view>* elements);
