/*
 * Runs the environment's link and the virtual controller in one process, driven by hand-advanced
 * timers, and builds a fixed project to send through them. SampleProject builds four rungs and,
 * unless told not to, three panel pages, one sharing row and a recipe grid. TransferBench joins
 * two in-process link ends: the environment's Comunicacao on one, the VirtualController on the
 * other. A test constructs the bench, calls connect(), starts a transfer and then calls wait() to
 * move simulated time. stateAfter and expectedState replay sent frames into a ControllerState for
 * comparison.
 */
#pragma once

// The environment's link and the virtual controller joined in process, on hand-driven timers,
// with a small hand-worked project to send: a rung, panel pages 1, 2 and 5 with texts, a timer
// and a counter, a sharing entry and two recipes.

#include "plcsim/virtual_controller.h"

#include "core/comm/download.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/procedimento.h"
#include "core/comm/sharing_table.h"
#include "core/hmi/hmi_program.h"
#include "core/ladder/model/cell.h"
#include "support/ladder_builder.h"

#include "support/manual_timers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {

inline MemoryMap shippedMap() {
    MemoryMap map;
    EXPECT_TRUE(LeMapaMemoria(map, std::string(VELMORA_DATA_DIR) + "/Enderecos.txt"));
    return map;
}

// The header is built with the first-column flag set only when column is 0, and each field follows
// after a '#', so fields {"%I0.0"} give the header followed by "#%I0.0".
inline std::string cell(std::string_view code, char part, int column,
                        const std::vector<std::string>& fields = {}) {
    std::string t = ladder::CabecalhoCelula(code, part, column == 0);
    for (const auto& f : fields) {
        t += "#" + f;
    }
    return t;
}

// A project the transfers carry in every part.
struct SampleProject {
    project::Project project;

    // With tables false the constructor returns right after writing the rungs, so panel pages,
    // sharing rows and recipes keep their defaults.
    explicit SampleProject(bool tables = true) {
        project.hmi = hmi::NovoProgramaIHM();
        // A timer, a counter, a series and a parallel rung.
        using compiler::test::LogicBuilder;
        LogicBuilder t, c, s, par;
        // In the timer rung the TON takes column 1 on rows 0 and 1, and a second contact in column
        // 2 sits on its row.
        t.contact(0, 0, "%I0.0")
            .vertical(1, 0, "TON", {"%T3", "10", "2", "1"})
            .contact(2, 0, "%I0.1")
            .wires(3, 8, 0)
            .coil(0, "%Q0.0");
        // In the counter rung the contact at column 0, row 1 sits beside the counter's second
        // cell.
        c.contact(0, 0, "%I0.2")
            .vertical(1, 0, "CUP", {"%C1", "5"})
            .contact(0, 1, "%I0.3")
            .wires(2, 8, 0)
            .coil(0, "%Q0.1");
        s.contact(0, 0, "%I0.4").contact(1, 0, "%I0.5", "CNF").wires(2, 8, 0).coil(0, "%Q0.2");
        // link(0, 0) joins rows 0 and 1 to the right of column 0, which puts the two contacts in
        // parallel.
        par.contact(0, 0, "%I0.6")
            .contact(0, 1, "%I0.7")
            .link(0, 0)
            .wires(1, 8, 0)
            .coil(0, "%Q0.3");
        // Every LogicBuilder numbers its logic 1, so each copy is renumbered 1 to 4 to match its
        // slot.
        auto& p = project.record.program(1);
        const std::vector<ladder::TLogica> logics{t.logic, c.logic, s.logic, par.logic};
        ladder::setLogicCount(p, static_cast<int>(logics.size()));
        for (std::size_t i = 0; i < logics.size(); ++i) {
            p.logic(static_cast<int>(i) + 1) = logics[i];
            p.logic(static_cast<int>(i) + 1).number = static_cast<int>(i) + 1;
        }
        if (!tables) {
            return;
        }
        // A navigation group is added only when the new panel program has no master group, because
        // the pages below hang off GRUPOMESTRE.
        if (project.hmi.GRUPOMESTRE == nullptr) {
            hmi::appendGroup(project.hmi, hmi::GroupList::Navigation, "G");
        }
        // Page ids 1, 2 and 5 leave gaps. Each page gets one four-character string field at %MW0
        // with two texts, such as "AAA5" and "BBB5" on page 5.
        for (int id : {1, 2, 5}) {
            auto* pg = hmi::appendPage(project.hmi, *project.hmi.GRUPOMESTRE, id,
                                       "P" + std::to_string(id));
            auto* f = hmi::appendField(project.hmi, *pg);
            f->INICIO = 0;
            f->TAMANHO = 4;
            f->TIPO = hmi::kFieldString;
            f->setFormato("SSSS");
            f->setEndereco("%MW0");
            f->S = {"AAA" + std::to_string(id), "BBB" + std::to_string(id)};
        }
        // A single sharing row that uses the first function in sharingFunctions().
        project.sharing.rows = {
            {std::string(comm::sharingFunctions()[0].name), "2", "100", "10F", "200", "20F"}};
        auto& g = project.recipes;
        // The recipe grid has two columns and three rows. Row 0 holds the addresses %MW10 and
        // %MW11, and rows 1 and 2 hold values; 513 (0x0201) and 65535 (0xFFFF) use both bytes of a
        // 16-bit word.
        g.setColumns(2);
        g.rows.assign(3, std::vector<std::string>(2));
        g.cell(0, 0) = "%MW10";
        g.cell(1, 0) = "%MW11";
        g.cell(0, 1) = "1";
        g.cell(1, 1) = "513";
        g.cell(0, 2) = "7";
        g.cell(1, 2) = "65535";
    }
};

struct TransferBench {
    // Each end has its own timer set, so wait() can advance them in a fixed order.
    ManualTimers commTimers, pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    // Members are initialized in declaration order. sim must come after plc, which its constructor
    // takes, and link must come after comm, which it wraps.
    comm::Comunicacao comm;
    plcsim::VirtualController sim;
    comm::ControleLink link{comm};
    // Message numbers that the link control reported through its erro hook.
    std::vector<int> boxes;
    std::vector<std::string> sent; // every frame the environment sent, hex

    // The model defaults to "ZT640". The constructor wires pc to plc, opens both ends, and puts
    // comm on its own timers and on the pc end. Only trace lines that start with "> " are kept,
    // with the prefix removed.
    explicit TransferBench(const std::string& model = "ZT640") : sim(plc, simTimers, model) {
        pc.connectTo(plc);
        EXPECT_TRUE(pc.open());
        EXPECT_TRUE(plc.open());
        comm.setTimers(&commTimers);
        comm.setLink(&pc);
        link.erro = [this](int m) { boxes.push_back(m); };
        comm.hooks.trace = [this](const std::string& l) {
            if (l.rfind("> ", 0) == 0) {
                sent.push_back(l.substr(2));
            }
        };
    }
    // Simulated time passing for every end, 10 ms at a time.
    void wait(int ms) {
        // The bound is inclusive, so wait(50) runs six 10 ms steps, 60 ms in all. In each step,
        // four zero-length advances of the link and controller timers come before every set moves
        // 10 ms; commTimers gets no zero-length advance.
        for (int t = 0; t <= ms; t += 10) {
            for (int i = 0; i < 4; ++i) {
                pcTimers.advance(0);
                plcTimers.advance(0);
                simTimers.advance(0);
            }
            commTimers.advance(10);
            pcTimers.advance(10);
            plcTimers.advance(10);
            simTimers.advance(10);
        }
    }
    // The link must reach Conectado within the wait. sent is then cleared, so tests see only the
    // frames sent after the connection.
    void connect() {
        ASSERT_TRUE(link.conecta());
        wait(50);
        ASSERT_EQ(link.estado(), comm::EstadoLink::Conectado);
        sent.clear();
    }
};

// Keeps the bytes between the first six and the last two, so the frame needs at least eight bytes.
inline Bytes dataOf(const Bytes& frame) {
    return Bytes(frame.begin() + 6, frame.end() - 2);
}

// The controller's state after it took these whole frames, starting from a fresh controller.
inline plcsim::ControllerState stateAfter(const std::vector<Bytes>& frames) {
    // Lines and pages are cleared so that only the replayed frames fill them.
    plcsim::ControllerState s;
    s.lines.clear();
    s.pages.clear();
    for (const Bytes& frame : frames) {
        const Bytes d = dataOf(frame);
        // The code at byte 5 picks the field that the data updates. Codes not listed here are
        // ignored.
        switch (frame[5]) {
        case 39:
            std::copy(d.begin(), d.end(), s.header.begin());
            break;
        case 7:
            s.lines.push_back(d);
            break;
        case 27:
            s.pages.push_back(d);
            break;
        case 23: {
            // The address is little-endian in data bytes 1 and 2. With d = {2, 0x34, 0x12, 7, 9},
            // memory[0x1234] becomes 7 and memory[0x1235] becomes 9. The second address wraps, so
            // 0xFFFF is followed by 0.
            const std::size_t a = d[1] | (d[2] << 8);
            s.memory[a] = d[3];
            if (d[0] == 2) {
                s.memory[(a + 1) & 0xFFFF] = d[4];
            }
            break;
        }
        case 43:
            s.strings.insert(s.strings.end(), d.begin(), d.end());
            break;
        case 49:
            s.sharing.push_back(d);
            break;
        case 55:
            s.recipeColumns = d;
            break;
        case 67:
            s.recipeRows.push_back(d);
            break;
        default:
            break;
        }
    }
    return s;
}

// The controller's state after it took `image`, starting from a fresh controller.
inline plcsim::ControllerState expectedState(const comm::DownloadImage& image, const MemoryMap&) {
    // The image's frames are replayed in the order they appear in the image.
    std::vector<Bytes> frames;
    for (const auto& f : image.frames) {
        frames.push_back(f.frame);
    }
    return stateAfter(frames);
}

} // namespace velmora::test
