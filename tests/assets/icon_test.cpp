// tavrel.ico: the fifteen images Windows and the desktop pick from, each with
// the size and colour depth its directory entry claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Image = std::tuple<int, int, int>;  // width, height, bits per pixel

unsigned le16(const Bytes& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | uint32_t(le16(b, at + 2)) << 16; }
uint32_t be32(const Bytes& b, size_t at) {
  return uint32_t(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// Reads the size and depth from the image data itself: a PNG (the 256 px
// image) or a DIB whose height counts the AND mask too.
Image decodeHeader(const Bytes& file, size_t at) {
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::equal(std::begin(png), std::end(png), file.begin() + at)) {
    const int depth = file.at(at + 24), colourType = file.at(at + 25);
    const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
    return {int(be32(file, at + 16)), int(be32(file, at + 20)), depth * channels};
  }
  EXPECT_EQ(le32(file, at), 40u) << "not a BITMAPINFOHEADER";
  return {int(le32(file, at + 4)), int(le32(file, at + 8)) / 2, int(le16(file, at + 14))};
}

TEST(Icon, HoldsTheFifteenImages) {
  std::ifstream in(std::string(TAVREL_PROGRAM_DIR) + "/assets/tavrel.ico", std::ios::binary);
  ASSERT_TRUE(in);
  const Bytes file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(le16(file, 0), 0u);
  EXPECT_EQ(le16(file, 2), 1u) << "not an icon";
  const unsigned count = le16(file, 4);

  std::vector<Image> images;
  for (unsigned i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * i;
    const int w = file.at(entry) ? file.at(entry) : 256;
    const int h = file.at(entry + 1) ? file.at(entry + 1) : 256;
    const uint32_t length = le32(file, entry + 8), offset = le32(file, entry + 12);
    ASSERT_LE(uint64_t(offset) + length, file.size()) << "image " << i << " runs past the end";
    const Image decoded = decodeHeader(file, offset);
    EXPECT_EQ(std::get<0>(decoded), w) << "image " << i;
    EXPECT_EQ(std::get<1>(decoded), h) << "image " << i;
    images.push_back(decoded);
  }

  std::vector<Image> expected = {{16, 16, 4},  {32, 32, 4},  {16, 16, 8},  {24, 24, 8},  {32, 32, 8},
                                 {48, 48, 8},  {16, 16, 24}, {24, 24, 24}, {32, 32, 24}, {48, 48, 24},
                                 {16, 16, 32}, {24, 24, 32}, {32, 32, 32}, {48, 48, 32}, {256, 256, 32}};
  std::sort(images.begin(), images.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(images, expected);
}

}  // namespace
