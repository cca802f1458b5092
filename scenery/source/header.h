// The header of a source file: the "~ " lines written when the file is made and
// read back with the input and output commands. Shared by the shell and kvmap.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace scenery {

// Lines of the header written for people: the name line starts with this label
// (in any case), and a heading stands above the "~ " lines.
inline constexpr char kNameLabel[] = "Name:";
inline constexpr char kHeaderHeading[] = "Scenery Title, Center & Current Size";

// The "~ " lines: a key, blanks to kHeaderKeyWidth, "- " and the value
// ("~ TITLE       - LAKE SHORE"). A line is known by the first `read` characters of
// its key, in any case.
struct HeaderKey {
  std::string_view written;
  size_t read;
};
inline constexpr size_t kHeaderKeyWidth = 14;
inline constexpr HeaderKey kTitleKey{"~ TITLE", 7};
inline constexpr HeaderKey kStaticSizeKey{"~ STATIC SIZE", 8};
inline constexpr HeaderKey kNorthKey{"~ NORTH", 7};
inline constexpr HeaderKey kEastKey{"~ EAST", 6};
inline constexpr HeaderKey kLatitudeKey{"~ LATITUDE", 7};
inline constexpr HeaderKey kLongitudeKey{"~ LONGITUDE", 7};

// The line of a header field as written.
std::string HeaderFieldLine(const HeaderKey& key, std::string_view value);

// Each field as its last line gave it (trimmed); empty when no line did. A line
// whose field is missing gives an empty text.
struct SourceHeader {
  std::optional<std::string> title, staticSize, output, input, north, east, latitude, longitude;
};

// Takes one line of the file into header; later lines overwrite earlier ones. An
// input line that names no scenery file (SceneryFileName) counts as no line: the
// input is the file whose title the shell rewrites.
void ReadHeaderLine(const std::string& line, SourceHeader& header);

// A line's text without the blanks (codes of 32 or less) around it.
std::string TrimmedLine(std::string_view text);

// A name DOS accepts as the base of a file name: 1 to 8 characters, none of them a
// blank, a dot, a drive colon, a directory separator or a wildcard.
bool DosBaseName(const std::string& base);
// An 8.3 scenery file name: a DOS base name and the extension .SC1 (any case).
bool SceneryFileName(const std::string& name);

}  // namespace scenery
