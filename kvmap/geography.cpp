/*
 * Finds GSHHG bins for a latitude/longitude box at a resolution chosen from the view's scale, and
 * keeps them in a memory map with least-recently-used eviction and in per-bin cache files stamped
 * with the source files' sizes and modification times. For is the entry point: it picks a
 * resolution, takes bins from memory or the cache directory, and reads the missing ones at once
 * (ReadNow) or queues them for the worker thread (Work). The worker never touches memory_; it
 * hands bins over in arrived_, and Arrived moves them into memory_ on the caller's thread. The
 * worker and the caller share queue_, arrived_, failure_, version_, reading_, news_ and stop_
 * under mutex_. Note turns the resulting state into one line.
 */
#include "kvmap/geography.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/host_env.h"
#include "platform/events.h"
#include "platform/host_files.h"

namespace kvmap {

namespace {

// The bin sizes of the five resolutions' files, in degrees.
constexpr double kBinDegrees[kResolutionCount] = {20, 10, 5, 2, 1};
// A view that needs more bins than this at a resolution takes a coarser one.
constexpr size_t kMostBins = 64;
// Bins kept in memory beyond those in use, in bytes.
constexpr size_t kMostBytes = 12u << 20;
// A cache file longer than this is no cache file of ours.
constexpr size_t kMostCacheBytes = 64u << 20;
// A cache file starts with this magic, then the stamp and a newline, so a file written against
// another directory or other source files fails to load.
constexpr char kCacheMagic[] = "KVGEO 1\n";

// Appends the raw bytes of a value in host byte order.
template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads sizeof value bytes into value and consumes them; with too few bytes it returns false and
// leaves in unchanged.
template <typename T>
bool Take(std::string_view& in, T& value) {
  if (in.size() < sizeof value) return false;
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

// Layout: the header line, the index as int32, the bin's west, south and size, the part and point
// counts as uint32, then each part (a layer byte, level, first, count), then the points as raw
// memory.
std::string Serialize(const GeoBin& bin, const std::string& stamp) {
  std::string out = kCacheMagic + stamp + "\n";
  Put(out, static_cast<int32_t>(bin.index));
  Put(out, bin.west);
  Put(out, bin.south);
  Put(out, bin.size);
  Put(out, static_cast<uint32_t>(bin.parts.size()));
  Put(out, static_cast<uint32_t>(bin.points.size()));
  for (const BinPart& p : bin.parts) {
    Put(out, static_cast<uint8_t>(p.layer));
    Put(out, p.level);
    Put(out, p.first);
    Put(out, p.count);
  }
  out.append(reinterpret_cast<const char*>(bin.points.data()), bin.points.size() * sizeof(BinPoint));
  return out;
}

bool Deserialize(std::string_view in, const std::string& stamp, GeoBin& bin) {
  const std::string head = kCacheMagic + stamp + "\n";
  if (!in.starts_with(head)) return false;
  in.remove_prefix(head.size());
  int32_t index = 0;
  uint32_t parts = 0, points = 0;
  if (!Take(in, index) || !Take(in, bin.west) || !Take(in, bin.south) || !Take(in, bin.size) ||
      !Take(in, parts) || !Take(in, points))
    return false;
  const size_t partBytes = 10;
  // The remaining length must match exactly, so a truncated or padded file is rejected before any
  // part is read; with 2 parts and 100 points it must be 20 + 100 * sizeof(BinPoint) bytes.
  if (in.size() != size_t{parts} * partBytes + size_t{points} * sizeof(BinPoint)) return false;
  bin.index = index;
  bin.parts.resize(parts);
  for (BinPart& p : bin.parts) {
    uint8_t layer = 0;
    // The exact-length check above guarantees these reads have their bytes, so their results go
    // unchecked.
    Take(in, layer);
    Take(in, p.level);
    Take(in, p.first);
    Take(in, p.count);
    // The range test is written as count > points - first so that first + count cannot wrap: with
    // points 100, first 90 and count 20, the test is 20 > 10 and the file is rejected.
    if (layer > static_cast<uint8_t>(Layer::kBorder) || p.first > points || p.count > points - p.first)
      return false;
    p.layer = static_cast<Layer>(layer);
  }
  bin.points.resize(points);
  // After the parts, in holds exactly the point bytes, by the length check.
  if (points > 0) std::memcpy(bin.points.data(), in.data(), in.size());
  return true;
}

// "0.2 km", "25 km"
std::string KmText(double km) {
  char text[32];
  std::snprintf(text, sizeof text, "%g km", km);
  return text;
}

std::string StampText(const platform::FileStamp& s) {
  return std::to_string(s.size) + ":" + std::to_string(s.modified);
}

}  // namespace

// "off" disables geography, any other non-empty value is the only directory tried, and unset or
// empty means the two default directories.
GeographySettings GeographyFromEnvironment() {
  GeographySettings settings;
  const std::string given = platform::EnvValue("KAVIRON_GEOGRAPHY");
  if (given == "off") settings.off = true;
  else if (!given.empty()) settings.directories = {given};
  else settings.directories = {"/usr/share/gmt-gshhg", "/usr/share/gmt/coast"};
  return settings;
}

LatLon Degrees(const GeoBin& bin, BinPoint p) {
  // Bin coordinates 0..65535 span the bin's size: with size 5, x = 65535 is west + 5 and x = 13107
  // is west + 1.
  const double step = bin.size / 65535;
  return {.latitude = bin.south + p.y * step, .longitude = bin.west + p.x * step};
}

// One shape per part, bin after bin; parts are not joined across bin edges.
std::vector<GeoShape> Shapes(const GeoSet& set) {
  std::vector<GeoShape> shapes;
  for (const auto& bin : set.bins) {
    for (const BinPart& part : bin->parts) {
      GeoShape shape{.layer = part.layer, .level = part.level};
      shape.points.reserve(part.count);
      for (uint32_t k = 0; k < part.count; ++k) shape.points.push_back(Degrees(*bin, bin->points[part.first + k]));
      shapes.push_back(std::move(shape));
    }
  }
  return shapes;
}

// The first directory that holds a shore file of any resolution wins; present_ then holds that
// directory's resolutions. With none, directory_ stays empty and For returns nullptr.
Geography::Geography(GeographySettings settings) : settings_(std::move(settings)) {
  if (settings_.off) return;
  for (const std::string& directory : settings_.directories) {
    bool any = false;
    for (int r = 0; r < kResolutionCount; ++r) {
      present_[r] = platform::StampOf(directory + "/" + ShoreFileName(static_cast<Resolution>(r))).Exists();
      any = any || present_[r];
    }
    if (any) {
      directory_ = directory;
      break;
    }
  }
}

Geography::~Geography() {
  {
    // stop_ is set under the lock so that the worker's wait predicate sees it; the worker also
    // checks it after each bin, so the join does not wait for a whole request.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::vector<Resolution> Geography::Choices(double kmPerDot) const {
  // wanted is the lowest-numbered resolution whose ResolutionKm is at most twice kmPerDot, else
  // the last; the order is wanted, then the lower ones downwards, then the higher ones upwards:
  // wanted 2 gives 2, 1, 0, 3, 4.
  int wanted = kResolutionCount - 1;
  for (int r = 0; r < kResolutionCount; ++r) {
    if (ResolutionKm(static_cast<Resolution>(r)) <= 2 * kmPerDot) {
      wanted = r;
      break;
    }
  }
  std::vector<Resolution> order;
  for (int r = wanted; r >= 0; --r) order.push_back(static_cast<Resolution>(r));
  for (int r = wanted + 1; r < kResolutionCount; ++r) order.push_back(static_cast<Resolution>(r));
  return order;
}

std::vector<int> Geography::BinsOf(Resolution r, const LatLonBox& box) const {
  const double size = kBinDegrees[static_cast<int>(r)];
  // Rows count down from the north pole and columns east from longitude 0, wrapping modulo across.
  // At 20 degrees (18 across, 9 rows), the box 41..42 N, 272..273 E has top = bottom =
  // floor(48/20) = 2 and first = last = floor(272/20) = 13, which gives bin 2*18+13 = 49.
  const int across = static_cast<int>(std::lround(360 / size));
  const int rows = static_cast<int>(std::lround(180 / size));
  std::vector<int> bins;
  const int top = std::clamp(static_cast<int>(std::floor((90 - std::min(box.north, 90.0)) / size)), 0, rows - 1);
  const int bottom = std::clamp(static_cast<int>(std::floor((90 - std::max(box.south, -90.0)) / size)), 0, rows - 1);
  const double width = std::min(box.east - box.west, 360.0);
  const int first = static_cast<int>(std::floor(box.west / size));
  const int last = static_cast<int>(std::floor((box.west + width) / size));
  // An empty result means too many bins, and For then moves on to its next choice.
  if (static_cast<size_t>(bottom - top + 1) * static_cast<size_t>(std::min(last - first + 1, across)) > kMostBins)
    return {};
  for (int row = top; row <= bottom; ++row)
    for (int col = first; col <= last && col < first + across; ++col)
      bins.push_back(row * across + ((col % across) + across) % across);
  return bins;
}

std::string Geography::Stamp(Resolution r) const {
  // The directory plus the size and modification time of the three files, so replacing any of them
  // invalidates that resolution's cache files.
  std::string stamp = directory_;
  for (const std::string& name : {ShoreFileName(r), RiverFileName(r), BorderFileName(r)})
    stamp += " " + StampText(platform::StampOf(directory_ + "/" + name));
  return stamp;
}

std::string Geography::CacheName(Key key) const {
  // The directory is not in the name; the stamp inside the file covers it.
  return std::string("gshhg-") + ResolutionLetter(key.resolution) + "-" + std::to_string(key.index) + ".bin";
}

void Geography::Keep(const std::shared_ptr<const GeoBin>& bin) {
  const Key key{bin->resolution, bin->index};
  // When an entry is replaced, its old size is taken off first so bytes_ stays the sum of what
  // memory_ holds.
  if (auto old = memory_.find(key); old != memory_.end()) bytes_ -= old->second->Bytes();
  memory_[key] = bin;
  used_[key] = clock_;
  bytes_ += bin->Bytes();
  // The bins longest unused go first; those of the present view stay.
  while (bytes_ > kMostBytes) {
    auto oldest = std::min_element(used_.begin(), used_.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    // Bins stamped with the current clock_ are never evicted, the new one included, so the present
    // view's bins can push bytes_ past kMostBytes.
    if (oldest == used_.end() || oldest->second == clock_) break;
    bytes_ -= memory_[oldest->first]->Bytes();
    memory_.erase(oldest->first);
    used_.erase(oldest);
  }
}

std::shared_ptr<const GeoBin> Geography::Cached(Key key) {
  if (auto found = memory_.find(key); found != memory_.end()) {
    used_[key] = clock_;
    return found->second;
  }
  std::string bytes;
  // The resolution is not stored in the file; it comes from the key, and the index must match.
  if (!platform::ReadCacheFile(CacheName(key), kMostCacheBytes, bytes)) return nullptr;
  auto bin = std::make_shared<GeoBin>();
  bin->resolution = key.resolution;
  if (!Deserialize(bytes, Stamp(key.resolution), *bin) || bin->index != key.index) return nullptr;
  Keep(bin);
  return bin;
}

std::shared_ptr<const GeoSet> Geography::For(const LatLonBox& box, double kmPerDot) {
  if (settings_.off || directory_.empty()) return nullptr;
  // A new clock value for each call, so the bins touched during this call are protected from
  // eviction in Keep.
  ++clock_;
  const std::vector<Resolution> choices = Choices(kmPerDot);
  // The best resolution installed that does not need too many bins.
  std::vector<int> bins;
  Resolution best = choices.front();
  bool found = false;
  for (const Resolution r : choices) {
    if (!present_[static_cast<int>(r)]) continue;
    bins = BinsOf(r, box);
    if (bins.empty()) continue;
    best = r;
    found = true;
    break;
  }
  tooWide_ = !found;
  if (!found) return nullptr;
  wanted_ = best;
  // asked_ is what the scale wants even when it is not installed; Note uses it to name the package
  // that would add it.
  asked_ = choices.front();
  // With a missing list, absent bins are collected; without one, any absent bin gives nullptr.
  auto gather = [&](Resolution r, const std::vector<int>& indexes, std::vector<int>* missing) {
    auto set = std::make_shared<GeoSet>();
    set->resolution = r;
    for (const int index : indexes) {
      if (auto bin = Cached({r, index})) set->bins.push_back(std::move(bin));
      else if (missing) missing->push_back(index);
      else return std::shared_ptr<GeoSet>();
    }
    return set;
  };
  std::vector<int> missing;
  auto set = gather(best, bins, &missing);
  // After a successful synchronous read the bins are in memory_, so gathering again finds them.
  if (!missing.empty() && !settings_.background && ReadNow(best, missing)) {
    missing.clear();
    set = gather(best, bins, &missing);
  }
  if (missing.empty()) {
    shown_ = best;
    shownAny_ = true;
    return set;
  }
  if (settings_.background) {
    {
      std::lock_guard lock(mutex_);
      // The queue is replaced, not appended to, so a request from an earlier view is dropped; the
      // worker is started only when it is first needed.
      queue_.assign(1, Wanted{best, missing});
      reading_ = true;
      if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_all();
  }
  // Meanwhile another resolution that is all there (in memory only).
  for (const Resolution r : choices) {
    std::vector<int> others = BinsOf(r, box);
    bool all = !others.empty();
    for (const int index : others) all = all && memory_.count({r, index}) > 0;
    if (!all) continue;
    shown_ = r;
    shownAny_ = true;
    return gather(r, others, nullptr);
  }
  shownAny_ = false;
  return nullptr;
}

bool Geography::ReadNow(Resolution r, const std::vector<int>& bins) {
  GshhgFiles files;
  // Bins read before a failure stay kept and cached.
  if (std::string why = files.Open(directory_, r); !why.empty()) {
    failure_ = why;
    return false;
  }
  version_ = files.Version();
  const std::string stamp = Stamp(r);
  for (const int index : bins) {
    auto bin = std::make_shared<GeoBin>();
    if (!files.ReadBin(index, *bin)) {
      failure_ = ShoreFileName(r) + " does not hold bin " + std::to_string(index) + " as it should";
      return false;
    }
    // A cache write that fails is ignored; the bin is still kept.
    platform::WriteCacheFile(CacheName({r, index}), Serialize(*bin, stamp));
    Keep(bin);
  }
  return true;
}

void Geography::Work() {
  std::unique_ptr<GshhgFiles> files[kResolutionCount];
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    // The worker takes only the newest request, copies directory_, and releases the lock while
    // reading.
    const Wanted wanted = queue_.back();
    queue_.clear();
    const std::string directory = directory_;
    lock.unlock();
    const int r = static_cast<int>(wanted.resolution);
    std::string why, version;
    std::vector<std::shared_ptr<const GeoBin>> read;
    // One resolution's files open at a time: each holds caches of its own.
    for (int other = 0; other < kResolutionCount; ++other)
      if (other != r) files[other].reset();
    // An open resolution's files are reused across requests; after a failed open they are reset so
    // the next request tries again.
    if (!files[r]) {
      files[r] = std::make_unique<GshhgFiles>();
      why = files[r]->Open(directory, wanted.resolution);
      if (!why.empty()) files[r].reset();
    }
    if (files[r]) {
      version = files[r]->Version();
      const std::string stamp = Stamp(wanted.resolution);
      for (const int index : wanted.bins) {
        auto bin = std::make_shared<GeoBin>();
        if (!files[r]->ReadBin(index, *bin)) {
          why = ShoreFileName(wanted.resolution) + " does not hold bin " + std::to_string(index) +
                " as it should";
          break;
        }
        platform::WriteCacheFile(CacheName({wanted.resolution, index}), Serialize(*bin, stamp));
        read.push_back(std::move(bin));
        // Stopping after each bin drops the bins read so far, which were already written to the
        // cache.
        std::lock_guard check(mutex_);
        if (stop_) return;
      }
    }
    lock.lock();
    for (auto& bin : read) arrived_.push_back(std::move(bin));
    if (!why.empty()) failure_ = why;
    if (!version.empty()) version_ = version;
    // reading_ stays true when For queued another request during the read.
    if (queue_.empty()) reading_ = false;
    news_ = true;
    // Wakes the event loop so that it calls Arrived.
    platform::PostWake(platform::WakeReason::kWorkDone);
  }
}

bool Geography::Arrived() {
  std::vector<std::shared_ptr<const GeoBin>> arrived;
  bool any = false;
  {
    std::lock_guard lock(mutex_);
    // The swap under the lock is brief; Keep runs outside it because only the caller's thread
    // touches memory_.
    arrived.swap(arrived_);
    any = news_;
    news_ = false;
  }
  for (const auto& bin : arrived) Keep(bin);
  // news_ is true even after a failed read that brought no bins, so the caller redraws and Note
  // can show the failure.
  return any;
}

std::string Geography::Note() const {
  if (settings_.off) return "Geography off (KAVIRON_GEOGRAPHY=off)";
  if (directory_.empty())
    return "No geography: apt-get install gmt-gshhg-low adds coasts, lakes, rivers and borders";
  std::string failure, version;
  bool reading = false;
  {
    // Note is const and mutex_ is not mutable, hence the cast.
    std::lock_guard lock(const_cast<std::mutex&>(mutex_));
    failure = failure_;
    version = version_;
    reading = reading_;
  }
  if (!failure.empty()) {
    // The package hint is the netCDF library's file name cut before ".so".
    if (failure.find("library") != std::string::npos)
      return "No geography: " + failure + " (apt-get install " +
             platform::NetCdfLibraryName().substr(0, platform::NetCdfLibraryName().find(".so")) + ")";
    return "No geography: " + failure;
  }
  if (tooWide_) return "Geography: zoom in (the data installed is too fine for this view)";
  if (!shownAny_) return reading ? "Reading the geography (GSHHG) ..." : "Geography: none here";
  std::string note = "GSHHG" + (version.empty() ? std::string() : " " + version) +
                     " (Wessel & Smith) " + ResolutionName(shown_);
  if (const double km = ResolutionKm(shown_); km > 0) note += " " + KmText(km);
  // While reading, the note names the resolution on its way; otherwise, when the shown one is
  // lower-numbered than the one asked for and that one is not installed, it names the package that
  // adds it.
  if (reading) note += ", reading " + std::string(ResolutionName(wanted_)) + " ...";
  else if (static_cast<int>(shown_) < static_cast<int>(asked_) && !present_[static_cast<int>(asked_)])
    note += "; finer with " + std::string(ResolutionPackage(asked_));
  return note;
}

}  // namespace kvmap
