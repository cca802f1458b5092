// The earth under the map: GSHHG shorelines, lakes, rivers and borders for a
// latitude/longitude box, at the resolution its scale asks for. Bins once read are
// kept in memory for the run and written to the user's cache directory, from which
// a later run draws them at once; the netCDF files are read by a worker thread,
// never on the way to a frame, or at once for a picture.
//
// For other outputs (a web page's layer): Shapes gives the box's land rings and
// lines in degrees.
#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kvmap/gshhg.h"

namespace kvmap {

struct GeographySettings {
  bool off = false;
  std::vector<std::string> directories;  // looked in, in order
  bool background = true;  // read the files on a worker thread (else at once)
};
// From KAVIRON_GEOGRAPHY: unset, the folders of Debian's packages
// (/usr/share/gmt-gshhg, /usr/share/gmt/coast); "off"; or a directory.
GeographySettings GeographyFromEnvironment();

// Degrees; longitudes east of Greenwich, west <= east (east may pass 180).
struct LatLonBox {
  double south = 0, north = 0, west = 0, east = 0;
};

// The bins of one resolution that cover a box, whole.
struct GeoSet {
  Resolution resolution = Resolution::kCrude;
  std::vector<std::shared_ptr<const GeoBin>> bins;
};

// A part of a bin in degrees (east-positive longitudes, continuous across 180).
struct LatLon {
  double latitude = 0, longitude = 0;
};
// Every part of a set as lines of degrees, each with its layer and level; land is
// where an odd number of the kLand rings lie.
struct GeoShape {
  Layer layer = Layer::kLand;
  int level = 0;
  std::vector<LatLon> points;
};
std::vector<GeoShape> Shapes(const GeoSet& set);
// A bin point in degrees.
LatLon Degrees(const GeoBin& bin, BinPoint p);

class Geography {
 public:
  explicit Geography(GeographySettings settings);
  ~Geography();
  Geography(const Geography&) = delete;
  Geography& operator=(const Geography&) = delete;

  // The geography of a box whose finest detail drawn is kmPerDot across: every bin
  // of one resolution, from memory or the cache directory; what is missing is read
  // (at once, or by the worker, whose bins Arrived takes in). While the resolution
  // wanted is not all there, a coarser or finer one that is; nullptr for none.
  std::shared_ptr<const GeoSet> For(const LatLonBox& box, double kmPerDot);
  // Takes in what the worker has read since; true when anything came.
  bool Arrived();
  // One line on whose data is shown at what resolution, or why there is none
  // (which package would add it).
  std::string Note() const;
  // The data was found (whether read yet or not).
  bool Found() const { return !directory_.empty(); }
  bool Off() const { return settings_.off; }

 private:
  struct Key {
    Resolution resolution;
    int index;
    auto operator<=>(const Key&) const = default;
  };
  struct Wanted {
    Resolution resolution;
    std::vector<int> bins;
  };
  // The resolution a scale wants, and those to fall back on, best first.
  std::vector<Resolution> Choices(double kmPerDot) const;
  std::vector<int> BinsOf(Resolution r, const LatLonBox& box) const;
  std::shared_ptr<const GeoBin> Cached(Key key);
  std::string CacheName(Key key) const;
  std::string Stamp(Resolution r) const;
  void Keep(const std::shared_ptr<const GeoBin>& bin);
  void Work();
  bool ReadNow(Resolution r, const std::vector<int>& bins);

  GeographySettings settings_;
  std::string directory_;                 // where the data was found ("" none)
  bool present_[kResolutionCount] = {};   // which resolutions it holds
  int across_[kResolutionCount] = {};     // bins across 360 degrees (0: not known)
  double binDegrees_[kResolutionCount] = {};
  std::map<Key, std::shared_ptr<const GeoBin>> memory_;
  std::map<Key, uint64_t> used_;  // when each was last used
  uint64_t clock_ = 0;
  size_t bytes_ = 0;
  Resolution shown_ = Resolution::kCrude, wanted_ = Resolution::kCrude, asked_ = Resolution::kCrude;
  bool shownAny_ = false, reading_ = false, tooWide_ = false;
  std::string version_;
  // The worker and what passes between it and the loop.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread worker_;
  bool stop_ = false;
  std::vector<Wanted> queue_;
  std::vector<std::shared_ptr<const GeoBin>> arrived_;
  std::string failure_;  // why the files could not be read
  bool news_ = false;    // the worker finished a request since Arrived last looked
};

}  // namespace kvmap
