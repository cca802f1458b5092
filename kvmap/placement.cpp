#include "kvmap/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace kvmap {

namespace {

// Boxes in a grid of buckets over the frame, for quick "does it meet any" checks.
class BoxGrid {
 public:
  explicit BoxGrid(const Box& area) : area_(area) {
    cols_ = std::max(1, static_cast<int>((area.right - area.left) / kBucket) + 1);
    rows_ = std::max(1, static_cast<int>((area.bottom - area.top) / kBucket) + 1);
    buckets_.resize(static_cast<size_t>(cols_ * rows_));
  }
  void Add(const Box& b) {
    const int index = static_cast<int>(boxes_.size());
    boxes_.push_back(b);
    Visit(b, [&](std::vector<int>& bucket) {
      bucket.push_back(index);
      return false;
    });
  }
  bool Meets(const Box& b) const {
    return const_cast<BoxGrid*>(this)->Visit(b, [&](std::vector<int>& bucket) {
      for (int i : bucket)
        if (boxes_[i].Meets(b)) return true;
      return false;
    });
  }

 private:
  static constexpr double kBucket = 32;
  template <typename F>
  bool Visit(const Box& b, F f) {
    const int c0 = std::clamp(static_cast<int>((b.left - area_.left) / kBucket), 0, cols_ - 1);
    const int c1 = std::clamp(static_cast<int>((b.right - area_.left) / kBucket), 0, cols_ - 1);
    const int r0 = std::clamp(static_cast<int>((b.top - area_.top) / kBucket), 0, rows_ - 1);
    const int r1 = std::clamp(static_cast<int>((b.bottom - area_.top) / kBucket), 0, rows_ - 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (f(buckets_[static_cast<size_t>(r * cols_ + c)])) return true;
    return false;
  }
  Box area_;
  int cols_ = 1, rows_ = 1;
  std::vector<Box> boxes_;
  std::vector<std::vector<int>> buckets_;
};

Box Around(double x, double y, double half) { return {x - half, y - half, x + half, y + half}; }

bool Within(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The spots a marker may take around (x, y): the place itself, then rings of
// kFanStep pixels out to kFanReach, each from north clockwise.
const std::vector<std::pair<double, double>>& FanOffsets() {
  static const std::vector<std::pair<double, double>> offsets = [] {
    std::vector<std::pair<double, double>> o = {{0, 0}};
    for (double r = kFanStep; r <= kFanReach; r += kFanStep) {
      const int n = std::max(6, static_cast<int>(2 * std::numbers::pi * r / kFanStep));
      for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        o.push_back({r * std::sin(a), -r * std::cos(a)});
      }
    }
    return o;
  }();
  return offsets;
}

int Priority(Kind kind) {
  switch (kind) {
    case Kind::kAtis: return 0;
    case Kind::kVor: return 1;
    case Kind::kNdb: return 2;
    case Kind::kCom: return 3;
    default: return 4;
  }
}

}  // namespace

Box Placement::MarkerBox(const Placed& p) const { return Around(p.x, p.y, kMarkerHalf); }

Placement PlaceObjects(const SourceMap& map, const std::vector<PlaceRequest>& requests,
                       const Box& frame, bool gather) {
  Placement placement;
  std::vector<int> gathered;  // objects for the clusters
  std::vector<int> order;
  for (size_t i = 0; i < requests.size(); ++i)
    if (Within(Around(requests[i].x, requests[i].y, 0), frame)) order.push_back(static_cast<int>(i));
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return Priority(map.objects[a].kind) < Priority(map.objects[b].kind);
  });

  const Box inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  BoxGrid taken(frame);   // markers with their gap, and runway strokes
  BoxGrid labels(frame);  // labels
  // Where the search for a spot around a place starts again: objects at one place
  // fan out one after the other without trying the spots taken before.
  std::unordered_map<int64_t, size_t> next;
  // Squares of a few pixels around which a search found no free spot: an object
  // there is crowded without searching again (a map of 100,000 objects fills up).
  constexpr double kFullSquare = 4;
  std::unordered_map<int64_t, bool> full;
  auto square = [](double x, double y) {
    return (static_cast<int64_t>(std::floor(x / kFullSquare)) << 32) ^
           static_cast<int64_t>(std::floor(y / kFullSquare));
  };
  const auto& offsets = FanOffsets();
  // The spots tried: all, or those within the shortest leaders.
  size_t tried = offsets.size();
  if (gather)
    tried = static_cast<size_t>(std::count_if(offsets.begin(), offsets.end(), [](const auto& o) {
      return std::hypot(o.first, o.second) <= kLeaderMost + 0.01;
    }));
  auto crowded = [&](int i) {
    if (gather) gathered.push_back(i);
    else ++placement.crowded;
  };
  for (const int i : order) {
    const PlaceRequest& r = requests[i];
    if (full.count(square(r.x, r.y))) {
      crowded(i);
      continue;
    }
    const int64_t key = (static_cast<int64_t>(std::lround(r.x)) << 32) ^ std::lround(r.y);
    size_t k = next.count(key) ? next[key] : 0;
    bool found = false;
    for (; k < tried; ++k) {
      const double x = r.x + offsets[k].first, y = r.y + offsets[k].second;
      const Box box = Around(x, y, kMarkerHalf + kMarkerGap);
      if (!Within(Around(x, y, kMarkerHalf), inner) || taken.Meets(box)) continue;
      // A runway stroke must find room too.
      std::vector<Box> strokes;
      for (const double degrees : r.runways) {
        const double a = degrees * std::numbers::pi / 180;
        for (double d = -kRunwayHalf; d <= kRunwayHalf; d += 4)
          if (std::fabs(d) > kMarkerHalf)
            strokes.push_back(Around(x + d * std::sin(a), y - d * std::cos(a), 2));
      }
      if (std::any_of(strokes.begin(), strokes.end(), [&](const Box& s) { return taken.Meets(s); }))
        continue;
      taken.Add(box);
      for (const Box& s : strokes) {
        taken.Add(s);
        placement.strokes.push_back(s);
      }
      placement.markers.push_back({.object = i, .x = x, .y = y, .moved = k > 0});
      found = true;
      break;
    }
    next[key] = found ? k + 1 : tried;
    if (!found) {
      crowded(i);
      full[square(r.x, r.y)] = true;
    }
  }
  // The crowded objects by squares of the picture: one cluster each, at the mean of
  // its objects' places (kept inside the frame), its marker taking its room.
  std::unordered_map<int64_t, size_t> clusterOf;
  for (const int i : gathered) {
    const PlaceRequest& r = requests[i];
    const int64_t key = (static_cast<int64_t>(std::floor(r.x / kClusterSquare)) << 32) ^
                        static_cast<int64_t>(std::floor(r.y / kClusterSquare));
    auto [at, fresh] = clusterOf.try_emplace(key, placement.clusters.size());
    if (fresh) placement.clusters.emplace_back();
    Cluster& c = placement.clusters[at->second];
    c.objects.push_back(i);
    c.x += r.x;
    c.y += r.y;
  }
  for (Cluster& c : placement.clusters) {
    const double n = static_cast<double>(c.objects.size());
    c.x = std::clamp(c.x / n, inner.left + kClusterHalf, inner.right - kClusterHalf);
    c.y = std::clamp(c.y / n, inner.top + kClusterHalf, inner.bottom - kClusterHalf);
    taken.Add(Around(c.x, c.y, kClusterHalf));
  }

  // Labels, in the same order, where they meet nothing.
  for (Placed& p : placement.markers) {
    const size_t length = requests[p.object].labelLength;
    if (length == 0) continue;
    const double w = static_cast<double>(length) * kCharWidth;
    const double h = kLabelAscent + kLabelDescent;
    const double d = kMarkerHalf + 3;
    // Right, left, above, below, and the four corners.
    const struct {
      double left, top;
      bool anchorEnd;
    } spots[] = {
        {p.x + d, p.y - h / 2, false},         {p.x - d - w, p.y - h / 2, true},
        {p.x - w / 2, p.y - d - h, false},     {p.x - w / 2, p.y + d, false},
        {p.x + d, p.y - d - h + 4, false},     {p.x + d, p.y + d - 4, false},
        {p.x - d - w, p.y - d - h + 4, true},  {p.x - d - w, p.y + d - 4, true},
    };
    for (const auto& s : spots) {
      const Box box{s.left, s.top, s.left + w, s.top + h};
      if (!Within(box, inner) || taken.Meets(box) || labels.Meets(box)) continue;
      labels.Add(box);
      p.labelled = true;
      p.label = box;
      p.labelLeft = s.anchorEnd;
      break;
    }
  }
  return placement;
}

}  // namespace kvmap
