// The event and alarm lines added before the final "EP".
#include "core/hmi/hmi_events.h"

#include <gtest/gtest.h>

namespace velmora::hmi {
namespace {

using Lines = std::vector<std::string>;

// Builds a program with a navigation, an event and an alarm group; pages in the navigation group
// get no line, as the test on a program without event or alarm pages shows.
struct Panel {
    tprog_ihm p;
    tgrupo* nav = appendGroup(p, GroupList::Navigation, "N");
    tgrupo* events = appendGroup(p, GroupList::Event, "E");
    tgrupo* alarms = appendGroup(p, GroupList::Alarm, "A");
    // Both helpers store the page's address through setEndAlarme, so only the group decides
    // whether the line is ALARME or EVENTO.
    void alarm(int n, const char* address) {
        appendPage(p, *alarms, n, "a")->setEndAlarme(address);
    }
    void event(int n, const char* address) {
        appendPage(p, *events, n, "e")->setEndAlarme(address);
    }
};

TEST(HmiEvents, AnAlarmPageNumberedFourComesJustBeforeTheFinalEP) {
    Panel x;
    appendPage(x.p, *x.nav, 1, "n");
    x.alarm(4, "%M7");
    // Edge memories are numbered from the start passed in, 3 here, so the one alarm line takes L3
    // and nextFreeEdge comes back as 4.
    const EventLines r = InstrucoesEventos({"AND(%I0.0,%I0.1,%Q0.0)", "EP"}, 3, x.p);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.lines, (Lines{"AND(%I0.0,%I0.1,%Q0.0)", "ALARME(4,%M7,L3)", "EP"}));
    EXPECT_EQ(r.nextFreeEdge, 4);
}

TEST(HmiEvents, PagesInNumberOrderEachTakingTheNextEdgeMemory) {
    Panel x;
    x.alarm(9, "%M1");
    x.event(2, "%M2");
    x.event(5, "%M3");
    const EventLines r = InstrucoesEventos({"EP"}, 1, x.p);
    // Lines follow page number across both groups, not group order: event 2, event 5 and alarm 9
    // take L1, L2 and L3.
    EXPECT_EQ(r.lines, (Lines{"EVENTO(2,%M2,L1)", "EVENTO(5,%M3,L2)", "ALARME(9,%M1,L3)", "EP"}));
}

TEST(HmiEvents, OnlyAFinalEPIsRemovedAndTheListAlwaysEndsWithEP) {
    Panel x;
    x.event(1, "%M0");
    // An empty list and a list without a final EP both come out ending in exactly one EP after the
    // page lines.
    EXPECT_EQ(InstrucoesEventos({}, 1, x.p).lines, (Lines{"EVENTO(1,%M0,L1)", "EP"}));
    EXPECT_EQ(InstrucoesEventos({"NOT(%I0.0,%Q0.0)"}, 1, x.p).lines,
              (Lines{"NOT(%I0.0,%Q0.0)", "EVENTO(1,%M0,L1)", "EP"}));
}

TEST(HmiEvents, AProgramWithoutEventOrAlarmPagesLeavesTheListAsItWas) {
    Panel x;
    appendPage(x.p, *x.nav, 1, "n");
    const Lines list{"AND(%I0.0,%I0.1,%Q0.0)", "EP"};
    const EventLines r = InstrucoesEventos(list, 7, x.p);
    // With no event or alarm page, no edge memory is used and nextFreeEdge returns the start
    // unchanged.
    EXPECT_EQ(r.lines, list);
    EXPECT_EQ(r.nextFreeEdge, 7);
}

TEST(HmiEvents, NoEdgeMemoryLeftIsABlockingDiagnosticNamingThePage) {
    Panel x;
    x.event(3, "%M1");
    x.alarm(6, "%M2");
    // Starting at 256, page 3 still gets L256; page 6 then gets no line but one diagnostic
    // carrying its page number and message 279, and ok() turns false.
    const EventLines r = InstrucoesEventos({"EP"}, 256, x.p);
    EXPECT_EQ(r.lines, (Lines{"EVENTO(3,%M1,L256)", "EP"}));
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].page, 6);
    EXPECT_EQ(r.diagnostics[0].message, 279);
    EXPECT_FALSE(r.ok());
}

} // namespace
} // namespace velmora::hmi
