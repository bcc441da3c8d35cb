/*
 * Table-driven test of decodePixel. Each row gives a pixel format, made of bits per pixel, a
 * byte-order flag and red, green and blue masks, together with the raw bytes of one pixel and the
 * colour expected. Rows expecting -1 are inputs the decoder has to reject. decode passes each
 * row's bytes and size straight to decodePixel and compares the result with the row's colour
 * column.
 */
#include "capture/x11/pixelformat.h"

#include <QTest>

using namespace tinctor;

Q_DECLARE_METATYPE(tinctor::PixelFormat)

namespace {

// The brace initialisation depends on PixelFormat's members being in the order bits, byte-order
// flag, red, green, blue.
constexpr PixelFormat format(int bits, bool msb, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return {bits, msb, r, g, b};
}

// 32 bits with the least significant byte first and eight-bit masks, used by several rows.
constexpr PixelFormat Rgb888Lsb = format(32, false, 0xFF0000, 0x00FF00, 0x0000FF);

} // namespace

class TestPixelFormat final : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
};

void TestPixelFormat::decode_data()
{
    QTest::addColumn<PixelFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("colour");

    // Every 24- and 32-bit row encodes this same colour in its own layout.
    const int sample = packColour(18, 171, 240);
    QTest::newRow("32 bpp, least significant byte first")
        << Rgb888Lsb << QByteArray("\xF0\xAB\x12\x00", 4) << sample;
    // The fourth byte lies outside all three masks, so setting it must not change the result.
    QTest::newRow("32 bpp, padding byte set")
        << Rgb888Lsb << QByteArray("\xF0\xAB\x12\xFF", 4) << sample;
    QTest::newRow("32 bpp, most significant byte first")
        << format(32, true, 0xFF0000, 0x00FF00, 0x0000FF) << QByteArray("\x00\x12\xAB\xF0", 4)
        << sample;
    QTest::newRow("24 bpp packed") << format(24, false, 0xFF0000, 0x00FF00, 0x0000FF)
                                   << QByteArray("\xF0\xAB\x12", 3) << sample;
    QTest::newRow("blue in the high byte") << format(32, false, 0x0000FF, 0x00FF00, 0xFF0000)
                                           << QByteArray("\x12\xAB\xF0\x00", 4) << sample;
    QTest::newRow("565 full red and green") << format(16, false, 0xF800, 0x07E0, 0x001F)
                                            << QByteArray("\xE0\xFF", 2) << packColour(255, 255, 0);
    // Red 16 of 31 scales to 131.6, green 32 of 63 to 129.5, blue 1 of 31 to 8.2: rounded.
    QTest::newRow("565 scaled to the nearest")
        << format(16, false, 0xF800, 0x07E0, 0x001F) << QByteArray("\x01\x84", 2)
        << packColour(132, 130, 8);
    QTest::newRow("565 most significant byte first")
        << format(16, true, 0xF800, 0x07E0, 0x001F) << QByteArray("\xFF\xE0", 2)
        << packColour(255, 255, 0);
    QTest::newRow("555") << format(16, false, 0x7C00, 0x03E0, 0x001F) << QByteArray("\xFF\x7F", 2)
                         << packColour(255, 255, 255);
    // Ten bits a channel keep their top eight.
    QTest::newRow("30-bit depth") << format(32, false, 0x3FF00000, 0x000FFC00, 0x000003FF)
                                  << QByteArray("\x00\x40\xC0\x38", 4) << packColour(227, 4, 0);
    QTest::newRow("332 in one byte")
        << format(8, false, 0xE0, 0x1C, 0x03) << QByteArray("\xE3", 1) << packColour(255, 0, 255);

    // The rows from here on expect -1: masks all zero, a size that is not whole bytes, a mask with
    // a gap, data shorter than one pixel, and no data at all.
    QTest::newRow("palette visual: no masks")
        << format(8, false, 0, 0, 0) << QByteArray("\x05", 1) << -1;
    QTest::newRow("bits not in whole bytes")
        << format(12, false, 0xF00, 0x0F0, 0x00F) << QByteArray("\xFF\x0F", 2) << -1;
    QTest::newRow("mask with a gap") << format(32, false, 0xF0F000, 0x00FF00, 0x0000FF)
                                     << QByteArray("\x00\x00\x00\x00", 4) << -1;
    QTest::newRow("image shorter than a pixel") << Rgb888Lsb << QByteArray("\xF0\xAB", 2) << -1;
    QTest::newRow("no image") << Rgb888Lsb << QByteArray() << -1;
}

void TestPixelFormat::decode()
{
    QFETCH(PixelFormat, format);
    QFETCH(QByteArray, bytes);
    // An empty array is passed as a null pointer with a size of zero, so the decoder sees no image
    // at all and not Qt's empty buffer.
    const auto* data =
        reinterpret_cast<const std::uint8_t*>(bytes.isEmpty() ? nullptr : bytes.constData());
    QTEST(decodePixel(format, data, std::size_t(bytes.size())), "colour");
}

// No application object is created, because decoding needs no event loop.
QTEST_APPLESS_MAIN(TestPixelFormat)
#include "tst_pixelformat.moc"
