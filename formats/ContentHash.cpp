/*
 * Computes a 64-bit digest of a byte range with fixed multiplier constants and little-endian word
 * reads, so equal bytes give equal digests on any machine. Input of 32 bytes or more first runs
 * through four accumulators in 32-byte stripes, which are then folded together. The total length
 * is then added in, and the remainder is mixed 8, 4 and 1 bytes at a time. A final
 * shift-and-multiply cascade spreads every input bit over the result.
 */
#include "ContentHash.h"

#include <QtEndian>
#include <bit>
#include <cstring>

namespace tavelin::formats {
namespace {

constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 kPrime5 = 0x27D4EB2F165667C5ULL;

// Little-endian reads, whatever the processor, so that the digest is the same everywhere.
quint64 read64(const uchar* p) {
  quint64 value;
  std::memcpy(&value, p, sizeof value);
  return qFromLittleEndian(value);
}
quint64 read32(const uchar* p) {
  quint32 value;
  std::memcpy(&value, p, sizeof value);
  return qFromLittleEndian(value);
}

quint64 round(quint64 accumulator, quint64 input) {
  accumulator += input * kPrime2;
  return std::rotl(accumulator, 31) * kPrime1;
}

quint64 merge(quint64 hash, quint64 lane) {
  hash ^= round(0, lane);
  return hash * kPrime1 + kPrime4;
}

}  // namespace

quint64 contentHash(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const uchar*>(bytes.data());
  const auto* const end = p + bytes.size();
  quint64 hash;
  if (bytes.size() >= 32) {
    // Four independent lanes, so that the processor works on them side by side.
    quint64 lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    for (; end - p >= 32; p += 32)
      for (int i = 0; i < 4; ++i) lanes[i] = round(lanes[i], read64(p + 8 * i));
    hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
           std::rotl(lanes[3], 18);
    for (const quint64 lane : lanes) hash = merge(hash, lane);
  } else {
    hash = kPrime5;
  }
  hash += quint64(bytes.size());
  // For 40 bytes, one 32-byte stripe runs above, then one 8-byte step here, with no 4-byte or
  // single-byte step. For 13 bytes the stripes are skipped and one step of each size runs.
  for (; end - p >= 8; p += 8) hash = std::rotl(hash ^ round(0, read64(p)), 27) * kPrime1 + kPrime4;
  if (end - p >= 4) {
    hash = std::rotl(hash ^ (read32(p) * kPrime1), 23) * kPrime2 + kPrime3;
    p += 4;
  }
  for (; p < end; ++p) hash = std::rotl(hash ^ (*p * kPrime5), 11) * kPrime1;
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace tavelin::formats
