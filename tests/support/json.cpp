/*
 * Parses JSON by recursive descent over a byte string into a JsonValue tree. Reader holds a
 * position in the text, and Value dispatches on the first byte to Object, Array, String or Number,
 * each consuming its own bytes. Every failure goes through Fail, which records only the first
 * message with its byte offset and returns false, so the false propagates up unchanged. ParseJson
 * gives an empty problem on success; on failure the partly filled tree is returned beside the
 * problem.
 */
#include "tests/support/json.h"

#include <cstdlib>
#include <cstring>

namespace test_support {

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : t_(text) {}

  bool Document(JsonValue& root) {
    Blanks();
    if (!Value(root, 0)) return false;
    Blanks();
    return at_ == t_.size() || Fail("text after the value");
  }
  std::string problem;

 private:
  bool Fail(const std::string& what) {
    if (problem.empty()) problem = what + " at byte " + std::to_string(at_);
    return false;
  }
  void Blanks() {
    while (at_ < t_.size() && std::strchr(" \t\r\n", t_[at_]) && t_[at_] != '\0') ++at_;
  }
  bool Take(char c) {
    if (at_ < t_.size() && t_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(const char* w) {
    const size_t n = std::strlen(w);
    if (t_.compare(at_, n, w) != 0) return false;
    at_ += n;
    return true;
  }

  bool Value(JsonValue& v, int depth) {
    // Nesting deeper than 200 fails instead of recursing further.
    if (depth > 200) return Fail("nesting too deep");
    if (at_ >= t_.size()) return Fail("a value missing");
    const char c = t_[at_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.type = JsonValue::kString;
      return String(v.text);
    }
    if (Word("true") || Word("false")) {
      v.type = JsonValue::kBool;
      v.boolean = c == 't';
      return true;
    }
    // null leaves the type at kNull, since every value passed in is freshly made by its caller.
    if (Word("null")) return true;
    return Number(v);
  }

  bool Object(JsonValue& v, int depth) {
    v.type = JsonValue::kObject;
    ++at_;
    Blanks();
    if (Take('}')) return true;
    for (;;) {
      Blanks();
      std::string name;
      if (at_ >= t_.size() || t_[at_] != '"') return Fail("a member name missing");
      if (!String(name)) return false;
      // A repeated name fails before members[name] could overwrite the first value.
      if (v.members.count(name)) return Fail("member \"" + name + "\" named twice");
      Blanks();
      if (!Take(':')) return Fail("':' missing");
      Blanks();
      if (!Value(v.members[name], depth + 1)) return false;
      Blanks();
      if (Take('}')) return true;
      if (!Take(',')) return Fail("',' or '}' missing");
    }
  }

  bool Array(JsonValue& v, int depth) {
    v.type = JsonValue::kArray;
    ++at_;
    Blanks();
    if (Take(']')) return true;
    for (;;) {
      Blanks();
      v.items.emplace_back();
      if (!Value(v.items.back(), depth + 1)) return false;
      Blanks();
      if (Take(']')) return true;
      if (!Take(',')) return Fail("',' or ']' missing");
    }
  }

  bool Number(JsonValue& v) {
    const size_t start = at_;
    auto digits = [&] {
      const size_t from = at_;
      while (at_ < t_.size() && t_[at_] >= '0' && t_[at_] <= '9') ++at_;
      return at_ > from;
    };
    Take('-');
    // After a leading 0 no further digit is taken, so in "01" the 1 is left and the caller fails
    // on it. "-1.5e3" passes every part, and strtod gives -1500.
    if (Take('0')) {
    } else if (!digits()) {
      return Fail("not a value");
    }
    if (Take('.') && !digits()) return Fail("digits missing after '.'");
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!digits()) return Fail("digits missing in an exponent");
    }
    v.type = JsonValue::kNumber;
    v.number = std::strtod(t_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }

  // Code points become UTF-8 by range: 0xE9 is below 0x800, so it becomes the two bytes 0xC3 0xA9.
  static void Utf8(unsigned code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Hex4(unsigned& code) {
    // Four bytes must remain, and each must be a hex digit.
    if (at_ + 4 > t_.size()) return Fail("a \\u escape cut short");
    code = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = t_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
      else return Fail("a \\u escape that is no hex");
    }
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= t_.size()) return Fail("a string not closed");
      const auto c = static_cast<unsigned char>(t_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return Fail("a control character in a string");
      if (c == '\\') {
        ++at_;
        if (at_ >= t_.size()) return Fail("an escape cut short");
        const char e = t_[at_++];
        const char* from = "\"\\/bfnrt";
        const char* to = "\"\\/\b\f\n\r\t";
        // The test of e against NUL keeps strchr from matching the terminator of from.
        if (const char* k = std::strchr(from, e); k && e != '\0') {
          out += to[k - from];
          continue;
        }
        if (e != 'u') return Fail("an escape JSON does not have");
        unsigned code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xD800 && code < 0xDC00) {
          unsigned low = 0;
          if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low >= 0xE000)
            return Fail("a lone surrogate");
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code < 0xE000) {
          return Fail("a lone surrogate");
        }
        Utf8(code, out);
        continue;
      }
      // UTF-8: a lead byte and its continuation bytes, shortest form.
      int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
      // Leads 0xC0 and 0xC1 only start overlong two-byte forms and are refused. The continuation
      // bytes must all lie before the end of the text and have the form 10xxxxxx.
      if (more < 0 || (more == 1 && c < 0xC2)) return Fail("bytes that are no UTF-8");
      if (at_ + static_cast<size_t>(more) >= t_.size()) return Fail("UTF-8 cut short");
      for (int k = 1; k <= more; ++k)
        if ((static_cast<unsigned char>(t_[at_ + static_cast<size_t>(k)]) & 0xC0) != 0x80)
          return Fail("bytes that are no UTF-8");
      out.append(t_, at_, static_cast<size_t>(more) + 1);
      at_ += static_cast<size_t>(more) + 1;
    }
  }

  // t_ is a reference, so the text must outlive the Reader, as it does inside ParseJson.
  const std::string& t_;
  size_t at_ = 0;
};

}  // namespace

// A missing member gives one shared static null value, so lookups can chain through absent members
// without throwing.
const JsonValue& JsonValue::operator[](const std::string& name) const {
  static const JsonValue kNone;
  const auto it = members.find(name);
  return it == members.end() ? kNone : it->second;
}

JsonDocument ParseJson(const std::string& text) {
  JsonDocument doc;
  Reader reader(text);
  if (!reader.Document(doc.root)) doc.problem = reader.problem;
  return doc;
}

}  // namespace test_support
