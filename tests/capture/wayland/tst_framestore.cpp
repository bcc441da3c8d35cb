// The frame store and what each stream buffer puts in it, with buffers made here: pixel formats,
// stride, the frames and cursor updates mutter and KWin send, and the hand-over between threads.

#include "capture/wayland/framestore.h"
#include "capture/wayland/pipewire/pipewirebuffer.h"

#include "syntheticbuffer.h"

#include <spa/buffer/meta.h>
#include <spa/param/video/raw.h>

#include <QPoint>
#include <QTest>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

using namespace tinctor;
using tinctor::test::SyntheticBuffer;

namespace {

// Stride comes to 4 * 4 + 8 = 24 bytes per row: 16 bytes of pixels, then 8 of padding.
constexpr std::int32_t Width = 4;
constexpr std::int32_t Height = 3;
constexpr std::int32_t Stride = Width * 4 + 8; // rows padded, as compositors often do

// A frame of one colour in BGRx, with the padding bytes set so that reading them would show.
std::vector<std::uint8_t> uniformFrame(SampledColour colour, std::int32_t width = Width,
                                       std::int32_t height = Height, std::int32_t stride = Stride)
{
    // Filling with 0xEE first leaves every padding byte at 0xEE, so a read that strays into
    // padding returns a colour the caller never set.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride * height), 0xEE);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            auto* p = bytes.data() + y * stride + x * 4;
            // BGRx order: blue at byte 0, green at 1, red at 2, and the x byte at 3 set to 0.
            p[0] = static_cast<std::uint8_t>(blueOf(colour));
            p[1] = static_cast<std::uint8_t>(greenOf(colour));
            p[2] = static_cast<std::uint8_t>(redOf(colour));
            p[3] = 0;
        }
    return bytes;
}

FrameView viewOf(const std::vector<std::uint8_t>& bytes, std::int32_t width = Width,
                 std::int32_t height = Height, std::int32_t stride = Stride)
{
    // The view borrows bytes, so the vector must outlive every use of the view. Its size is the
    // whole vector, padding included.
    return {bytes.data(), bytes.size(), width, height, stride, FrameFormat::BGRx};
}

constexpr NegotiatedVideo Video{FrameFormat::BGRx, Width, Height};
const SampledColour OldColour = packColour(1, 2, 3);
const SampledColour NewColour = packColour(200, 100, 50);
constexpr StreamPoint OldPointer{1, 1};

// What the store holds of the pointer after a buffer.
enum class Pointer { Kept, Moved, NotOnStream };

} // namespace

// Both types are registered as metatypes so they can be data columns.
Q_DECLARE_METATYPE(tinctor::FrameFormat)
Q_DECLARE_METATYPE(Pointer)

class TestFrameStore final : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void formatsOfTheStream_data();
    void formatsOfTheStream();
    void readsPixelsThroughStride_data();
    void readsPixelsThroughStride();
    void brokenFrameKeepsTheLastOne_data();
    void brokenFrameKeepsTheLastOne();
    void nothingBeforeTheFirstFrameAndSighting();
    void repeatedPlaceKeepsItsSighting_data();
    void repeatedPlaceKeepsItsSighting();
    void buffers_data();
    void buffers();
    void chunkOffsetWrapsInTheBuffer();
    void readerNeverSeesAHalfWrittenFrame();
};

void TestFrameStore::decode_data()
{
    QTest::addColumn<FrameFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("colour");

    // packColour(18, 171, 240) is red 0x12, green 0xAB, blue 0xF0. Each row places those bytes in
    // its format's order, and the fourth byte, whether padding or alpha, must not change the
    // result.
    const int sample = packColour(18, 171, 240);
    QTest::newRow("BGRx") << FrameFormat::BGRx << QByteArray("\xF0\xAB\x12\x00", 4) << sample;
    QTest::newRow("BGRx, padding set")
        << FrameFormat::BGRx << QByteArray("\xF0\xAB\x12\xFF", 4) << sample;
    QTest::newRow("RGBx") << FrameFormat::RGBx << QByteArray("\x12\xAB\xF0\x00", 4) << sample;
    QTest::newRow("BGRA, half transparent")
        << FrameFormat::BGRA << QByteArray("\xF0\xAB\x12\x80", 4) << sample;
    QTest::newRow("RGBA, opaque") << FrameFormat::RGBA << QByteArray("\x12\xAB\xF0\xFF", 4)
                                  << sample;
    QTest::newRow("white") << FrameFormat::RGBx << QByteArray("\xFF\xFF\xFF\x00", 4)
                           << packColour(255, 255, 255);
}

void TestFrameStore::decode()
{
    QFETCH(FrameFormat, format);
    QFETCH(QByteArray, bytes);
    QTEST(decodeFramePixel(format, reinterpret_cast<const std::uint8_t*>(bytes.constData())),
          "colour");
}

void TestFrameStore::formatsOfTheStream_data()
{
    QTest::addColumn<uint>("spaFormat");
    QTest::addColumn<bool>("known");
    QTest::addColumn<FrameFormat>("format");
    QTest::newRow("BGRx") << uint(SPA_VIDEO_FORMAT_BGRx) << true << FrameFormat::BGRx;
    QTest::newRow("RGBx") << uint(SPA_VIDEO_FORMAT_RGBx) << true << FrameFormat::RGBx;
    QTest::newRow("BGRA") << uint(SPA_VIDEO_FORMAT_BGRA) << true << FrameFormat::BGRA;
    QTest::newRow("RGBA") << uint(SPA_VIDEO_FORMAT_RGBA) << true << FrameFormat::RGBA;
    // For formats that are not asked for, frameFormatOf returns nothing, and the format column is
    // never compared.
    QTest::newRow("xRGB: not asked for")
        << uint(SPA_VIDEO_FORMAT_xRGB) << false << FrameFormat::BGRx;
    QTest::newRow("10-bit: not asked for")
        << uint(SPA_VIDEO_FORMAT_xRGB_210LE) << false << FrameFormat::BGRx;
}

void TestFrameStore::formatsOfTheStream()
{
    QFETCH(uint, spaFormat);
    QFETCH(bool, known);
    const auto format = frameFormatOf(spaFormat);
    QCOMPARE(format.has_value(), known);
    if (known)
        QTEST(*format, "format");
}

void TestFrameStore::readsPixelsThroughStride_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("colour");
    // Each pixel's colour names its place: red x, green y.
    QTest::newRow("first") << 0 << 0 << packColour(0, 0, 9);
    QTest::newRow("end of the first row") << Width - 1 << 0 << packColour(Width - 1, 0, 9);
    QTest::newRow("start of the second row") << 0 << 1 << packColour(0, 1, 9);
    QTest::newRow("last") << Width - 1 << Height - 1 << packColour(Width - 1, Height - 1, 9);
    // x = Width still lies inside the row's bytes, on its padding. It must read -1 instead of the
    // 0xEE there, so the read is bounded by the frame's width, not by its stride.
    QTest::newRow("right of the frame: padding") << Width << 0 << -1;
    QTest::newRow("below the frame") << 0 << Height << -1;
    QTest::newRow("left of the frame") << -1 << 0 << -1;
    QTest::newRow("above the frame") << 0 << -1 << -1;
}

void TestFrameStore::readsPixelsThroughStride()
{
    QFETCH(int, x);
    QFETCH(int, y);
    // Starts from a frame of colour 0, then sets each pixel's blue, green and red; the padding
    // stays 0xEE.
    std::vector<std::uint8_t> bytes = uniformFrame(0);
    for (std::int32_t row = 0; row < Height; ++row)
        for (std::int32_t column = 0; column < Width; ++column) {
            auto* p = bytes.data() + row * Stride + column * 4;
            p[0] = 9;
            p[1] = static_cast<std::uint8_t>(row);
            p[2] = static_cast<std::uint8_t>(column);
        }
    FrameStore store;
    QVERIFY(store.publishFrame(viewOf(bytes)));
    QTEST(store.pixelAt({x, y}), "colour");
    QCOMPARE(store.frameSize(), (std::array<std::int32_t, 2>{Width, Height}));
}

void TestFrameStore::brokenFrameKeepsTheLastOne_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("stride");
    // The last row needs no padding, so the smallest size that holds the frame is 24 * 2 + 16 = 64
    // bytes; one byte less must be rejected.
    const int whole = Stride * (Height - 1) + Width * 4;
    QTest::newRow("one byte short") << whole - 1 << Width << Stride;
    // A stride of 15 bytes is less than the 16 bytes of one row.
    QTest::newRow("stride narrower than a row") << Stride * Height << Width << Width * 4 - 1;
    QTest::newRow("no width") << Stride * Height << 0 << Stride;
}

void TestFrameStore::brokenFrameKeepsTheLastOne()
{
    QFETCH(int, size);
    QFETCH(int, width);
    QFETCH(int, stride);
    FrameStore store;
    const auto old = uniformFrame(OldColour);
    QVERIFY(store.publishFrame(viewOf(old)));
    const auto broken = uniformFrame(NewColour);
    FrameView view = viewOf(broken, width, Height, stride);
    view.size = static_cast<std::size_t>(size);
    // A rejected frame must leave the previous frame readable.
    QVERIFY(!store.publishFrame(view));
    QCOMPARE(store.pixelAt({0, 0}), OldColour);
}

void TestFrameStore::nothingBeforeTheFirstFrameAndSighting()
{
    FrameStore store;
    // Before anything is published, pixel reads fail and frameSize and cursor are empty. A cursor
    // can then be published with no frame at all.
    QCOMPARE(store.pixelAt({0, 0}), FailedRead);
    QVERIFY(!store.frameSize());
    QVERIFY(!store.cursor());
    store.publishCursor({-3, 7}, 5);
    QCOMPARE(store.cursor()->position, (StreamPoint{-3, 7}));
    QCOMPARE(store.cursor()->stamp, std::uint64_t{5});
    // Off the stream, and back on it.
    store.withdrawCursor(6);
    QVERIFY(!store.cursor());
    store.publishCursor({2, 1}, 7);
    QCOMPARE(store.cursor()->position, (StreamPoint{2, 1}));
    QCOMPARE(store.cursor()->stamp, std::uint64_t{7});
}

// Buffer i (from 1) reports the pointer at places[i - 1] with stamp i; a place of (-1, -1) says
// the pointer is not on the stream. The stream's sighting is the buffer that first showed the
// pointer where it is now.
void TestFrameStore::repeatedPlaceKeepsItsSighting_data()
{
    QTest::addColumn<QList<QPoint>>("places");
    QTest::addColumn<int>("sighting");
    const QPoint off(-1, -1);
    QTest::newRow("the same place, in every frame") << QList<QPoint>{{2, 1}, {2, 1}, {2, 1}} << 1;
    // Buffers 1 and 2 are at (2, 1) and buffer 3 is at (3, 1), so the sighting is buffer 3, the
    // first at the current place.
    QTest::newRow("one pixel on") << QList<QPoint>{{2, 1}, {2, 1}, {3, 1}} << 3;
    // Returning to (2, 1) after (3, 1) starts a new sighting with stamp 3 instead of restoring
    // stamp 1.
    QTest::newRow("back to an earlier place") << QList<QPoint>{{2, 1}, {3, 1}, {2, 1}} << 3;
    // After the off-stream buffer 2, buffer 3 starts a new sighting, and buffer 4 at the same
    // place keeps it.
    QTest::newRow("off the stream and back to the same place")
        << QList<QPoint>{{2, 1}, off, {2, 1}, {2, 1}} << 3;
    QTest::newRow("the first pixel, twice") << QList<QPoint>{{0, 0}, {0, 0}} << 1;
}

void TestFrameStore::repeatedPlaceKeepsItsSighting()
{
    QFETCH(QList<QPoint>, places);
    QFETCH(int, sighting);
    FrameStore store;
    std::uint64_t stamp = 0;
    for (const QPoint& place : places) {
        // Frames with the pointer, as mutter and KWin send while it rests.
        SyntheticBuffer buffer(uniformFrame(NewColour), Stride);
        // A place with a negative x is sent with cursor id 0, the marker for a pointer off the
        // stream.
        buffer.cursor(place.x() < 0 ? 0 : 1, place.x(), place.y());
        // Stamps count up from 1, one per buffer, and each buffer must yield a frame.
        QVERIFY(takeBuffer(buffer.buffer(), Video, store, ++stamp).frame);
    }
    QVERIFY(store.cursor());
    QCOMPARE(store.cursor()->position, (StreamPoint{places.back().x(), places.back().y()}));
    QCOMPARE(store.cursor()->stamp, std::uint64_t(sighting));
}

void TestFrameStore::buffers_data()
{
    QTest::addColumn<int>("chunkSize"); // -1: the whole frame
    QTest::addColumn<uint>("chunkFlags");
    QTest::addColumn<int>("headerFlags"); // -1: no header
    QTest::addColumn<int>("cursorId");    // -1: no cursor metadata
    QTest::addColumn<QPoint>("cursorAt");
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<bool>("newFrame");
    QTest::addColumn<Pointer>("pointer");

    // (3, 2) lies inside the 4-by-3 frame, since 3 < Width and 2 < Height.
    const QPoint on(3, 2); // the frame's last column, last row but one
    QTest::newRow("frame and pointer")
        << -1 << 0u << -1 << 1 << on << true << true << Pointer::Moved;
    QTest::newRow("frame, no cursor metadata")
        << -1 << 0u << -1 << -1 << on << true << true << Pointer::Kept;
    // mutter and KWin: cursor id 0 while the pointer is on another monitor.
    QTest::newRow("cursor id 0") << -1 << 0u << -1 << 0 << on << true << true
                                 << Pointer::NotOnStream;
    // mutter: a buffer with only cursor data has a chunk of size 0.
    QTest::newRow("empty chunk, pointer moved")
        << 0 << 0u << -1 << 1 << on << true << false << Pointer::Moved;
    // KWin: such buffers are marked corrupted instead.
    QTest::newRow("corrupted chunk, pointer moved")
        << -1 << uint(SPA_CHUNK_FLAG_CORRUPTED) << -1 << 1 << on << true << false << Pointer::Moved;
    // A corrupted flag in the header metadata rejects the frame just as a corrupted chunk does,
    // while the pointer still moves.
    QTest::newRow("header says corrupted") << -1 << 0u << int(SPA_META_HEADER_FLAG_CORRUPTED) << 1
                                           << on << true << false << Pointer::Moved;
    QTest::newRow("header without flags")
        << -1 << 0u << 0 << 1 << on << true << true << Pointer::Moved;
    QTest::newRow("empty chunk, cursor id 0")
        << 0 << 0u << -1 << 0 << on << true << false << Pointer::NotOnStream;
    // Unmapped data gives no frame, but the cursor metadata is still taken.
    QTest::newRow("data not mapped")
        << -1 << 0u << -1 << 1 << on << false << false << Pointer::Moved;
    // mutter: the pointer just off this monitor, its picture still overlapping it, at a
    // position off the frame.
    QTest::newRow("pointer right of the frame")
        << 0 << 0u << -1 << 1 << QPoint(Width, 2) << true << false << Pointer::NotOnStream;
    QTest::newRow("pointer left of the frame")
        << 0 << 0u << -1 << 1 << QPoint(-1, 2) << true << false << Pointer::NotOnStream;
    // A pointer off the frame is withdrawn even when the buffer also carries a full frame, which
    // the store still takes.
    QTest::newRow("pointer below the frame")
        << -1 << 0u << -1 << 1 << QPoint(0, Height) << true << true << Pointer::NotOnStream;
    QTest::newRow("pointer above the frame")
        << -1 << 0u << -1 << 1 << QPoint(0, -1) << true << true << Pointer::NotOnStream;
    QTest::newRow("pointer on the first pixel")
        << 0 << 0u << -1 << 1 << QPoint(0, 0) << true << false << Pointer::Moved;
}

void TestFrameStore::buffers()
{
    QFETCH(int, chunkSize);
    QFETCH(uint, chunkFlags);
    QFETCH(int, headerFlags);
    QFETCH(int, cursorId);
    QFETCH(QPoint, cursorAt);
    QFETCH(bool, mapped);
    QFETCH(bool, newFrame);
    QFETCH(Pointer, pointer);

    FrameStore store;
    const auto old = uniformFrame(OldColour);
    // An old frame and a pointer at stamp 1 are seeded first, so each row can tell kept, moved and
    // withdrawn apart.
    QVERIFY(store.publishFrame(viewOf(old)));
    store.publishCursor(OldPointer, 1);

    SyntheticBuffer buffer(uniformFrame(NewColour), Stride);
    // A chunk size of -1 stands for the full Stride * Height = 72 bytes.
    if (chunkSize >= 0)
        buffer.chunk(static_cast<std::uint32_t>(chunkSize), chunkFlags);
    else
        buffer.chunk(Stride * Height, chunkFlags);
    if (headerFlags >= 0)
        buffer.header(static_cast<std::uint32_t>(headerFlags));
    if (cursorId >= 0)
        buffer.cursor(static_cast<std::uint32_t>(cursorId), cursorAt.x(), cursorAt.y());
    if (!mapped)
        buffer.unmapped();

    const BufferOutcome outcome = takeBuffer(buffer.buffer(), Video, store, 2);
    // The second flag must be true exactly when the buffer carried cursor metadata, whatever its
    // id or position.
    QCOMPARE(outcome, (BufferOutcome{newFrame, cursorId >= 0}));
    // (2, 1) shows which frame the store holds: the new colour only when this buffer gave a frame.
    QCOMPARE(store.pixelAt({2, 1}), newFrame ? NewColour : OldColour);
    const auto sighting = store.cursor();
    QCOMPARE(sighting.has_value(), pointer != Pointer::NotOnStream);
    // A kept pointer must keep the seeded place and its stamp of 1; a moved one takes this
    // buffer's stamp, 2.
    if (pointer == Pointer::Kept) {
        QCOMPARE(sighting->position, OldPointer);
        QCOMPARE(sighting->stamp, std::uint64_t{1});
    } else if (pointer == Pointer::Moved) {
        QCOMPARE(sighting->position, (StreamPoint{cursorAt.x(), cursorAt.y()}));
        QCOMPARE(sighting->stamp, std::uint64_t{2});
    }
}

void TestFrameStore::chunkOffsetWrapsInTheBuffer()
{
    // The frame starts one row into the memory: the chunk offset says so.
    std::vector<std::uint8_t> memory = uniformFrame(OldColour, Width, Height + 1);
    const auto frame = uniformFrame(NewColour);
    std::copy(frame.begin(), frame.end(), memory.begin() + Stride);
    SyntheticBuffer buffer(memory, Stride);
    buffer.chunk(Stride * Height);
    spa_buffer spa = buffer.buffer();
    // spa is a copy of the struct, but its datas and chunk still point into buffer, so this sets
    // the offset on buffer's own chunk.
    spa.datas[0].chunk->offset = Stride;
    FrameStore store;
    QVERIFY(takeBuffer(spa, Video, store, 1).frame);
    // Both corners read the new colour only if every read starts at the offset; from offset 0, (0,
    // 0) would land on the old row.
    QCOMPARE(store.pixelAt({0, 0}), NewColour);
    QCOMPARE(store.pixelAt({Width - 1, Height - 1}), NewColour);
}

void TestFrameStore::readerNeverSeesAHalfWrittenFrame()
{
    // Frame i is all colour i. The reader reads the first and the last pixel in turn: from a
    // slot the writer is filling it would read the first pixel new and then the last one still
    // old, a frame number going back. From whole frames the numbers never go back.
    constexpr std::int32_t Side = 256;
    // Each frame is 256 * 256 * 4 bytes, 256 KiB. Frame numbers above 255 spill into green: 2000
    // is 7 * 256 + 208, so frame 2000 has red 208 and green 7, and frameNumber turns that back
    // into 2000.
    constexpr int Frames = 2000;
    const auto frameNumber = [](SampledColour c) { return redOf(c) | (greenOf(c) << 8); };
    FrameStore store;
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 1; i <= Frames; ++i) {
            const auto bytes = uniformFrame(packColour(i & 0xFF, i >> 8, 7), Side, Side, Side * 4);
            store.publishFrame(viewOf(bytes, Side, Side, Side * 4));
            store.publishCursor({i, i}, static_cast<std::uint64_t>(i));
        }
        // Set only after the last publish, so the reader keeps reading until every frame is in.
        done = true;
    });
    int newest = 0;
    int wentBack = 0;
    // Even reads take (0, 0) and odd reads the opposite corner, so consecutive reads compare both
    // ends of whatever frame they see.
    for (int read = 0; !done; ++read) {
        const StreamPoint point =
            read % 2 == 0 ? StreamPoint{0, 0} : StreamPoint{Side - 1, Side - 1};
        const SampledColour colour = store.pixelAt(point);
        if (colour == FailedRead)
            continue; // before the first frame
        const int number = frameNumber(colour);
        // wentBack counts every read older than the newest frame seen so far, and newest keeps the
        // maximum.
        wentBack += number < newest ? 1 : 0;
        newest = number > newest ? number : newest;
    }
    writer.join();
    QCOMPARE(wentBack, 0);
    // After join, both the last frame and the last cursor must be in place: any pixel reads frame
    // 2000, and the cursor is at (2000, 2000).
    QCOMPARE(frameNumber(store.pixelAt({5, 5})), Frames);
    QCOMPARE(store.cursor()->position, (StreamPoint{Frames, Frames}));
}

QTEST_APPLESS_MAIN(TestFrameStore)
#include "tst_framestore.moc"
