/*
 * Builds the watch list of controller addresses from ladder cells as they are drawn, and keeps a
 * 65536-entry value table that the drawing reads. step1() opens a cycle: it redraws with
 * registration on, then splits the list into chunks. Each answer the link control routes through
 * Procedure is stored against its chunk before the next chunk goes out. After the last chunk the
 * cycle arms the pause timer, whose expiry starts the next cycle. Stop, immediate-stop (draining_)
 * and close requests are flags checked at cycle ends, pause ends and abandoned(). finishClose()
 * carries out a refused close once monitoring is over.
 */
#include "core/comm/monitoring.h"

#include "core/comm/procedures.h"
#include "core/comm/values_request.h"
#include "core/ladder/model/cell.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"

#include <algorithm>
#include <array>
#include <string>

namespace velmora::comm {

namespace {

// One slot per 16-bit address, so any uint16_t indexes values_ and received_ directly.
constexpr std::size_t kAddressSpace = 65536;

bool oneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The number rule: NumeroOperando must give a non-empty text other than kErro.
bool hasNumber(const std::string& operand) {
    const std::string n = NumeroOperando(operand);
    return !n.empty() && n != kErro;
}

bool isNumberClass(const std::string& operand) {
    return ClasseOperando(operand) == "N";
}

// The operand texts the registration table names for the element.
std::vector<std::string> registeredOperands(std::string_view cellText) {
    // The first three characters select the registration rule. Codes matching no list register
    // nothing.
    const std::string_view code = cellText.substr(0, 3);
    // A missing field becomes an empty operand text.
    auto field = [&](int k) { return ladder::cellField(cellText, k).value_or(std::string()); };
    std::vector<std::string> out;
    // These codes register their first field as written.
    if (oneOf(code, {"CNA", "CNF", "CBP", "CBN", "BOB", "BON", "BOS", "BOR"})) {
        out.push_back(field(1));
    } else if (oneOf(code, {"CUD", "CDO", "CUP", "TON", "TOF", "TPP"})) {
        // Timers and counters register field 1's ".V" only when field 1 has a number. CRP below
        // registers it unconditionally.
        if (hasNumber(field(1))) {
            out.push_back(field(1) + ".V");
        }
    } else if (code == "CRP") {
        out.push_back(field(1) + ".V");
    } else if ((code.size() == 3 && code.substr(0, 2) == "CM" &&
                ((code[2] >= '1' && code[2] <= '9') || (code[2] >= 'A' && code[2] <= 'I'))) ||
               oneOf(code, {"MBB", "MWW", "MBW", "MWB", "MP1", "MP2", "MP3", "MP4"})) {
        // CM1 to CM9, CMA to CMI and the listed moves are gated by field 1 having a number, then
        // keep fields 1 and 2 unless they are of class "N".
        if (hasNumber(field(1))) {
            for (int k = 1; k <= 2; ++k) {
                if (!isNumberClass(field(k))) {
                    out.push_back(field(k));
                }
            }
        }
    } else if (oneOf(code, {"SMB", "SBB", "DVB", "MLB", "SMW", "SBW", "DVW", "MLW", "SML", "SBL",
                            "DVL", "MLL"})) {
        // The arithmetic codes check each of fields 1 to 3 on its own, with no shared gate.
        for (int k = 1; k <= 3; ++k) {
            const std::string op = field(k);
            if (hasNumber(op) && !isNumberClass(op)) {
                out.push_back(op);
            }
        }
    }
    return out;
}

// Keeps list order, so the i-th value of an answer belongs to list[i].
std::vector<std::uint16_t> addressesOf(const std::vector<Observado>& list) {
    std::vector<std::uint16_t> out;
    out.reserve(list.size());
    for (const auto& o : list) {
        out.push_back(o.address);
    }
    return out;
}

} // namespace

std::vector<std::string> OperandosDoElemento(std::string_view cellText) {
    return registeredOperands(cellText);
}

// Operands that fail to resolve or resolve to address 0 are left out.
std::vector<std::uint16_t> EnderecosDoElemento(const MemoryMap& map, std::string_view cellText) {
    std::vector<std::uint16_t> out;
    for (const auto& operand : registeredOperands(cellText)) {
        const AddressResult r = resolveAddress(map, operand);
        if (r.status == AddressResult::Status::Ok && r.address != 0) {
            out.push_back(r.address);
        }
    }
    return out;
}

// The monitoring procedure as the link control runs it: every step hands over to Monitoring.
class Monitoring::Procedure final : public Procedimento {
public:
    explicit Procedure(Monitoring& m) : m_(m) {}
    Modo modo() const override { return Modo::Monitoracao; }
    bool aceita(const FrameEvent& answer) const override { return m_.accepts(answer); }
    void avanca(const FrameEvent& answer, ControleLink&) override { m_.answer(answer); }
    void abandona() override { m_.abandoned(); }

private:
    Monitoring& m_;
};

// Every value starts at 0 and unreceived, so valueAt() gives nothing until an answer or
// gravaValor() sets it.
Monitoring::Monitoring(const MemoryMap& map)
    : map_(map), values_(kAddressSpace, 0), received_(kAddressSpace, false) {}

Monitoring::~Monitoring() {
    // Clears the timers' handler, which captures this, before the object goes away.
    liga(nullptr, nullptr);
}

// The old timers are stopped and their handler removed first, so they can no longer call expired()
// after a rewire or a detach with nulls.
void Monitoring::liga(Timers* timers, ControleLink* link) {
    if (timers_ != nullptr) {
        timers_->stop(kTimerMonitoramento);
        timers_->onTimer(nullptr);
    }
    timers_ = timers;
    link_ = link;
    if (timers_ != nullptr) {
        timers_->onTimer([this](int id) { expired(id); });
    }
}

void Monitoring::clearRegistry() {
    // The drawing's clear empties the list only during step1's redraw. Redraws at other times
    // leave the list, and the running cycle, untouched.
    if (registering_) {
        LimpaObservados();
    }
}

void Monitoring::registerOperand(const ladder::TLogica& logic, int s, int r, std::string_view) {
    // The operand argument is not used: the addresses come from the cell text at (s, r). Cells
    // outside the grid register nothing.
    if (!registering_ || !ladder::inGrid(s, r)) {
        return;
    }
    for (const auto address : EnderecosDoElemento(map_, logic.cell(s, r).text)) {
        RegistraObservado(address, logic.number, s, r);
    }
}

// Gives nothing for an operand that does not resolve or an address no value has reached yet. The
// stored uint16_t widens to int32 unchanged.
std::optional<std::int32_t> Monitoring::value(std::string_view operand) const {
    const AddressResult r = resolveAddress(map_, operand);
    if (r.status != AddressResult::Status::Ok) {
        return std::nullopt;
    }
    if (const auto v = valueAt(r.address)) {
        return *v;
    }
    return std::nullopt;
}

void Monitoring::RegistraObservado(std::uint16_t address, int logic, int column, int row) {
    if (address == 0) {
        return;
    }
    const LugarObservado place{logic, column, row};
    // The linear search keeps entries in first-registration order. For example, address 40
    // registered twice at (1,2,3) and once at (1,4,3) gives one entry with two places.
    auto it = std::find_if(observados_.begin(), observados_.end(),
                           [&](const Observado& o) { return o.address == address; });
    if (it == observados_.end()) {
        observados_.push_back({address, {place}});
        return;
    }
    if (std::find(it->places.begin(), it->places.end(), place) == it->places.end()) {
        it->places.push_back(place);
    }
}

std::vector<Bytes> Monitoring::EnviaObservados() const {
    const auto addresses = addressesOf(observados_);
    return QuadrosLeValores(addresses);
}

bool Monitoring::LeValores(const FrameEvent& answer, const std::vector<Observado>& sent) {
    if (answer.kind != FrameEvent::Kind::Frame || sent.empty()) {
        return false;
    }
    std::vector<std::uint16_t> v;
    // v is filled with one value per sent entry only when RespostaLeValores accepts the code, the
    // data and the count.
    if (!RespostaLeValores(answer.code(), answer.data(), sent.size(), v)) {
        return false;
    }
    // Only the places whose value is new or changed are repainted: the cycle's layout pass
    // has drawn the others with the value they still have.
    std::vector<bool> changed(sent.size(), false);
    // An address never received counts as changed. A repeated value does not: a stored 5 answered
    // again with 5 is not repainted.
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const std::uint16_t a = sent[i].address;
        changed[i] = !received_[a] || values_[a] != v[i];
        values_[a] = v[i];
        received_[a] = true;
    }
    if (view.repaint) {
        // Registration is switched off during repaints so that a repaint reaching registerOperand
        // cannot alter the watch list. It is restored afterwards.
        const bool was = registering_;
        registering_ = false;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            if (!changed[i]) {
                continue;
            }
            for (const auto& p : sent[i].places) {
                view.repaint(p);
            }
        }
        registering_ = was;
    }
    return true;
}

std::optional<std::uint16_t> Monitoring::valueAt(std::uint16_t address) const {
    if (!received_[address]) {
        return std::nullopt;
    }
    return values_[address];
}

bool Monitoring::gravaValor(std::int64_t address, std::uint16_t value) {
    // The int64_t parameter lets callers pass out-of-range addresses: -1 and 65536 are both
    // refused.
    if (address < 0 || address >= static_cast<std::int64_t>(kAddressSpace)) {
        return false;
    }
    values_[static_cast<std::size_t>(address)] = value;
    received_[static_cast<std::size_t>(address)] = true;
    return true;
}

void Monitoring::clearValues() {
    std::fill(values_.begin(), values_.end(), 0);
    std::fill(received_.begin(), received_.end(), false);
}

void Monitoring::step1() {
    // Only inside this window does the redraw's clearRegistry and registerOperand rebuild the
    // list.
    registering_ = true;
    if (view.redraw) {
        view.redraw(); // empties the watch list and registers every drawn cell
    }
    registering_ = false;
    // The cycle keeps the list as it is sent: a redraw before the answers cannot move them.
    chunks_.clear();
    // With 65 entries and a limit of 30, the chunks are 30, 30 and 5 entries.
    for (std::size_t at = 0; at < observados_.size(); at += kMaxEnderecosPorQuadro) {
        const auto end = std::min(observados_.size(), at + kMaxEnderecosPorQuadro);
        chunks_.emplace_back(observados_.begin() + static_cast<std::ptrdiff_t>(at),
                             observados_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // An empty list still yields one empty chunk, so each cycle sends one frame and waits for one
    // answer.
    if (chunks_.empty()) {
        chunks_.emplace_back();
    }
    chunk_ = 0;
}

void Monitoring::sendChunk() {
    // Requires link_ to be set and chunk_ to index an existing chunk.
    link_->envia(QuadroLeValores(addressesOf(chunks_[chunk_])));
}

bool Monitoring::TbMonitorarClick(bool logicOpen, Prompts& prompts) {
    // The open-logic message comes first. Every other refusal is silent: not wired, already
    // active, still draining, or the link not idle and connected.
    if (logicOpen) {
        prompts.error(view.text ? view.text(kMsgLogicOpen) : std::to_string(kMsgLogicOpen));
        return false;
    }
    if (link_ == nullptr || timers_ == nullptr || active_ || draining_ ||
        link_->modo() != Modo::Ocioso || link_->estado() != EstadoLink::Conectado) {
        return false;
    }
    // The flags are set before inicia because a failed start may run abandoned() synchronously.
    active_ = true;
    stopRequested_ = false;
    closeRequested_ = false;
    cycles_ = 0;
    step1();
    // A frame that cannot go out ends the procedure with 259 (abandoned() cleans up).
    if (!link_->inicia(std::make_unique<Procedure>(*this),
                       QuadroLeValores(addressesOf(chunks_[0]))) ||
        !active_) {
        // !active_ catches a start that returned true but had already ended the procedure.
        return false;
    }
    if (view.changed) {
        view.changed();
    }
    return true;
}

void Monitoring::TbPMonitorarClick() {
    if (!active_) {
        return;
    }
    // Outside the pause, the request is honoured in answer() only after the cycle's last chunk, or
    // in retoma().
    stopRequested_ = true;
    // During the pause no exchange is outstanding: nothing to wait for.
    if (timers_ != nullptr && timers_->isActive(kTimerMonitoramento)) {
        stop(true);
    }
}

void Monitoring::miMonitorarClick(bool logicOpen, Prompts& prompts) {
    if (active_) {
        TbPMonitorarClick();
    } else {
        TbMonitorarClick(logicOpen, prompts);
    }
    // Called whatever happened, so the menu check follows active_.
    if (view.changed) {
        view.changed();
    }
}

void Monitoring::paraJa() {
    if (!active_) {
        return;
    }
    const bool pausing = timers_ != nullptr && timers_->isActive(kTimerMonitoramento);
    // With nothing outstanding the link's procedure ends at once.
    if (pausing || link_ == nullptr || link_->procedimento() == nullptr) {
        stop(true);
        return;
    }
    // stop(false) clears the cycle and values but leaves the link and any pending close to the
    // drained answer, abandoned() or retoma().
    draining_ = true; // the link ends at the outstanding answer, or at its time-out
    stop(false);
}

bool Monitoring::recusaFechamento() {
    if (!active_) {
        return false;
    }
    // The close is deferred, and finishClose() runs it once monitoring is over and not draining.
    closeRequested_ = true;
    return true;
}

bool Monitoring::accepts(const FrameEvent& answer) const {
    // Only frames with the answer code are considered.
    if (answer.kind != FrameEvent::Kind::Frame || answer.code() != kRespLeValores) {
        return false;
    }
    if (draining_) {
        // While draining, any such answer is taken without checking its size.
        return true; // the late answer ends the exchange and is dropped
    }
    if (chunk_ >= chunks_.size()) {
        return false;
    }
    std::vector<std::uint16_t> unused;
    // Otherwise the data must fit the size of the chunk being awaited.
    return RespostaLeValores(answer.code(), answer.data(), chunks_[chunk_].size(), unused);
}

void Monitoring::answer(const FrameEvent& e) {
    // A drained answer is discarded: the link is ended, then any pending close runs.
    if (draining_) {
        draining_ = false;
        link_->termina();
        finishClose();
        return;
    }
    // accepts() has already checked this answer against the chunk, so the result is not needed.
    LeValores(e, chunks_[chunk_]);
    // Remaining chunks go out at once, with no pause in between.
    if (++chunk_ < chunks_.size()) {
        sendChunk();
        return;
    }
    ++cycles_;
    // Step 2: the monitoring look, and a close asked for meanwhile.
    if (!look_) {
        look_ = true;
        if (view.changed) {
            view.changed();
        }
    }
    if (view.answered) {
        view.answered();
    }
    // Requests are honoured only at a cycle's end, so a cycle's chunks are never cut short here.
    if (closeRequested_ || stopRequested_) {
        stop(true);
        return;
    }
    // A one-shot pause: expired() starts the next cycle.
    timers_->start(kTimerMonitoramento, kPausaMonitoramentoMs, false);
}

void Monitoring::abandoned() {
    // The link has ended the procedure (time-out or a failed send); it shows its box after
    // this, so a pending close runs from the timers, after the box.
    draining_ = false;
    // An inserted exchange is no longer awaited once the link has ended the procedure.
    inserted_ = false;
    if (active_) {
        stop(false);
    }
    // The 0 ms timer reaches expired() with active_ false, which routes to finishClose().
    if (closeRequested_ && timers_ != nullptr) {
        timers_->start(kTimerMonitoramento, 0, false);
    }
}

void Monitoring::stop(bool endLink) {
    // endLink ends the link's procedure only while it is still the monitoring one, and runs a
    // pending close. With false, the link is left alone.
    if (timers_ != nullptr) {
        timers_->stop(kTimerMonitoramento);
    }
    active_ = false;
    registering_ = false;
    stopRequested_ = false;
    look_ = false;
    chunks_.clear();
    chunk_ = 0;
    // Values are dropped so the drawing shows none after the stop. The redraw below runs with
    // drawsValues() false.
    clearValues();
    if (endLink && link_ != nullptr && link_->procedimento() != nullptr &&
        link_->modo() == Modo::Monitoracao) {
        link_->termina();
    }
    if (view.changed) {
        view.changed();
    }
    if (view.redraw) {
        view.redraw();
    }
    if (endLink) {
        finishClose();
    }
}

void Monitoring::finishClose() {
    // A close runs only when requested, not active and not draining. The flag is cleared before
    // close() is called.
    if (closeRequested_ && !active_ && !draining_) {
        closeRequested_ = false;
        if (view.close) {
            view.close();
        }
    }
}

void Monitoring::expired(int id) {
    if (id != kTimerMonitoramento) {
        return;
    }
    // The timer is stopped before anything else, whichever path is taken.
    timers_->stop(kTimerMonitoramento);
    if (!active_) {
        finishClose(); // the close left pending by a time-out
        return;
    }
    // When the hook inserts an exchange, the cycle waits for retoma() instead of starting here.
    if (view.betweenCycles && view.betweenCycles()) {
        inserted_ = true;
        return;
    }
    step1();
    sendChunk();
}

void Monitoring::retoma() {
    // Acts only after an exchange was inserted at a pause end.
    if (!inserted_) {
        return;
    }
    inserted_ = false;
    if (!active_) {
        // paraJa during the inserted exchange left draining_ set. The link is ended here and any
        // pending close carried out.
        if (draining_) {
            draining_ = false;
            link_->termina();
            finishClose();
        }
        return;
    }
    // Requests made during the inserted exchange are carried out instead of a new cycle.
    if (stopRequested_ || closeRequested_) {
        stop(true);
        return;
    }
    step1();
    sendChunk();
}

} // namespace velmora::comm
