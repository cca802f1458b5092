/*
 * Checks a text for XML well-formedness in one forward pass, collecting its elements into an
 * XmlDocument. Run first validates the whole text as UTF-8 of allowed characters, and parses only
 * if that passed. Document then skips the prolog, parses exactly one root through the recursive
 * Element, and allows only comments, processing instructions and spaces after it. All methods
 * share the cursor i_ and doc_. Fail records only the first problem, and every parsing method
 * returns false after it so the recursion unwinds at once.
 */
#include "tests/support/xml.h"

#include <cstdint>

namespace test_support {

namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : t_(text) {}

  XmlDocument Run() {
    CheckCharacters();
    if (doc_.problem.empty()) Document();
    return std::move(doc_);
  }

 private:
  // A reference: the text must outlive the Parser, as it does inside ParseXml.
  const std::string& t_;
  size_t i_ = 0;
  XmlDocument doc_;

  bool Fail(const std::string& what) {
    // Only the first problem is kept, with the cursor position at that moment. Returning false
    // lets callers write "return Fail(...)".
    if (doc_.problem.empty()) doc_.problem = what + " at byte " + std::to_string(i_);
    return false;
  }
  bool At(const char* s) const { return t_.compare(i_, std::char_traits<char>::length(s), s) == 0; }
  bool End() const { return i_ >= t_.size(); }
  void Spaces() {
    while (!End() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  static bool NameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool NameChar(char c) {
    return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  // Valid UTF-8 of characters XML 1.0 allows.
  void CheckCharacters() {
    for (size_t k = 0; k < t_.size();) {
      const auto b = static_cast<unsigned char>(t_[k]);
      uint32_t cp = 0;
      int more = 0;
      // The lead byte gives the payload bits and the count of continuation bytes. For E2 98 BC: cp
      // = 2, then (2 << 6) | 0x18 = 0x98, then (0x98 << 6) | 0x3C = 0x263C.
      if (b < 0x80) cp = b;
      else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, more = 1;
      else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, more = 2;
      else if ((b & 0xF8) == 0xF0) cp = b & 0x07, more = 3;
      else {
        i_ = k;
        Fail("invalid UTF-8");
        return;
      }
      // The last continuation byte would lie at k + more. For "\xE2\x98" that is 0 + 2 >= 2, so
      // the sequence is cut short.
      if (k + more >= t_.size()) {
        i_ = k;
        Fail("UTF-8 cut short");
        return;
      }
      for (int m = 1; m <= more; ++m) {
        const auto c = static_cast<unsigned char>(t_[k + m]);
        if ((c & 0xC0) != 0x80) {
          i_ = k;
          Fail("invalid UTF-8");
          return;
        }
        cp = (cp << 6) | (c & 0x3F);
      }
      // Surrogates (D800..DFFF), FFFE, FFFF and most control characters fall outside these ranges.
      const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
      if (!allowed) {
        i_ = k;
        Fail("character " + std::to_string(cp) + " not allowed");
        return;
      }
      k += more + 1;
    }
  }

  bool Name(std::string& name) {
    if (End() || !NameStart(t_[i_])) return Fail("name expected");
    const size_t start = i_;
    while (!End() && NameChar(t_[i_])) ++i_;
    name = t_.substr(start, i_ - start);
    return true;
  }

  // A reference after "&", appended to out.
  bool Reference(std::string& out) {
    const size_t semi = t_.find(';', i_);
    // i_ is at '&'. A reference longer than 12 bytes up to its ';' is rejected. For "&#x42;" the
    // ref is "#x42".
    if (semi == std::string::npos || semi - i_ > 12) return Fail("unterminated reference");
    const std::string ref = t_.substr(i_ + 1, semi - i_ - 1);
    static const std::map<std::string, std::string> kNamed = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    if (auto it = kNamed.find(ref); it != kNamed.end()) {
      out += it->second;
    } else if (ref.size() > 1 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string digits = ref.substr(hex ? 2 : 1);
      if (digits.empty() ||
          digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
              std::string::npos)
        return Fail("bad character reference");
      // More than 8 digits is forced to 0, which is not allowed, so stoul is never asked to
      // overflow.
      const unsigned long cp = digits.size() > 8 ? 0 : std::stoul(digits, nullptr, hex ? 16 : 10);
      const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
      if (!allowed) return Fail("reference to a character XML does not allow: &" + ref + ";");
      // As UTF-8.
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    } else {
      return Fail("unknown entity &" + ref + ";");
    }
    i_ = semi + 1;
    return true;
  }

  // Skips a comment or processing instruction at i_; false when there is none.
  bool Misc() {
    if (At("<!--")) {
      const size_t end = t_.find("-->", i_ + 4);
      if (end == std::string::npos) return Fail("unterminated comment");
      // The "--" of the terminator is found at end itself, so any match before end is an earlier
      // "--". "<!-- -- -->" fails here.
      if (t_.find("--", i_ + 4) < end) return Fail("\"--\" inside a comment");
      i_ = end + 3;
      return true;
    }
    if (At("<?")) {
      const size_t end = t_.find("?>", i_ + 2);
      if (end == std::string::npos) return Fail("unterminated processing instruction");
      i_ = end + 2;
      return true;
    }
    return false;
  }

  void Document() {
    // A declaration is accepted only at the very start, and is skipped like any processing
    // instruction.
    if (At("<?xml")) Misc();
    for (;;) {
      Spaces();
      if (!Misc()) break;
    }
    // A comment or instruction that failed inside the loop above stops the parse here.
    if (!doc_.problem.empty()) return;
    if (At("<!DOCTYPE")) {
      Fail("document type declarations are not read here");
      return;
    }
    if (!At("<")) {
      Fail("root element expected");
      return;
    }
    if (!Element(-1)) return;
    for (;;) {
      Spaces();
      if (End()) return;
      if (!Misc()) {
        // Misc returning false without a problem means something other than a comment or
        // instruction follows the root.
        Fail(doc_.problem.empty() ? "content after the root element" : doc_.problem);
        return;
      }
    }
  }

  // Called with i_ on "<". Returns with i_ just past the element's end tag or "/>".
  bool Element(int parent) {
    ++i_;  // "<"
    XmlElement e;
    e.parent = parent;
    if (!Name(e.name)) return false;
    for (;;) {
      const size_t before = i_;
      Spaces();
      if (At("/>") || At(">")) break;
      // No whitespace was consumed, so "<a b='1'c='2'/>" fails here.
      if (i_ == before) return Fail("space expected before an attribute");
      std::string name, value;
      if (!Name(name)) return false;
      Spaces();
      if (!At("=")) return Fail("\"=\" expected");
      ++i_;
      Spaces();
      if (End() || (t_[i_] != '"' && t_[i_] != '\'')) return Fail("quoted value expected");
      const char quote = t_[i_++];
      for (;;) {
        if (End()) return Fail("unterminated attribute value");
        const char c = t_[i_];
        if (c == quote) break;
        if (c == '<') return Fail("\"<\" in an attribute value");
        if (c == '&') {
          if (!Reference(value)) return false;
        } else {
          value += c;
          ++i_;
        }
      }
      ++i_;
      // emplace refuses a name already present, which catches a repeated attribute.
      if (!e.attributes.emplace(name, value).second) return Fail("attribute " + name + " repeated");
    }
    // The element is stored before its children so that the root is index 0 and indices follow
    // document order. Text then goes through doc_.elements[index], because e is only a copy and
    // pushing children may move the vector.
    const int index = static_cast<int>(doc_.elements.size());
    doc_.elements.push_back(e);
    if (At("/>")) {
      i_ += 2;
      return true;
    }
    ++i_;  // ">"
    for (;;) {
      if (End()) return Fail("element " + e.name + " not closed");
      if (At("</")) {
        i_ += 2;
        std::string name;
        if (!Name(name)) return false;
        if (name != e.name) return Fail("</" + name + "> closes <" + e.name + ">");
        Spaces();
        if (!At(">")) return Fail("\">\" expected");
        ++i_;
        return true;
      }
      if (At("<![CDATA[")) {
        const size_t end = t_.find("]]>", i_);
        if (end == std::string::npos) return Fail("unterminated CDATA section");
        // 9 is the length of "<![CDATA[".
        doc_.elements[index].text += t_.substr(i_ + 9, end - i_ - 9);
        i_ = end + 3;
        continue;
      }
      if (At("<!--") || At("<?")) {
        if (!Misc()) return false;
        continue;
      }
      if (At("<")) {
        if (!Element(index)) return false;
        continue;
      }
      if (At("&")) {
        if (!Reference(doc_.elements[index].text)) return false;
        continue;
      }
      // "]]>" is allowed only as the end of a CDATA section.
      if (At("]]>")) return Fail("\"]]>\" in character data");
      doc_.elements[index].text += t_[i_++];
    }
  }
};

}  // namespace

XmlDocument ParseXml(const std::string& text) { return Parser(text).Run(); }

}  // namespace test_support
