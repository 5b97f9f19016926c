/*
 * Keeps the session's list of forced operands and hands it to the controller. Each change goes
 * through muda: linkRecusa checks the link, verificaLista checks sizes, addresses and values,
 * compiles through hooks.compile and finds the code places with PontosForce. Only then are list_
 * and places_ replaced and pending_ set. envia starts an Exchange at once when the link is idle;
 * otherwise intercala starts it in a pause between monitoring cycles, or terminou starts it after
 * the exchange in progress. The Exchange sends the forces frame, sends the places frame on answer
 * 94 and reports to terminou on 96 or when abandoned.
 */
#include "core/comm/forcing.h"

#include "core/comm/frame.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/code_table.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/expression_text.h"
#include "core/ladder/model/cell.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"
#include "core/workspace.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace velmora::comm {

namespace {

// Writes the high byte first, so 0x1234 becomes 0x12, 0x34.
void putBig(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

bool oneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A refusal by message number; `text` stays empty, because a message of 0 is what marks a
// text-only refusal in textoRecusa and show.
RecusaForce recusa(int message, std::string arguments = {}) {
    return {message, std::move(arguments), {}};
}

} // namespace

// Maps the operand's size to its largest value: size 0 gives 1, size 1 gives 255. Sizes 2 and 4
// both give 65535, since each frame entry carries 16 bits. Any other size gives nullopt, and
// enderecoForce then refuses the operand.
std::optional<std::uint32_t> maiorValorForce(std::string_view operand) {
    switch (TamanhoOperando(operand)) {
    case 0:
        return 1;
    case 1:
        return 255;
    case 2:
    case 4:
        return 65535;
    default:
        return std::nullopt;
    }
}

std::optional<std::uint16_t> LeValorForce(std::string_view operand, std::string_view answer,
                                          RecusaForce& why) {
    // A non-digit answer is refused with message 0, so the refusal is only the answer followed by
    // kNaoEhNumero.
    if (!SoDigitos(answer)) {
        why = {0, {}, std::string(answer) + std::string(kNaoEhNumero)};
        return std::nullopt;
    }
    // For an operand without a size, largest is 0, so any value above 0 is refused.
    const auto largest = maiorValorForce(operand).value_or(0);
    // Leading zeros are digits like any other; the value is what counts.
    std::uint64_t v = 0;
    // The check after each digit stops before v can overflow, however long the answer is. For a
    // byte operand, "0300" goes 0, 0, 3, 30, 300 and is refused at 300 > 255, while "0001" gives
    // 1.
    for (const char c : answer) {
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > largest) {
            why = recusa(kMsgForceRange, joinArguments({std::string(answer), std::string(operand),
                                                        std::to_string(largest)}));
            return std::nullopt;
        }
    }
    // The cast keeps the value, since v never exceeds 65535 here.
    return static_cast<std::uint16_t>(v);
}

std::optional<std::uint16_t> enderecoForce(const MemoryMap& map, std::string_view operand,
                                           RecusaForce* why) {
    // Accepts only an address that resolved Ok for an operand whose class has a size. Otherwise it
    // writes message 811 naming the operand, and only when `why` is given.
    const AddressResult r = resolveAddress(map, operand);
    if (r.status == AddressResult::Status::Ok && maiorValorForce(operand)) {
        return r.address;
    }
    if (why != nullptr) {
        *why = recusa(kMsgForceNoAddress, joinArguments({std::string(operand)}));
    }
    return std::nullopt;
}

Bytes QuadroForces(const std::vector<TForce>& list, const MemoryMap& map) {
    Bytes data;
    for (const auto& f : list) {
        // An entry without an address would go out as address 0; muda and reenvia store only lists
        // that verificaLista has passed.
        putBig(data, enderecoForce(map, f.operand).value_or(0));
        putBig(data, f.value);
    }
    // An empty list still sends one data byte, 0, as the bare command form requires.
    if (data.empty()) {
        data.push_back(0);
    }
    // A list that passed verificaLista has at most 61 entries, which is 244 data bytes, so
    // MontaQuadro builds the frame; data too long for a frame would give empty Bytes.
    return MontaQuadro(kCmdForces, data).value_or(Bytes{});
}

Bytes QuadroPontosForce(const std::vector<PontoForce>& places) {
    Bytes data;
    for (const auto& p : places) {
        putBig(data, p.address);
        putBig(data, p.position);
    }
    if (data.empty()) {
        data.push_back(0);
    }
    return MontaQuadro(kCmdPontosForce, data).value_or(Bytes{});
}

// Each line starts where the previous one's counted bytes end: lines counting 3 and 5 bytes from
// start 100 give positions 100 and 103.
std::vector<std::int64_t> posicoesDasLinhas(const std::vector<std::string>& lines,
                                            std::int64_t start) {
    std::vector<std::int64_t> out;
    out.reserve(lines.size());
    for (const auto& line : lines) {
        out.push_back(start);
        start += compiler::countedBytes(line);
    }
    return out;
}

std::vector<PontoForce> PontosForce(const std::vector<std::string>& lines,
                                    const std::vector<TForce>& list, std::int64_t start,
                                    const MemoryMap& map) {
    std::vector<PontoForce> out;
    const auto positions = posicoesDasLinhas(lines, start);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::int64_t position = positions[i];
        // The line's instruction is looked up in the code table. A patchedArgument of 0 means the
        // instruction writes no operand to patch, so the line gives no place.
        const auto* entry = compiler::findCode(compiler::NomeFuncao(line));
        if (entry != nullptr && entry->patchedArgument > 0) {
            const std::string operand = compiler::ArgumentoExpressao(line, entry->patchedArgument);
            const bool forced = std::any_of(list.begin(), list.end(),
                                            [&](const TForce& f) { return f.operand == operand; });
            if (forced) {
                // The place is the line's start plus the entry's patchOffset, truncated to 16
                // bits. An operand written on several lines gets a place for each, and all of them
                // count against kMaxPontosForce.
                out.push_back({operand, enderecoForce(map, operand).value_or(0),
                               static_cast<std::uint16_t>(position + entry->patchOffset)});
            }
        }
    }
    return out;
}

// The code is the first three characters, fewer for shorter text. Any code starting with "CM"
// offers two operands. An unknown code offers none, and the pop-up then does not open. A missing
// field gives an empty operand.
std::vector<std::string> OperandosDoForce(std::string_view cellText) {
    const std::string_view code = cellText.substr(0, std::min<std::size_t>(3, cellText.size()));
    int count = 0;
    if (oneOf(code, {"CNA", "CNF", "CBP", "CBN", "BOB", "BON", "BOS", "BOR"})) {
        count = 1;
    } else if (code.substr(0, std::min<std::size_t>(2, code.size())) == "CM" ||
               oneOf(code, {"MWB", "MBW", "MBB", "MWW", "MP1", "MP2", "MP3", "MP4"})) {
        count = 2;
    } else if (oneOf(code, {"SMB", "SBB", "MLB", "DVB", "SMW", "SBW", "MLW", "DVW"})) {
        count = 3;
    }
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) {
        out.push_back(ladder::cellField(cellText, k).value_or(std::string()));
    }
    return out;
}

ItensForce EstadoPopupForce(std::string_view cellText, const MemoryMap& map,
                            const std::function<bool(std::string_view)>& estaForcado) {
    ItensForce out;
    const auto operands = OperandosDoForce(cellText);
    // The menu opens whenever an operand is offered, even if none of them can be forced.
    out.abre = !operands.empty();
    for (std::size_t k = 0; k < operands.size(); ++k) {
        const auto& op = operands[k];
        // A number, and anything without a controller address, cannot be forced.
        if (ClasseOperando(op) == "N" || !enderecoForce(map, op)) {
            continue;
        }
        // A null callback counts every operand as not forced. Forcing stays enabled on a forced
        // operand, because comForce then replaces its value.
        const bool forced = estaForcado && estaForcado(op);
        out.forcar[k] = true;
        out.excluir[k] = forced;
    }
    return out;
}

// Replaces the value of the first matching entry, which keeps its place in the list; otherwise the
// new entry goes at the end. Because of this, operands in a list built this way stay unique.
std::vector<TForce> comForce(std::vector<TForce> list, std::string_view operand,
                             std::uint16_t value) {
    for (auto& f : list) {
        if (f.operand == operand) {
            f.value = value;
            return list;
        }
    }
    list.push_back({std::string(operand), value});
    return list;
}

// Drops every entry with that operand and keeps the order of the rest.
std::vector<TForce> semForce(std::vector<TForce> list, std::string_view operand) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const TForce& f) { return f.operand == operand; }),
               list.end());
    return list;
}

// The exchange: 93 awaits 94, then 95 awaits 96. Both frames replace what the controller
// holds, so a first time-out sends the unanswered one again.
class Forcing::Exchange final : public Procedimento {
public:
    // `inserted` records whether the exchange runs in a monitoring pause. `places` is the frame of
    // command 95, built when the exchange starts.
    Exchange(Forcing& f, bool inserted, Bytes places)
        : f_(f), inserted_(inserted), places_(std::move(places)) {}
    Modo modo() const override { return Modo::Forca; }
    // Only the answer awaited at the current step moves the exchange on: 94 at step 1, 96 at step
    // 2.
    bool aceita(const FrameEvent& e) const override {
        return e.kind == FrameEvent::Kind::Frame &&
               e.code() == (step_ == 1 ? kRespForces : kRespPontosForce);
    }
    void avanca(const FrameEvent&, ControleLink& link) override {
        if (step_ == 1) {
            step_ = 2;
            link.envia(places_); // a failure ends the procedure (and this object)
            return;
        }
        // over_ is set before termina, so a call to abandona made while the procedure ends does
        // not report a failure as well.
        over_ = true;
        // The reference and the flag are copied to locals because termina destroys this object,
        // and its members cannot be read after that.
        Forcing& f = f_;
        const bool inserted = inserted_;
        link.termina(); // destroys this procedure
        f.terminou(true, inserted);
    }
    bool reenvia() const override { return true; }
    // Reports a failure at most once, and never after the exchange has completed.
    void abandona() override {
        if (!over_) {
            over_ = true;
            f_.terminou(false, inserted_);
        }
    }

private:
    Forcing& f_;
    bool inserted_;
    Bytes places_;
    // 1 while awaiting answer 94, 2 while awaiting answer 96.
    int step_ = 1;
    bool over_ = false;
};

// The map is held by reference and must outlive the Forcing.
Forcing::Forcing(const MemoryMap& map) : map_(map) {}

// Until a link is given, or when it is null, every change is refused as not connected.
void Forcing::liga(ControleLink* link) {
    link_ = link;
}

bool Forcing::EstaForcado(std::string_view operand) const {
    return valorForcado(operand).has_value();
}

std::optional<std::uint16_t> Forcing::valorForcado(std::string_view operand) const {
    for (const auto& f : list_) {
        if (f.operand == operand) {
            return f.value;
        }
    }
    return std::nullopt;
}

std::optional<RecusaForce> Forcing::linkRecusa() const {
    // Monitoring and forcing modes are accepted because the exchange can then wait for a pause or
    // for the exchange in progress.
    if (link_ == nullptr || link_->estado() != EstadoLink::Conectado) {
        return recusa(kMsgForceNotConnected);
    }
    const Modo m = link_->modo();
    if (m != Modo::Ocioso && m != Modo::Monitoracao && m != Modo::Forca) {
        return recusa(kMsgForceBusy);
    }
    return std::nullopt;
}

std::optional<RecusaForce> Forcing::verificaLista(const std::vector<TForce>& list,
                                                  std::vector<PontoForce>& places) const {
    places.clear();
    // The size is checked first, so an oversized list is refused without compiling.
    if (list.size() > kMaxForces) {
        return recusa(kMsgForceListFull, joinArguments({std::to_string(kMaxForces)}));
    }
    for (const auto& f : list) {
        RecusaForce why;
        if (!enderecoForce(map_, f.operand, &why)) {
            return why;
        }
        // enderecoForce has already refused any operand without a size, so dereferencing
        // maiorValorForce is valid here.
        if (f.value > maiorValorForce(f.operand).value_or(0)) {
            return recusa(kMsgForceRange,
                          joinArguments({std::to_string(f.value), f.operand,
                                         std::to_string(*maiorValorForce(f.operand))}));
        }
    }
    if (list.empty()) {
        return std::nullopt; // no place to find: no compile needed
    }
    // Without a compile hook, the refusal carries an empty compile message.
    if (!hooks.compile) {
        return recusa(kMsgForceNoCompile, joinArguments({std::string()}));
    }
    const Compilado c = hooks.compile();
    if (!c.failure.empty()) {
        return recusa(kMsgForceNoCompile, joinArguments({c.failure}));
    }
    places = PontosForce(c.lines, list, c.start, map_);
    // With 62 places, places[61] is the first one past the limit, and its operand is the one
    // named.
    if (places.size() > kMaxPontosForce) {
        // Name the operand whose places pass the limit.
        const std::string& op = places[kMaxPontosForce].operand;
        places.clear();
        return recusa(kMsgForcePlacesFull, joinArguments({std::to_string(kMaxPontosForce), op}));
    }
    return std::nullopt;
}

// A refusal leaves the list, the places and the flags untouched. pending_ is set before envia, so
// a change that cannot go out now is picked up by intercala or terminou.
std::optional<RecusaForce> Forcing::muda(std::vector<TForce> next) {
    if (auto why = linkRecusa()) {
        return why;
    }
    std::vector<PontoForce> places;
    if (auto why = verificaLista(next, places)) {
        return why;
    }
    list_ = std::move(next);
    places_ = std::move(places);
    pending_ = true;
    envia();
    avisa();
    return std::nullopt;
}

// The link is checked first, so "not connected" takes priority over a bad operand.
std::optional<RecusaForce> Forcing::ForcaOperando(std::string_view operand, std::uint16_t value) {
    if (auto why = linkRecusa()) {
        return why;
    }
    RecusaForce why;
    if (!enderecoForce(map_, operand, &why)) {
        return why;
    }
    return muda(comForce(list_, operand, value));
}

std::optional<RecusaForce> Forcing::RetiraForce(std::string_view operand) {
    if (auto why = linkRecusa()) {
        return why;
    }
    // Removing an operand that is not forced is accepted without any exchange.
    if (!EstaForcado(operand)) {
        return std::nullopt;
    }
    return muda(semForce(list_, operand));
}

// The empty list needs no compile and still goes out as the one-byte frame.
std::optional<RecusaForce> Forcing::RetiraTodos() {
    return muda({});
}

std::optional<RecusaForce> Forcing::defineLista(std::vector<TForce> next) {
    return muda(std::move(next));
}

// Returns false, sending nothing, for an empty list, a null link or a refused list; a refusal
// keeps the old places. Only envia looks at the link's state.
bool Forcing::reenvia() {
    if (list_.empty() || link_ == nullptr) {
        return false;
    }
    std::vector<PontoForce> places;
    if (verificaLista(list_, places)) {
        return false;
    }
    places_ = std::move(places);
    pending_ = true;
    envia();
    avisa();
    return true;
}

// A skipped send keeps pending_ true. In monitoring mode intercala sends it later; while an
// exchange is running, terminou does.
void Forcing::envia() {
    if (sending_ || link_ == nullptr || link_->estado() != EstadoLink::Conectado ||
        link_->modo() != Modo::Ocioso) {
        return; // after the exchange in progress, or between two monitoring cycles
    }
    pending_ = false;
    sending_ = true;
    // The forces frame goes out now, and the places frame waits in the Exchange for answer 94.
    if (!link_->inicia(std::make_unique<Exchange>(*this, false, quadroPontos()), quadroForces())) {
        // A failed send has ended the procedure (259); the list waits to be sent.
        sending_ = false;
        pending_ = true;
    }
}

// Wired as the monitor's betweenCycles. True only when the exchange went out; monitoring then
// waits for hooks.resume.
bool Forcing::intercala() {
    if (!pending_ || sending_ || link_ == nullptr) {
        return false;
    }
    pending_ = false;
    sending_ = true;
    if (!link_->intercala(std::make_unique<Exchange>(*this, true, quadroPontos()),
                          quadroForces())) {
        sending_ = false;
        pending_ = true;
        return false;
    }
    return true;
}

// A failure only marks the list pending and notifies; nothing is resent until the next change,
// reenvia or pause.
void Forcing::terminou(bool complete, bool inserted) {
    sending_ = false;
    if (complete) {
        ++exchanges_;
    } else {
        pending_ = true; // the controller may not hold the list: the next change sends it all
    }
    avisa();
    if (!complete) {
        return;
    }
    // A completed inserted exchange hands control back to monitoring, and any change made
    // meanwhile waits for the next pause. An exchange started from idle instead sends that change
    // at once.
    if (inserted) {
        if (hooks.resume) {
            hooks.resume();
        }
        return;
    }
    if (pending_) {
        envia();
    }
}

void Forcing::avisa() const {
    if (hooks.changed) {
        hooks.changed();
    }
}

// --- the workspace's side

void ligaForce(Workspace& ws) {
    ws.forcing.liga(&ws.link);
    // Compiles the edited main program with the project's operand map. The first blocking
    // diagnostic becomes the failure text; otherwise the expression lines and the program start
    // are kept.
    ws.forcing.hooks.compile = [&ws] {
        Forcing::Compilado out;
        compiler::CompileInput input;
        input.editedMain = &ws.ladder.program;
        const auto c = compiler::CompilaPrograma(ws.project.record, ws.operands.map, input);
        for (const auto& d : c.diagnostics) {
            if (d.blocking) {
                out.failure = compiler::diagnosticText(d, ws.language);
                return out;
            }
        }
        out.lines = c.lines;
        out.start = c.programStart;
        return out;
    };
    // Every lambda captures the workspace by reference, so the workspace must outlive these hooks.
    ws.forcing.hooks.resume = [&ws] { ws.monitor.retoma(); };
    ws.monitor.view.forced = [&ws](std::string_view op) { return ws.forcing.EstaForcado(op); };
    ws.monitor.view.betweenCycles = [&ws] { return ws.forcing.intercala(); };
}

std::string textoRecusa(const Workspace& ws, const RecusaForce& why) {
    // A text-only refusal is shown exactly as written, without translation.
    if (why.message == 0) {
        return why.text;
    }
    return ws.language.text(why.message, why.arguments);
}

namespace {

// True when nothing was refused. A text-only refusal is shown as a message, and a numbered one as
// an error.
bool show(Workspace& ws, Prompts& prompts, const std::optional<RecusaForce>& why) {
    if (!why) {
        return true;
    }
    if (why->message == 0) {
        prompts.message(why->text);
    } else {
        prompts.error(textoRecusa(ws, *why));
    }
    return false;
}

} // namespace

bool ForcaOperandoClick(Workspace& ws, Prompts& prompts, std::string_view operand) {
    const auto answer =
        prompts.input(std::string(kCaptionForce), std::string(kPromptForce), std::string());
    // Cancel returns false and shows no box.
    if (!answer) {
        return false;
    }
    RecusaForce why;
    const auto value = LeValorForce(operand, *answer, why);
    if (!value) {
        return show(ws, prompts, why);
    }
    return show(ws, prompts, ws.forcing.ForcaOperando(operand, *value));
}

bool RetiraForceClick(Workspace& ws, Prompts& prompts, std::string_view operand) {
    return show(ws, prompts, ws.forcing.RetiraForce(operand));
}

bool RetiraTodosClick(Workspace& ws, Prompts& prompts) {
    return show(ws, prompts, ws.forcing.RetiraTodos());
}

void resendForcesAfterDownload(Workspace& ws) {
    // The result is ignored: an empty list or a refusal simply sends nothing.
    ws.forcing.reenvia();
}

} // namespace velmora::comm
