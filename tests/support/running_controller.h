#pragma once

// A session joined in process to a virtual controller that runs what it is sent: the
// workspace's own link, procedures, monitoring and forcing on hand-driven timers, a shipped
// example project opened, downloaded with the real download command and put in Run with the
// tool button's command. The example's first logic is a seal-in: %I0.0 starts, %I0.1 stops,
// %Q0.0 holds itself. The machine's scans are the caller's (step, advance). Used by the tests
// that need the program to execute; they link velmora_plcsim.

#include "plcsim/scan_machine.h"
#include "plcsim/virtual_controller.h"

#include "core/comm/forcing.h"
#include "core/comm/in_process_link.h"
#include "core/comm/monitoring_session.h"
#include "core/comm/procedures.h"
#include "core/comm/transfer.h"
#include "core/lang/language_file.h"
#include "core/project/project_file.h"
#include "core/workspace.h"

#include "support/manual_timers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <string>

namespace velmora::test {

struct RunningController {
    ManualTimers commTimers, pcTimers, plcTimers, simTimers, monTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    Workspace ws;
    plcsim::VirtualController sim{plc, simTimers};
    ScriptedPrompts prompts;
    FixedClock clock;
    TempFolder folder{"velmora-running"};
    std::filesystem::path mapFile;
    std::string problem; // the first step that did not end as it should (empty: none)

    RunningController(const std::filesystem::path& data, const std::string& example) {
        mapFile = data / "Enderecos.txt";
        pc.connectTo(plc);
        plc.open();
        if (!CarregaIdiomas(data / "ConfigIdiomas.txt", ws.language.table)) {
            fail("no language table");
        }
        if (!LeMapaMemoria(ws.operands.map, mapFile).ok) {
            fail("no memory map");
        }
        sim.values.setMap(ws.operands.map);
        ws.comm.setTimers(&commTimers);
        ws.comm.setLink(&pc);
        ws.settings.porta = "SIMULADOR";
        pc.open();
        comm::ligaProcedimentos(ws, prompts);
        comm::ligaMonitoramento(ws, monTimers);
        comm::ligaForce(ws);
        clock.time = {2026, 12, 13, 2, 0, 0, 0};
        std::filesystem::copy_file(data / "examples" / example, folder.path() / example);
        if (!project::CarregaProjeto(folder.path() / example, ws.project, ws.ladder.program)) {
            fail("the example does not open");
        }
        ws.session.projectOpen = true;
        comm::TbConectarClick(ws, prompts);
        wait(50);
        if (ws.link.estado() != comm::EstadoLink::Conectado) {
            fail("not connected");
        }
    }

    void fail(const std::string& what) {
        if (problem.empty()) {
            problem = what;
        }
    }

    // Simulated time passing for every end of the link (not for the machine).
    void wait(int ms) {
        for (int t = 0; t <= ms; t += 10) {
            for (int i = 0; i < 4; ++i) {
                pcTimers.advance(0);
                plcTimers.advance(0);
                simTimers.advance(0);
            }
            commTimers.advance(10);
            monTimers.advance(10);
            pcTimers.advance(10);
            plcTimers.advance(10);
            simTimers.advance(10);
        }
    }

    // The download (261 answered Yes), then Run (234 answered Yes); the boxes shown are then
    // forgotten. False, with `problem` set, when a step did not end as it should.
    bool downloadAndRun() {
        if (!problem.empty()) {
            return false;
        }
        prompts.queueAnswer(Prompts::Answer::Yes);
        if (comm::TbDownLoadClick(ws, prompts, clock, mapFile) != comm::Comando::Iniciado) {
            fail("the download did not start");
            return false;
        }
        wait(3000);
        if (ws.linkView.completed != comm::Modo::Download) {
            fail("the download did not complete");
            return false;
        }
        prompts.queueAnswer(Prompts::Answer::Yes);
        if (comm::TbRunClick(ws, prompts) != comm::Comando::Iniciado) {
            fail("Run was not sent");
            return false;
        }
        wait(300);
        if (!sim.machine.running()) {
            fail("the controller is not in Run");
            return false;
        }
        prompts.shown.clear(); // the two confirmations
        return true;
    }
};

} // namespace velmora::test
