// A strict reader of JSON documents (RFC 8259), enough for the GeoJSON our programs
// write, for tests that look inside.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct JsonValue {
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // strings, as UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;
  // A member, or a null value when there is none.
  const JsonValue& operator[](const std::string& name) const;
  const JsonValue& operator[](size_t index) const { return items.at(index); }
  bool Has(const std::string& name) const { return members.count(name) > 0; }
};

struct JsonDocument {
  std::string problem;  // "" when the text is one valid JSON value, else what is wrong and where
  JsonValue root;
};

// Checks: one value and nothing but blanks after it; strings of valid UTF-8 with
// no raw control characters and only the escapes JSON has; numbers in JSON's form;
// no member named twice in an object.
JsonDocument ParseJson(const std::string& text);

}  // namespace test_support
