/*
 * Reads timer presets and bases back from the controller in batches and stores them in the timer
 * window. trocasTemporizadores splits the numbered rows into exchanges of at most
 * kTemporizadoresPorTroca timers. PedeTemporizadores starts a LeituraTemporizadores procedure with
 * the first exchange's frame, but only on an idle, connected link. For each exchange, the base and
 * preset addresses become the monitor's watched list, the read frame is built from that list, and
 * the answer is decoded against the same addresses.
 */
#include "core/comm/timers_readback.h"

#include "core/comm/monitoring.h"
#include "core/comm/procedimento.h"
#include "core/comm/values_request.h"
#include "core/lang/message_args.h"
#include "core/workspace.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace velmora::comm {

namespace {

std::vector<std::uint16_t> addressesOf(const std::vector<Observado>& list) {
    std::vector<std::uint16_t> a;
    a.reserve(list.size());
    for (const auto& o : list) {
        a.push_back(o.address);
    }
    return a;
}

// The read-back as a procedure of its own: each answer applied, then the next exchange or the
// end (idle and connected). An answer that is not one for the exchange ends it with a box.
class LeituraTemporizadores final : public Procedimento {
public:
    LeituraTemporizadores(Workspace& ws, std::vector<std::vector<TemporizadorPedido>> trocas)
        : ws_(ws), trocas_(std::move(trocas)) {}

    Modo modo() const override { return Modo::UploadTemporizadores; }
    // Every answer is this exchange's: one that cannot be read ends the read-back at once
    // rather than waiting for the time-out.
    bool aceita(const FrameEvent& answer) const override {
        // Accepting every frame sends undecodable answers into avanca, where they end the
        // read-back with an error box.
        return answer.kind == FrameEvent::Kind::Frame;
    }
    void avanca(const FrameEvent& answer, ControleLink& link) override {
        const Bytes data = answer.data();
        const bool ok = DecodificaTemporizadores(answer.code(), data, asked_, trocas_[current_],
                                                 ws_.timerWindow);
        // mudou runs even after an answer that failed to decode, before the procedure may end.
        if (ws_.timerWindow.mudou) {
            ws_.timerWindow.mudou();
        }
        if (!ok) {
            // termina() ends this procedure object: nothing of it is used after.
            Workspace& ws = ws_;
            link.termina();
            if (ws.linkView.prompts != nullptr) {
                ws.linkView.prompts->error(ws.language.text(msg::kTimersAnswerNotUnderstood));
            }
            return;
        }
        ++current_;
        if (current_ >= trocas_.size()) {
            link.termina();
            return;
        }
        // frame() registers the next exchange again, so asked_ always matches the frame just sent.
        link.envia(frame());
    }

    // The frame of the current exchange, its addresses kept to read the answer against.
    Bytes frame() {
        registraTroca(ws_.monitor, trocas_[current_]);
        // The addresses are read back from the monitor's list, so the answer is matched in the
        // same order the frame asked for them.
        asked_ = addressesOf(ws_.monitor.observados());
        return QuadroLeValores(asked_);
    }

private:
    Workspace& ws_;
    std::vector<std::vector<TemporizadorPedido>> trocas_;
    std::size_t current_ = 0;
    std::vector<std::uint16_t> asked_;
};

bool isNumber(const std::string& s) {
    return !s.empty() && s.size() <= 5 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::vector<TemporizadorPedido>> trocasTemporizadores(const TimersTable& table,
                                                                  const MemoryMap& map) {
    std::vector<std::vector<TemporizadorPedido>> trocas;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const std::string& id = table.rows[i].id;
        if (!isNumber(id)) {
            continue;
        }
        const std::int64_t n = std::stol(id);
        // The addresses follow the rule of GravaTabelaDeValores: for timer n, the base is at
        // ADDTIMERBASE + n and the preset at ADDTIMERPRESET + 2n.
        const std::int64_t base = map[MapKey::ADDTIMERBASE] + n;
        const std::int64_t preset = map[MapKey::ADDTIMERPRESET] + 2 * n;
        // Rows whose addresses fall outside 1 ... 65535 are dropped rather than truncated to 16
        // bits.
        if (base <= 0 || base > 0xFFFF || preset <= 0 || preset > 0xFFFF) {
            continue;
        }
        // A new exchange starts when there is none yet or the last one is full, so rows fill the
        // exchanges in table order.
        if (trocas.empty() || trocas.back().size() >= kTemporizadoresPorTroca) {
            trocas.emplace_back();
        }
        // The table index is stored with each request, so the answer reaches the right row even
        // when earlier rows were skipped.
        trocas.back().push_back({static_cast<int>(i), static_cast<std::uint16_t>(base),
                                 static_cast<std::uint16_t>(preset)});
    }
    return trocas;
}

void registraTroca(Monitoring& watch, const std::vector<TemporizadorPedido>& troca) {
    watch.LimpaObservados();
    for (const auto& t : troca) {
        // No display place: the logic number 0 names none.
        watch.RegistraObservado(t.base, 0, 0, 0);
        watch.RegistraObservado(t.preset, 0, 0, 0);
    }
}

bool DecodificaTemporizadores(std::uint8_t code, std::span<const std::uint8_t> data,
                              const std::vector<std::uint16_t>& asked,
                              const std::vector<TemporizadorPedido>& troca, TimerWindow& window) {
    std::vector<std::uint16_t> values;
    // An empty address list, or an answer that RespostaLeValores rejects, counts as not
    // understood.
    if (asked.empty() || !RespostaLeValores(code, data, asked.size(), values)) {
        return false;
    }
    // Values are looked up by address, and a row is updated only when both its base and its preset
    // were asked.
    auto valueOf = [&](std::uint16_t address) -> std::optional<std::uint16_t> {
        const auto it = std::find(asked.begin(), asked.end(), address);
        if (it == asked.end()) {
            return std::nullopt;
        }
        return values[static_cast<std::size_t>(it - asked.begin())];
    };
    for (const auto& t : troca) {
        const auto base = valueOf(t.base);
        const auto preset = valueOf(t.preset);
        if (base && preset) {
            window.gravaLeitura(t.row, *base, *preset);
        }
    }
    return true;
}

bool podePedirTemporizadores(const Workspace& ws) {
    return ws.link.modo() == Modo::Ocioso && ws.link.estado() == EstadoLink::Conectado;
}

bool PedeTemporizadores(Workspace& ws) {
    if (!podePedirTemporizadores(ws)) {
        return false;
    }
    auto trocas = trocasTemporizadores(ws.timerWindow.timers(), ws.operands.map);
    if (trocas.empty()) {
        return false;
    }
    auto procedure = std::make_unique<LeituraTemporizadores>(ws, std::move(trocas));
    // The first frame is built before the call, because once procedure is moved into inicia it can
    // no longer be used here; inicia's result is returned as it is.
    const Bytes first = procedure->frame();
    return ws.link.inicia(std::move(procedure), first);
}

} // namespace velmora::comm
