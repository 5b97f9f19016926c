/*
 * Checks how the monitor log turns frames into table rows, empties and caps its tables, and turns
 * a controller header into labelled lines in a fixed order.
 */
#include "core/comm/monitor_log.h"

#include "core/comm/frame.h"

#include <gtest/gtest.h>

namespace velmora::comm {
namespace {

TEST(MonitorLog, RowsShowTheFrameItsCodeAndItsData) {
    const FrameRow bare = frameRow(*MontaQuadro(1));
    // A bare frame still carries one 0 data byte. Each byte shows as two hex digits and a space,
    // and the code shows in decimal with at least two digits.
    EXPECT_EQ(bare, (FrameRow{"63 00 01 00 02 01 00 01 15 ", "01", "00 "}));
    const FrameRow header = frameRow(*MontaQuadro(39, Bytes(64, 0xAB)));
    EXPECT_EQ(header.funcao, "39");
    EXPECT_EQ(header.dados.size(), 64u * 3);
    // 64 data bytes make a 72-byte frame, so a frame adds eight bytes around its data, and each
    // byte takes three characters.
    EXPECT_EQ(header.frame.size(), 72u * 3);
    EXPECT_EQ(frameRow(*MontaQuadro(105, Bytes{7, 8})).funcao, "105");
    EXPECT_EQ(frameRow(Bytes{0x63, 0, 1, 0, 1, 5, 5, 0x15}).dados, ""); // eight bytes: no data
}

TEST(MonitorLog, AfterClearingTheFirstFrameIsRowOneAndTheSecondRowTwo) {
    MonitorLog log;
    log.RegistraEnviado(*MontaQuadro(1));
    log.RegistraRecebido(*MontaQuadro(2));
    log.clearTables();
    EXPECT_TRUE(log.sent.rows().empty());
    EXPECT_TRUE(log.received.rows().empty());
    log.RegistraEnviado(*MontaQuadro(3));
    ASSERT_EQ(log.sent.rows().size(), 1u);
    EXPECT_EQ(log.sent.rows()[0].funcao, "03");
    log.RegistraEnviado(*MontaQuadro(5));
    ASSERT_EQ(log.sent.rows().size(), 2u);
    EXPECT_EQ(log.sent.rows()[1].funcao, "05");
}

TEST(MonitorLog, KeepsTheNewestRowsOnly) {
    MonitorLog log;
    for (std::size_t i = 0; i < kMonitorRows + 5; ++i) {
        log.registerReceiveCount(i);
    }
    ASSERT_EQ(log.receiveCounts.rows().size(), kMonitorRows);
    // Past kMonitorRows, the oldest rows drop first. Counts 0 to 4 are gone, and the newest kept
    // is kMonitorRows + 4.
    EXPECT_EQ(log.receiveCounts.rows().front(), "5");
    EXPECT_EQ(log.receiveCounts.rows().back(), std::to_string(kMonitorRows + 4));
}

TEST(MonitorLog, HeaderLinesInTheirOrder) {
    TCabecalho h;
    h.seconds = 5;
    h.minutes = 4;
    h.hours = 3;
    h.dayOfWeek = 2;
    h.day = 7;
    h.month = 9;
    h.year = 2026;
    h.programSize = 300;
    h.hmiSize = 456;
    MonitorLog log;
    // The date comes from the header's day, month and year, not from the DateTime's 12/12. The
    // time comes from the DateTime passed in. In.IHM is 4096 plus the program size of 300.
    log.registerHeader(h, DateTime{2026, 12, 12, 8, 5, 9, 6});
    EXPECT_EQ(log.headerLines,
              (std::vector<std::string>{
                  "Data     : 07/09/2026", "Tempo    : 08:05:09", "Segundo  : 5", "Minuto   : 4",
                  "Hora     : 3", "Dia Sem .: 2", "Dia      : 7", "Mes      : 9", "Ano      : 2026",
                  "In.Prog .: 4096", "Tam.Prog.: 300", "In.IHM  .: 4396", "Tam.IHM .: 456"}));
    EXPECT_EQ(log.headerRevision, 1u);
}

} // namespace
} // namespace velmora::comm
