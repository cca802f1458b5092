// The values a source file's command lines may hold: positions inside the
// simulator's world, frequencies inside their radio bands, ranges above 0. Shared
// by the shell, which asks before it writes a value outside them, and kvmap.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace scenery::limits {

// Positions are in the simulator's units, 0 to 65535 each way (a scenery file's
// centre is read so). Up to kWestEastLimit the western projection applies, whose
// pole lies at north 47146.807: a north beyond it folds back over the pole (north
// 99999999 comes out as latitude -89.9995), so there north ends at kWestNorthLimit.
// East of kWestEastLimit the eastern projection's pole lies beyond the units.
inline constexpr double kUnitsMin = 0;
inline constexpr double kUnitsMax = 65535;
inline constexpr double kWestEastLimit = 60000;
inline constexpr double kWestNorthLimit = 47146;

// The radio bands: VOR 108.00-117.95 MHz; COM and ATIS 118.00-136.975 MHz; NDB in
// whole kHz as an ADF receiver tunes it, 190-1799 kHz.
struct Band {
  double low, high;
  std::string_view text;  // "108.00-117.95 MHz"
};
inline constexpr Band kVorBand{108.00, 117.95, "108.00-117.95 MHz"};
inline constexpr Band kComBand{118.00, 136.975, "118.00-136.975 MHz"};
inline constexpr Band kNdbBand{190, 1799, "190-1799 kHz"};

// The whole text as a decimal number (an optional sign, digits, one point), blanks
// around it allowed; nothing for anything else.
std::optional<double> Number(std::string_view text);

// Each check gives nothing for a value inside its limits, else the limits as the
// user is told them ("North 0-65535").
std::optional<std::string> CheckNorth(std::string_view north);
// The east with the north written before it (empty when none was): with a north
// beyond the western pole the east must lie in the eastern projection's part.
std::optional<std::string> CheckEast(std::string_view east, std::string_view north);
std::optional<std::string> CheckFrequency(std::string_view frequency, const Band& band,
                                          std::string_view kind);
std::optional<std::string> CheckRange(std::string_view range);

}  // namespace scenery::limits
