/*
 * Checks that LeCabecalho turns a code-36 answer into a TCabecalho field by field, and that it
 * gives nothing for frames of the wrong length or with broken framing. The helper answer builds a
 * whole frame through MontaQuadro from sparse offset/value pairs, so each test names bytes by
 * their frame offset and leaves every other data byte at 0.
 */
#include "core/comm/cabecalho.h"

#include "core/comm/frame.h"

#include <gtest/gtest.h>

namespace velmora::comm {
namespace {

// An answer 36 whose data byte i (frame offset i + 6) is given, the rest 0.
Bytes answer(std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
    std::array<std::uint8_t, 64> data{};
    for (const auto& [offset, value] : bytes) {
        // Offsets are frame offsets, so offset 6 maps to data index 0; callers must pass offsets
        // from 6 to 69 to stay inside the 64-byte array.
        data[static_cast<std::size_t>(offset - 6)] = value;
    }
    return *MontaQuadro(36, data);
}

TEST(LeCabecalho, ReadsEveryFieldByTheHeaderOffsets) {
    const auto h = LeCabecalho(
        answer({{6, 58},    {7, 59},    {8, 23},    {9, 5},     {10, 31},   {11, 12},   {12, 0xD9},
                {13, 0x07}, {14, 0x00}, {15, 0x10}, {16, 0x23}, {17, 0x01}, {18, 0xAB}, {19, 0x23},
                {20, 0x11}, {21, 0x60}, {22, 0x02}, {23, 0x5C}, {24, 0x00}, {25, 0x90}, {26, 0x10},
                {28, 0x11}, {30, 0xA0}, {31, 8},    {33, 0x22}, {35, 0xB0}, {36, 4},    {38, 0x44},
                {39, 3},    {42, 0xC0}, {44, 0x10}, {45, 0x33}, {46, 0xD2}, {47, 0x04}, {48, 0xFF},
                {49, 0xFF}, {50, 0x07}, {52, 0x12}, {53, 0x34}, {54, 0xAB}, {55, 0xCD}, {56, 9},
                {57, 10},   {61, 5},    {62, 2},    {64, 2},    {65, 1},    {68, 3},    {69, 4}}));
    ASSERT_TRUE(h);
    TCabecalho e;
    e.seconds = 58;
    e.minutes = 59;
    e.hours = 23;
    e.dayOfWeek = 5;
    e.day = 31;
    e.month = 12;
    // The year comes from offsets 12 and 13, low byte first: 0xD9, 0x07 gives 0x07D9 = 2009. The
    // start and size fields use the same order, so 0x00, 0x10 at offsets 14–15 gives 0x1000.
    e.year = 2009;
    e.programStart = 0x1000;
    e.programSize = 0x123;
    e.programChecksum = 0xAB;
    e.hmiStart = 0x1123;
    e.hmiSize = 0x260;
    e.hmiChecksum = 0x5C;
    e.stringsStart = 0x9000;
    e.stringsSize = 0x10;
    e.stringsChecksum = 0x11;
    e.sharingStart = 0xA000;
    e.sharingSize = 8;
    e.sharingChecksum = 0x22;
    e.recipeHeaderStart = 0xB000;
    e.recipeHeaderSize = 4;
    e.recipeHeaderChecksum = 0x44;
    e.recipeCount = 3;
    e.recipeDataStart = 0xC000;
    e.recipeDataSize = 0x1000;
    e.recipeDataChecksum = 0x33;
    // 1234 = 0x04D2: groups 4, 0, 2, 13 -> "40213" cut to four; empty 0xFFFF -> "1515";
    // 7 -> groups 0, 0, 7, 0.
    e.passwords = {"4021", "1515", "0070"};
    e.reserved1 = 0x1234; // high byte first
    e.reserved2 = 0xABCD;
    e.rs232Address = 9;
    e.rs485Address = 10;
    e.initialPage = 5;
    e.version = 0; // never taken from the answer
    e.rs232Protocol = 2;
    e.rs485Protocol = 1;
    e.rs232Speed = 3;
    e.rs485Speed = 4;
    e.reserved3 = 0;
    e.reserved4 = 0;
    e.reserved5 = 0;
    EXPECT_EQ(*h, e);
}

TEST(LeCabecalho, NothingUnlessTheLengthIs65AndTheFrameWhole) {
    const Bytes ok = answer({});
    EXPECT_TRUE(LeCabecalho(ok));
    const std::array<std::uint8_t, 63> shortData{};
    // Data of 63 or 65 bytes, or no data at all, each gives a well-formed frame whose length is
    // not 65, so each is refused.
    EXPECT_FALSE(LeCabecalho(*MontaQuadro(36, shortData)));
    const std::array<std::uint8_t, 65> longData{};
    EXPECT_FALSE(LeCabecalho(*MontaQuadro(36, longData)));
    EXPECT_FALSE(LeCabecalho(*MontaQuadro(36)));
    // Dropping the last byte leaves the declared length right but the frame incomplete.
    EXPECT_FALSE(LeCabecalho(std::span(ok).first(ok.size() - 1)));
    EXPECT_FALSE(LeCabecalho(Bytes{}));
    Bytes wide = ok;
    wide[3] = 1; // length 256 + 65
    // Only the declared length changes and the other bytes are those of ok, so this refusal comes
    // from the length check alone.
    EXPECT_FALSE(LeCabecalho(wide));
}

} // namespace
} // namespace velmora::comm
