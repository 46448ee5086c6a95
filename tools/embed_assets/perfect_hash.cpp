/*
 * Gives n keys the slots 0 to n-1 with no gaps or clashes. Hashing with seed 0 picks a key's
 * bucket, then a seed is searched for that sends the whole bucket to free slots. That seed is
 * stored as the bucket's displacement, so two hashes lead from a key to its slot.
 */
#include "perfect_hash.h"

#include <algorithm>
#include <numeric>

#include "platform/embedded_assets.h"

namespace qv::embed {

namespace {
constexpr std::uint32_t kDisplacementLimit = 1u << 24;
}

std::optional<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys) {
  PerfectHash result;
  const std::size_t n = keys.size();
  result.slot_of_key.assign(n, 0);
  if (n == 0) return result;

  // About two keys per bucket keeps the tables small and the search short.
  const std::size_t bucket_count = std::max<std::size_t>(1, (n + 1) / 2);
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t k = 0; k < n; ++k)
    buckets[asset_path_hash(keys[k], 0) % bucket_count].push_back(k);

  // Largest buckets first, while most slots are still free.
  std::vector<std::size_t> order(bucket_count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  // Empty buckets keep 0; the search starts at 1, so a placed bucket never stores it.
  result.displacements.assign(bucket_count, 0);
  std::vector<bool> taken(n, false);
  std::vector<std::size_t> slots;
  for (std::size_t bucket : order) {
    const auto& members = buckets[bucket];
    if (members.empty()) continue;
    bool placed = false;
    for (std::uint32_t d = 1; d < kDisplacementLimit && !placed; ++d) {
      slots.clear();
      placed = true;
      for (std::size_t k : members) {
        const std::size_t slot = asset_path_hash(keys[k], d) % n;
        // Checks slots held by earlier buckets and by this trial. For example, with n = 3, hashes
        // 4 and 7 both give slot 1, so d is rejected. Nothing is marked taken until the whole
        // bucket fits.
        if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
          placed = false;
          break;
        }
        slots.push_back(slot);
      }
      if (placed) {
        result.displacements[bucket] = d;
        for (std::size_t i = 0; i < members.size(); ++i) {
          taken[slots[i]] = true;
          result.slot_of_key[members[i]] = slots[i];
        }
      }
    }
    if (!placed) return std::nullopt;
  }
  return result;
}

}  // namespace qv::embed
