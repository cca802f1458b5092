// A small well-formedness check of XML documents (enough for the pictures our
// programs write), and the elements it found, for tests that look inside.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace test_support {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with references resolved
  int parent = -1;                                 // index of the enclosing element
  std::string text;                                // character data directly inside
};

struct XmlDocument {
  std::string problem;  // "" when well-formed, else what is wrong and where
  std::vector<XmlElement> elements;  // in document order; element 0 is the root
};

// Checks: an optional XML declaration, comments, processing instructions,
// exactly one root element, tags that nest and match, names, attributes quoted and
// not repeated, no "<" in attribute values, references that exist (the five named
// ones and character references, resolved to UTF-8, of characters XML allows), only
// characters XML allows in valid UTF-8.
XmlDocument ParseXml(const std::string& text);

}  // namespace test_support
