// The header of a source file read back: the "~ " lines written when the file was
// made and the input and output commands. Shared by the shell and kvmap.
#pragma once
#include <optional>
#include <string>

namespace scenery {

// Each field as its last line gave it (trimmed); empty when no line did. A line
// whose field is missing gives an empty text.
struct SourceHeader {
  std::optional<std::string> title, staticSize, output, input, north, east, latitude, longitude;
};

// Takes one line of the file into header; later lines overwrite earlier ones.
void ReadHeaderLine(const std::string& line, SourceHeader& header);

}  // namespace scenery
