// The product icon: a white ring with a tail on an indigo rounded square, drawn at build time with
// 4 × 4 samples per pixel. Straight alpha: edge pixels keep their full colour and fade by alpha.

#include <array>
#include <cstdint>

#include "config/app_context.h"

namespace qv {

namespace {

constexpr int SIZE = 32;
constexpr int UNIT = 8;  // coordinates in eighths of a pixel

constexpr long long squared(long long v) { return v * v; }

constexpr bool in_rounded_square(long long x, long long y) {
  constexpr long long low = 1 * UNIT, high = 31 * UNIT, radius = 7 * UNIT;
  if (x < low || x > high || y < low || y > high) return false;
  const long long cx = x < low + radius ? low + radius : x > high - radius ? high - radius : x;
  const long long cy = y < low + radius ? low + radius : y > high - radius ? high - radius : y;
  return squared(x - cx) + squared(y - cy) <= squared(radius);
}

constexpr bool in_mark(long long x, long long y) {
  constexpr long long centre = 15 * UNIT, inner = 60, outer = 92;
  const long long d2 = squared(x - centre) + squared(y - centre);
  if (d2 >= squared(inner) && d2 <= squared(outer)) return true;
  // The tail: a segment from inside the ring to the lower right, 2 pixels either side.
  constexpr long long ax = 19 * UNIT, ay = 19 * UNIT, bx = 26 * UNIT, by = 26 * UNIT;
  constexpr long long half = 2 * UNIT;
  const long long vx = bx - ax, vy = by - ay, px = x - ax, py = y - ay;
  const long long dot = px * vx + py * vy, length2 = vx * vx + vy * vy;
  if (dot <= 0) return px * px + py * py <= half * half;
  if (dot >= length2) return squared(x - bx) + squared(y - by) <= half * half;
  return squared(px * vy - py * vx) <= half * half * length2;
}

constexpr std::array<std::uint8_t, SIZE * SIZE * 4> draw_icon() {
  constexpr std::uint8_t background[3] = {0x3B, 0x2F, 0x8F};
  std::array<std::uint8_t, SIZE * SIZE * 4> pixels{};
  for (int row = 0; row < SIZE; ++row) {
    for (int column = 0; column < SIZE; ++column) {
      int covered = 0, marked = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const long long x = column * UNIT + sx * 2 + 1, y = row * UNIT + sy * 2 + 1;
          if (!in_rounded_square(x, y)) continue;
          ++covered;
          if (in_mark(x, y)) ++marked;
        }
      }
      const int at = (row * SIZE + column) * 4;
      for (int channel = 0; channel < 3; ++channel) {
        const int base = background[channel];
        pixels[at + channel] =
            static_cast<std::uint8_t>(covered == 0 ? 0 : base + (255 - base) * marked / covered);
      }
      pixels[at + 3] = static_cast<std::uint8_t>(covered * 255 / 16);
    }
  }
  return pixels;
}

constexpr auto ICON_PIXELS = draw_icon();

}  // namespace

const IconImage DEFAULT_WINDOW_ICON{std::span<const std::uint8_t>(ICON_PIXELS), SIZE, SIZE};

}  // namespace qv
