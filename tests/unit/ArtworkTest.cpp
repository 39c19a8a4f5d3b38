// The committed pictures and clips hold to what the window expects of them.
#include "engine/KeyTable.h"
#include "presentation/BmpImage.h"
#include "presentation/JpegImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace tessaro {
namespace {

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error, so the callers have to check what they get.
std::string readFile(const std::string& relative) {
    std::ifstream in(std::string(TESSARO_RESOURCES_DIR) + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each byte passes through unsigned char because plain char may be signed: 0x80 would otherwise
// widen to 0xffffff80 and overwrite the higher bytes. The caller must make sure that at + 3 lies
// within d.
uint32_t le32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
}
uint16_t le16(const std::string& d, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(d[at]) |
                                 static_cast<unsigned char>(d[at + 1]) << 8);
}

// Keeps the raw file beside its header fields, so that pixels can be read without decodeBmp and
// the two readings compared.
struct Bmp {
    int width, height, bits;
    std::string data;
    // For the one-bit mask: true where the pixel is black (palette entry of dark colour).
    bool black(int x, int y) const {
        // The header stores at byte 10 where the pixels begin. Rows are padded to whole groups of
        // four bytes: 432 one-bit pixels fill 54 bytes, and (432 + 31) / 32 * 4 gives 56.
        const size_t offset = le32(data, 10);
        const size_t rowBytes =
            ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
        const size_t row = static_cast<size_t>(height - 1 - y); // bottom-up
        const auto byte =
            static_cast<unsigned char>(data[offset + row * rowBytes + static_cast<size_t>(x) / 8]);
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, at bit 7 - 2 =
        // 5.
        const int index = (byte >> (7 - x % 8)) & 1;
        // The palette follows the 14-byte file header and the info header, whose own size is at
        // byte 14. An entry takes four bytes, blue first, and only blue is tested, which is enough
        // to tell black from white.
        const size_t palette = 14 + le32(data, 14);
        return static_cast<unsigned char>(data[palette + static_cast<size_t>(index) * 4]) < 128;
    }
};

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void. A file too
// short for its headers comes back with zero sizes, before any field is read past its end.
Bmp readBmp(const std::string& relative) {
    std::string d = readFile(relative);
    EXPECT_GE(d.size(), 54u) << relative;
    if (d.size() < 54) return {0, 0, 0, d};
    EXPECT_EQ(d.substr(0, 2), "BM") << relative;
    EXPECT_EQ(le32(d, 30), 0u) << relative << ": compressed";
    return {static_cast<int>(le32(d, 18)), static_cast<int>(le32(d, 22)), le16(d, 28), d};
}

// Gives an empty image when decoding fails, so a test that goes on to read pixels must first check
// that there are some.
RgbImage readJpeg(const std::string& relative, int width, int height) {
    std::string d = readFile(relative);
    EXPECT_TRUE(isBaselineJpeg(d)) << relative;
    auto img = decodeJpeg(d);
    EXPECT_TRUE(img) << relative;
    if (!img) return {};
    EXPECT_EQ(img->width, width) << relative;
    EXPECT_EQ(img->height, height) << relative;
    return *img;
}

TEST(Artwork, SkinAndSwitchAreBaselineJpegsOfTheirSize) {
    readJpeg("skin/MAIN_UP.jpg", 432, 439);
    readJpeg("skin/MAIN_DOWN.jpg", 432, 301);
    for (const char* name : {"KDEN", "KHEX", "KOCX", "KBIN"})
        readJpeg(std::string("skin/") + name + ".jpg", 96, 72);
}

TEST(Artwork, GlyphsAndIndicatorsAreBitmapsOfTheirSizeAndDepth) {
    for (const char* g : {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "DA", "DB",
                          "DC", "DD", "DE", "DFF", "DF", "DP", "DQW"}) {
        Bmp b = readBmp(std::string("glyphs/") + g + ".bmp");
        EXPECT_EQ(b.width, 21) << g;
        EXPECT_EQ(b.height, 48) << g;
        EXPECT_EQ(b.bits, std::string(g) == "DQW" ? 4 : 8) << g;
    }
    for (const char* i : {"sound_on", "mem_on", "error_on", "angle_jd", "angle_hd", "input_hand"}) {
        Bmp b = readBmp(std::string("indicators/") + i + ".bmp");
        EXPECT_EQ(b.width, 20) << i;
        EXPECT_EQ(b.height, 11) << i;
    }
    for (const char* i : {"add_on", "sub_on", "sum_on", "div_on"}) {
        Bmp b = readBmp(std::string("indicators/") + i + ".bmp");
        EXPECT_EQ(b.width, 9) << i;
        EXPECT_EQ(b.height, 9) << i;
    }
}

TEST(Artwork, EveryControlLiesInsideTheOutline) {
    Bmp mask = readBmp("skin/Image1.bmp");
    ASSERT_EQ(mask.width, 432);
    ASSERT_EQ(mask.height, 439);
    ASSERT_EQ(mask.bits, 1);
    auto inside = [&](KeyRect r, const char* what) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (!mask.black(x, y)) {
                    // One failure for each rectangle is enough; without the return a misplaced key
                    // would report every pixel outside.
                    ADD_FAILURE() << what << " leaves the outline at " << x << "," << y;
                    return;
                }
    };
    // Relies on the KeyId values running from 0 to keyCount() - 1 without a gap.
    for (size_t i = 0; i < keyCount(); ++i)
        inside(keyDef(static_cast<KeyId>(i)).rect, keyDef(static_cast<KeyId>(i)).name);
    inside({34, 43, 361, 59}, "the LCD");
    inside({33, 118, 363, 13}, "the tape line");
    inside({204, 18, 31, 19}, "the tray button");
    // Outside the calculator the window lets clicks through.
    EXPECT_FALSE(mask.black(0, 0));
    EXPECT_FALSE(mask.black(431, 438));
    EXPECT_FALSE(mask.black(0, 200));
}

// Mean difference of a colour channel over r, from 0 to 255. ay and by are the rows at which the
// top of each picture lies in the coordinates of r, so r must fall inside both pictures once they
// are subtracted. The channels become int first, as an unsigned difference would wrap instead of
// going negative.
double meanDifference(const RgbImage& a, int ay, const RgbImage& b, int by, KeyRect r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint32_t p = a.at(x, y - ay), q = b.at(x, y - by);
            for (int shift : {0, 8, 16})
                sum += std::abs(static_cast<int>((p >> shift) & 0xff) -
                                static_cast<int>((q >> shift) & 0xff));
        }
    return sum / (3.0 * r.w * r.h);
}

TEST(Artwork, EveryKeyLooksPressedInThePressedPicture) {
    RgbImage up = readJpeg("skin/MAIN_UP.jpg", 432, 439);
    RgbImage down = readJpeg("skin/MAIN_DOWN.jpg", 432, 301);
    ASSERT_FALSE(up.pixels.empty());
    ASSERT_FALSE(down.pixels.empty());
    for (size_t i = 0; i < keyCount(); ++i) {
        const KeyDef& k = keyDef(static_cast<KeyId>(i));
        if (k.faces == FaceRule::Never) continue;
        // The pressed picture holds only the lower part of the skin: 439 - 301 = 138, so its row 0
        // is row 138 of the full picture. A key compared here must not start above that row.
        EXPECT_GT(meanDifference(up, 0, down, 138, k.rect), 6.0) << k.name;
    }
    // Away from the keys the two pictures are the same photograph.
    EXPECT_LT(meanDifference(up, 0, down, 138, {14, 420, 400, 12}), 3.0);
}

// Weights red, green and blue by 3, 6 and 1 tenths in whole numbers, giving 0 to 255. The glass
// colour c6eaf4 gives (594 + 1404 + 244) / 10 = 224.
int luminance(uint32_t p) {
    return static_cast<int>(((p >> 16) & 0xff) * 3 + ((p >> 8) & 0xff) * 6 + (p & 0xff)) / 10;
}

// Blank cells show the bare glass, so a glyph shows no unlit segments either: "1" lights only
// the right-hand segments, and the left of its cell is glass.
TEST(Artwork, GlyphsShowOnlyTheirLitSegments) {
    // 7 lights the top bar as well: below it the left is glass.
    for (auto [g, top] : {std::pair{"D1", 0}, {"D7", 12}}) {
        auto glyph = decodeBmp(readFile(std::string("glyphs/") + g + ".bmp"));
        ASSERT_TRUE(glyph) << g;
        // Covers the left 10 of the 21 columns. With the glass at 224, a luminance from 221 to 227
        // passes.
        for (int y = top; y < 48; ++y)
            for (int x = 0; x < 10; ++x) // within the resampling's ripple of the glass colour
                ASSERT_LE(std::abs(luminance(glyph->at(x, y)) - luminance(0xc6eaf4u)), 3)
                    << g << " at " << x << "," << y;
    }
}

TEST(Artwork, TheFaceplateReadsCleanly) {
    RgbImage up = readJpeg("skin/MAIN_UP.jpg", 432, 439);
    ASSERT_FALSE(up.pixels.empty());
    // The tray button's corners are faceplate, like the pixels just beside them: no square behind
    // it.
    for (auto [x, y, bx, by] :
         {std::array{205, 19, 201, 19}, {233, 19, 237, 19}, {205, 35, 201, 35}, {233, 35, 237, 35}})
        EXPECT_LT(std::abs(luminance(up.at(x, y)) - luminance(up.at(bx, by))), 12) << x << "," << y;
    // A column of bare faceplate between "VOICE CALCULATOR" and the model name.
    bool gap = false;
    // One column is enough: all 13 of its pixels, rows 16 to 28, must be brighter than 160, and a
    // single darker one rules it out.
    for (int x = 318; x < 331 && !gap; ++x) {
        bool bare = true;
        for (int y = 16; y < 29; ++y)
            bare = bare && luminance(up.at(x, y)) > 160;
        gap = bare;
    }
    EXPECT_TRUE(gap);
}

TEST(Artwork, TheSwitchPicturesDiffer) {
    RgbImage dec = readJpeg("skin/KDEN.jpg", 96, 72);
    for (const char* other : {"KHEX", "KOCX", "KBIN"}) {
        RgbImage img = readJpeg(std::string("skin/") + other + ".jpg", 96, 72);
        ASSERT_FALSE(img.pixels.empty());
        // The mean is taken over the whole picture, so a change confined to a small part is
        // diluted; hence the low threshold.
        EXPECT_GT(meanDifference(dec, 0, img, 0, {0, 0, 96, 72}), 1.0) << other;
    }
}

TEST(Artwork, VoiceClipsArePcmMonoEightBitAndNotSilent) {
    for (const char* clip :
         {"S0", "S1", "S2",   "S3",   "S4",   "S5",   "S6",  "S7", "S8",  "S9",
          "SP", "SF", "SADD", "SSUB", "SSUM", "SDIV", "SDY", "SC", "SCE", "SE"}) {
        std::string d = readFile(std::string("voice/") + clip + ".wav");
        // 44 bytes are the headers of a plain WAV file: 12 for RIFF, 24 for the format chunk and 8
        // for the head of the data chunk.
        ASSERT_GT(d.size(), 44u) << clip;
        EXPECT_EQ(d.substr(0, 4), "RIFF") << clip;
        EXPECT_EQ(d.substr(8, 4), "WAVE") << clip;
        // Find the format and data chunks.
        size_t at = 12, dataAt = 0, dataSize = 0;
        uint16_t format = 0, channels = 0, bits = 0;
        uint32_t rate = 0;
        // Walks the chunks by their sizes, so extra chunks before the data do no harm. A chunk
        // that is never found leaves its zeros behind, and the checks below then fail.
        while (at + 8 <= d.size()) {
            const std::string id = d.substr(at, 4);
            const uint32_t size = le32(d, at + 4);
            if (id == "fmt ") {
                format = le16(d, at + 8);
                channels = le16(d, at + 10);
                rate = le32(d, at + 12);
                bits = le16(d, at + 22);
            } else if (id == "data") {
                dataAt = at + 8;
                // Limits the declared size to the bytes present, so that the loop over the samples
                // stays inside d.
                dataSize = std::min<size_t>(size, d.size() - dataAt);
            }
            // A chunk of odd length is followed by a padding byte that its size leaves out: 5
            // bytes of content take 8 + 5 + 1 = 14.
            at += 8 + size + (size & 1);
        }
        EXPECT_EQ(format, 1) << clip;
        EXPECT_EQ(channels, 1) << clip;
        EXPECT_EQ(rate, 22050u) << clip;
        EXPECT_EQ(bits, 8) << clip;
        // With one channel of eight bits a byte is a sample, so the shortest clip allowed, 0.2 s,
        // has 4410 bytes.
        const double seconds = static_cast<double>(dataSize) / 22050.0;
        EXPECT_GE(seconds, 0.2) << clip;
        EXPECT_LE(seconds, 0.65) << clip;
        double energy = 0;
        for (size_t i = dataAt; i < dataAt + dataSize; ++i) {
            // Eight-bit WAV samples are unsigned, with silence at 128.
            const double v = static_cast<unsigned char>(d[i]) - 128.0;
            energy += v * v;
        }
        // The root mean square of the samples. With no data the divisor is 1 instead of 0, which
        // gives 0 and fails as silent.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(std::max<size_t>(dataSize, 1))), 4.0)
            << clip << " is silent";
    }
}

TEST(Bmp, DecodesThePalettedBitmapsOfTheLcdAndTheMask) {
    for (const char* g :
         {"glyphs/D8.bmp", "glyphs/DQW.bmp", "indicators/add_on.bmp", "skin/Image1.bmp"}) {
        const std::string d = readFile(g);
        Bmp header = readBmp(g);
        auto img = decodeBmp(d);
        ASSERT_TRUE(img) << g;
        EXPECT_EQ(img->width, header.width) << g;
        EXPECT_EQ(img->height, header.height) << g;
    }
    // The LCD background surrounds a glyph; the mask is white outside the body, black inside.
    auto d8 = decodeBmp(readFile("glyphs/D8.bmp"));
    EXPECT_EQ(d8->at(0, 0) & 0xffffffu, 0xc6eaf4u);
    auto mask = decodeBmp(readFile("skin/Image1.bmp"));
    // Checks decodeBmp against the separate reading in Bmp::black, at points that would expose a
    // flipped or shifted picture.
    Bmp maskHeader = readBmp("skin/Image1.bmp");
    for (auto [x, y] : {std::pair{0, 0}, {200, 300}, {431, 438}, {5, 5}, {20, 200}})
        EXPECT_EQ((mask->at(x, y) & 0xffffffu) == 0, maskHeader.black(x, y)) << x << "," << y;
    const std::string glyph = readFile("glyphs/D0.bmp");
    // The headers are intact here and only the last pixel bytes are gone; the decoder must refuse
    // the file instead of giving a partial picture.
    EXPECT_FALSE(decodeBmp(glyph.substr(0, glyph.size() - 10)));
    EXPECT_FALSE(decodeBmp("BM"));
}

TEST(Jpeg, RefusesDamagedData) {
    std::string d = readFile("skin/KDEN.jpg");
    // The first half still begins like a proper JPEG, so the refusal has to come from the decoding
    // itself.
    EXPECT_FALSE(decodeJpeg(d.substr(0, d.size() / 2)));
    EXPECT_FALSE(decodeJpeg("not a picture"));
    EXPECT_FALSE(decodeJpeg(""));
}

} // namespace
} // namespace tessaro
