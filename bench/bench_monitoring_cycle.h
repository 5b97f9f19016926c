#pragma once

// One monitoring cycle's PC work, with everything but the core stubbed out: a 999-logic
// program scrolled to logic 500 on a 1005 x 900 page, drawn on a counting canvas; a link that
// answers each command 33 at once with new values for every address (so every place is
// repainted); the pause fired by hand. A cycle is: the layout pass with registration, the
// frames of the watch list, the answers decoded, every place repainted.
#include "core/comm/comunicacao.h"
#include "core/comm/frame.h"
#include "core/comm/monitoring.h"
#include "core/comm/procedimento.h"
#include "core/comm/values_request.h"
#include "core/ladder/drawing/ladder_layout.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/operands/memory_map.h"
#include "core/seams/link.h"
#include "core/seams/prompts.h"
#include "core/seams/timers.h"

#include "counting_canvas.h"

#include <deque>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace velmora::bench {

// Timers that fire only when told.
class HandTimers final : public Timers {
public:
    void start(int id, int, bool) override { active_[id] = true; }
    void stop(int id) override { active_[id] = false; }
    bool isActive(int id) const override {
        const auto it = active_.find(id);
        return it != active_.end() && it->second;
    }
    void fireAll() {
        for (auto& [id, on] : active_) {
            if (on) {
                on = false;
                fire(id);
            }
        }
    }

private:
    std::map<int, bool> active_;
};

// The controller: every frame written is answered, when pumped, by code + 1 with a 16-bit
// value per address asked (command 33) or nothing (any other command).
class AnsweringLink final : public Link {
public:
    std::uint16_t seed = 0;
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool write(const Bytes& bytes) override {
        pending_.push_back(bytes);
        return true;
    }
    std::string lastError() const override { return {}; }
    // Reports and answers every write, including those the answers lead to.
    void pump() {
        while (!pending_.empty()) {
            const Bytes frame = pending_.front();
            pending_.pop_front();
            sent();
            const std::uint8_t code = frame[5];
            Bytes data;
            if (code == comm::kCmdLeValores) {
                const std::size_t n = ((frame[3] << 8 | frame[4]) - 1) / 2;
                for (std::size_t i = 0; i < n; ++i) {
                    const auto v = static_cast<std::uint16_t>(seed + i);
                    data.push_back(static_cast<std::uint8_t>(v & 0xFF));
                    data.push_back(static_cast<std::uint8_t>(v >> 8));
                }
            }
            deliver(*comm::MontaQuadro(static_cast<std::uint8_t>(code + 1), data));
        }
    }

private:
    bool open_ = false;
    std::deque<Bytes> pending_;
};

class NoPrompts final : public Prompts {
public:
    Answer ask(Kind, const std::string&, Buttons) override { return Answer::Ok; }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
};

inline void placeElement(ladder::TLogica& logic, const char* code, int c, int r, const char* f1,
                         const char* f2 = "") {
    const ladder::ElementKind* kind = ladder::findElement(code);
    ladder::writeElement(logic, *kind, c, r);
    auto& cell = logic.element(kind->coilColumn ? ladder::kLastElementColumn : c, r);
    cell.set(ladder::TrocaCampo(cell.text, 1, f1));
    if (*f2 != '\0') {
        cell.set(ladder::TrocaCampo(cell.text, 2, f2));
    }
}

// 999 logics of two or three rows, each with its own operands: contacts, a timer or a word
// comparison, a link, coils.
inline ladder::TPrograma monitoredProgram() {
    using namespace ladder;
    TPrograma p;
    setLogicCount(p, kMaxLogics);
    for (int i = 1; i <= p.count(); ++i) {
        TLogica& l = p.logic(i);
        l.setTitle("Logica de teste");
        const std::string in = "%I" + std::to_string(i % 8) + "." + std::to_string(i % 8);
        const std::string out = "%Q" + std::to_string(i % 4) + "." + std::to_string(i % 8);
        const std::string word = "%MW" + std::to_string(i % 200);
        const std::string timer = "%T" + std::to_string(i % 60);
        placeElement(l, "CNA", 0, 0, in.c_str());
        if (i % 2 == 0) {
            placeElement(l, "TON", 1, 0, timer.c_str(), "50");
        } else {
            placeElement(l, "CM7", 1, 0, word.c_str(), "100");
        }
        for (int c = 2; c <= 8; ++c) {
            placeElement(l, "CRT", c, 0, "");
        }
        placeElement(l, "BOB", 9, 0, out.c_str());
        placeElement(l, "CNA", 0, 1, out.c_str());
        l.cell(2, 0).set(kLinkDown);
        if (i % 3 == 0) {
            const std::string m = "%M" + std::to_string(i % 100);
            placeElement(l, "CNF", 0, 2, m.c_str());
            placeElement(l, "BOS", 9, 2, "%Q0.1");
        }
    }
    return p;
}

struct MonitoringBench {
    MemoryMap map;
    ladder::TPrograma program = monitoredProgram();
    ladder::TLogica workingCopy = [] {
        ladder::TLogica l = ladder::NovaLogica();
        l.number = -1;
        return l;
    }();
    tables::SymbolTable symbols;
    Language language;
    ladder::LadderPageState state;
    CountingCanvas canvas;
    Canvas* target = &canvas; // where the page and the repaints are drawn
    HandTimers commTimers, monTimers;
    AnsweringLink wire;
    comm::Comunicacao comm;
    comm::ControleLink link{comm};
    comm::Monitoring monitor{map};
    NoPrompts prompts;
    int position = 0;
    long repaints = 0;

    explicit MonitoringBench(const std::filesystem::path& mapFile) {
        if (!LeMapaMemoria(map, mapFile).ok) {
            throw std::runtime_error("memory map not read: " + mapFile.string());
        }
        position = ladder::RolaParaLogica(state, program, -1, false, 500);
        comm.setTimers(&commTimers);
        comm.setLink(&wire);
        wire.open();
        monitor.liga(&monTimers, &link);
        monitor.view.redraw = [this] {
            ladder::LadderPageSources src{program, workingCopy, symbols, language, monitor};
            state.scrollPosition = position;
            ladder::Desenha(state, src, *target, {1005, 900}, 1020);
        };
        monitor.view.repaint = [this](const comm::LugarObservado& p) {
            ladder::LadderDrawContext ctx{*target,  state.geometry, state.display, symbols,
                                          language, monitor,        false};
            const ladder::TLogica& logic = program.logic(p.logic);
            ladder::DesenhaCelula(ctx, logic, p.column, p.row, ladder::CellMode::Normal,
                                  logic.cell(p.column, p.row).text);
            ++repaints;
        };
        link.conecta();
        wire.pump();
        if (link.estado() != comm::EstadoLink::Conectado ||
            !monitor.TbMonitorarClick(false, prompts)) {
            throw std::runtime_error("monitoring did not start");
        }
        wire.pump(); // the first cycle's answers
    }

    // One cycle: the pause ends, the page is laid out and registered, the frames go out and
    // their answers (new values for every address) are decoded and repainted.
    void cycle() {
        ++wire.seed;
        monTimers.fireAll();
        wire.pump();
    }
};

} // namespace velmora::bench
