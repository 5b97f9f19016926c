/*
 * Runs the upload as a procedure driven by frame events on the link. Each step sends one request,
 * and avanca handles the answer awaited for that step and sends the next request. The order is
 * model (92), header (36), code lines in a 13/15 loop, and panel pages in a 61/63 loop. Next come
 * one value request per timer and per counter, then strings in an 83/85 loop if the header has a
 * strings start, then recipes (101, then 77/79) if it has a recipe header start. finish rebuilds
 * the program and panel, saves a new project and passes it to the adopt hook; any wrong answer
 * goes through fail instead.
 */
#include "core/comm/upload.h"

#include "core/comm/download.h"
#include "core/comm/frame.h"
#include "core/comm/upload_decoder.h"
#include "core/comm/values_request.h"
#include "core/compiler/reconstruction.h"
#include "core/hmi/hmi_image.h"
#include "core/hmi/hmi_rebuild.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_from_address.h"
#include "core/project/historico.h"
#include "core/project/project_file.h"

#include <algorithm>

namespace velmora::comm {

namespace {

// These bounds apply to a code line answer at step 9: 2 to 31 bytes inclusive.
constexpr std::size_t kMinCodeBytes = 2;
constexpr std::size_t kMaxCodeBytes = 31;

// The low byte comes first, so bytes 0x34, 0x12 give 0x1234. The caller must ensure that at + 1 is
// inside d.
std::uint16_t word(const Bytes& d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

// Two-byte values of a list answer; nothing for "no data" (one byte) and for an odd count.
enum class Words { None, Some, Bad };
// For example, 4 bytes give Some, 3 bytes give Bad, and 0 or 1 byte gives None.
Words wordsOf(const Bytes& d) {
    if (d.size() <= 1) {
        return Words::None;
    }
    return d.size() % 2 == 0 ? Words::Some : Words::Bad;
}

} // namespace

Upload::Upload(const MemoryMap& map, UploadSettings settings, UploadHooks hooks)
    : map_(map), settings_(std::move(settings)), hooks_(std::move(hooks)) {
    // The opening 91 frame is sent by IniciaUpload through link.inicia, so the first answer
    // handled here is 92, at step 5.
    step_ = 5; // 91 is out: its answer comes to step 5
}

int Upload::awaited() const {
    switch (step_) {
    case 5:
        return 92;
    case 7:
        return 36;
    case 8:
        return 12;
    case 9:
        return 14;
    case 10:
        return 16;
    case 13:
        return 60;
    case 14:
        return 62;
    case 15:
        return 64;
    case 18:
        return 34;
    case 21:
        return 82;
    case 22:
        return 84;
    case 23:
        return 86;
    case 31:
        return 102;
    case 32:
        return 76;
    case 33:
        return 78;
    case 34:
        return 80;
    // Every other step awaits no answer, including 35, which finish sets.
    default:
        return -1;
    }
}

bool Upload::aceita(const FrameEvent& e) const {
    if (over_) {
        return false;
    }
    // A page comes back with code 62, or as the frame it was downloaded in (27).
    return e.code() == awaited() || (step_ == 14 && e.code() == 27);
}

void Upload::send(ControleLink& link, std::uint8_t code, const Bytes& data) {
    link.envia(*MontaQuadro(code, data));
}

void Upload::advance(int amount) {
    position_ = std::min(position_ + amount, maximum_);
    if (hooks_.progress) {
        hooks_.progress(position_, maximum_);
    }
}

void Upload::fail(ControleLink& link, int message, const std::string& arguments) {
    over_ = true;
    const UploadHooks hooks = hooks_; // ending the procedure destroys it
    // After termina only the local hooks copy is used, because members may no longer exist.
    link.termina();
    if (message != 0 && hooks.box) {
        hooks.box(message, arguments);
    }
    if (hooks.finished) {
        hooks.finished(false);
    }
}

void Upload::badAnswer(ControleLink& link, const FrameEvent& e) {
    // The arguments are the step, the code received and the data size; a 40-byte answer with code
    // 14 at step 9 gives 9, 14, 40.
    fail(link, msg::kTransferBadAnswer,
         joinArguments(
             {std::to_string(step_), std::to_string(e.code()), std::to_string(e.data().size())}));
}

void Upload::avanca(const FrameEvent& e, ControleLink& link) {
    const Bytes d = e.data();
    // The continuation byte of a "taken" answer: 0 more, 1 last; anything else is refused.
    const bool taken = step_ == 10 || step_ == 15 || step_ == 23 || step_ == 34;
    // This check runs before the switch, which is what lets cases 10, 15, 23 and 34 read d[0]
    // without a size test.
    if (taken && (d.size() != 1 || d[0] > 1)) {
        badAnswer(link, e);
        return;
    }
    switch (step_) {
    case 5: {
        model_ = modelName(e);
        // The map is reloaded for the model just read. A failed reload ends the upload with the
        // map path in the box.
        if (hooks_.reloadMap && !hooks_.reloadMap()) {
            fail(link, msg::kTransferMapReload, settings_.mapFile.string());
            return;
        }
        std::optional<project::NewProjectData> data;
        if (hooks_.projectData) {
            data = hooks_.projectData(project::NewProjectDialogMode{project::modelKey(model_)});
        }
        if (!data) {
            // Message 0 shows no box: a cancelled dialog only reports finished(false).
            fail(link, 0, {});
            return;
        }
        data_ = *data;
        // The model read from the controller overrides whatever the dialog returned.
        data_.model = project::modelKey(model_);
        step_ = 7;
        send(link, 35);
        return;
    }
    case 7: {
        const auto header = LeCabecalho(e.frame);
        if (!header) {
            badAnswer(link, e);
            return;
        }
        header_ = *header;
        // Each panel page counts 4 and each code byte counts 1, matching advance(4) per page and
        // advance(size) per code line. For example, an HMI size of 3 records and a program size of
        // 100 give 3 * 4 + 100 = 112.
        maximum_ = static_cast<int>(
            std::min<std::uint32_t>(header_.hmiSize / hmi::kRecordSize, kMaxUploadPages) * 4 +
            std::min<std::uint32_t>(header_.programSize, 0xFFFF));
        position_ = 0;
        advance(0);
        step_ = 8;
        send(link, 11);
        return;
    }
    case 8:
        // The content of the 12 answer is not examined.
        step_ = 9;
        send(link, 13);
        return;
    case 9: {
        if (d.size() < kMinCodeBytes || d.size() > kMaxCodeBytes) {
            badAnswer(link, e);
            return;
        }
        // A decode failure reports the first problem's message if there is one. Otherwise it
        // reports a bad answer for code 14, and a decoded empty line fails the same way.
        const DecodedLine line = decodeCodeLine(d, map_);
        if (!line.ok() || line.line.empty()) {
            const DecodeProblem p = line.problems.empty() ? DecodeProblem{} : line.problems[0];
            fail(link, p.message != 0 ? p.message : msg::kTransferBadAnswer,
                 p.message != 0
                     ? p.arguments
                     : joinArguments({std::to_string(step_), "14", std::to_string(d.size())}));
            return;
        }
        lines_.push_back(line.line);
        advance(static_cast<int>(d.size()));
        step_ = 10;
        send(link, 15);
        return;
    }
    case 10:
        // 0 means more lines follow, so the next one is asked; 1 ends the code.
        if (d[0] == 0) {
            step_ = 9;
            send(link, 13);
            return;
        }
        afterCode(link);
        return;
    case 13:
        step_ = 14;
        send(link, 61);
        return;
    case 14:
        // A page must be exactly one record, and no more than kMaxUploadPages pages are taken.
        if (d.size() != hmi::kRecordSize) {
            badAnswer(link, e);
            return;
        }
        if (pageCount_ >= kMaxUploadPages) {
            fail(link, msg::kUploadTooManyPages, std::to_string(kMaxUploadPages));
            return;
        }
        pages_.insert(pages_.end(), d.begin(), d.end());
        ++pageCount_;
        advance(4);
        step_ = 15;
        send(link, 63);
        return;
    case 15:
        if (d[0] == 0) {
            step_ = 14;
            send(link, 61);
            return;
        }
        readValues(link);
        return;
    case 18: {
        // All timers are read before any counter. A timer answer carries two values (base, then
        // preset) and a counter answer carries one.
        const bool timer = !timersFound_.empty();
        std::vector<std::uint16_t> values;
        if (!RespostaLeValores(e.code(), d, timer ? 2 : 1, values)) {
            badAnswer(link, e);
            return;
        }
        if (timer) {
            GravaValoresTemporizador(timers_, timersFound_.front(), values[0], values[1]);
            timersFound_.erase(timersFound_.begin());
        } else {
            GravaPresetContador(counters_, countersFound_.front(), values[0]);
            countersFound_.erase(countersFound_.begin());
        }
        readValues(link);
        return;
    }
    case 21:
        step_ = 22;
        send(link, 83);
        return;
    case 22: {
        std::string current;
        // Each 0 byte closes a string, and bytes after the last 0 are dropped. For example,
        // 'A','B',0,'C',0 gives "AB" and "C".
        for (const std::uint8_t b : d) {
            if (b != 0) {
                current.push_back(static_cast<char>(b));
            } else {
                strings_.push_back(current);
                current.clear();
            }
        }
        // A bare answer (one 0 byte) carries no string.
        if (d.size() == 1 && d[0] == 0) {
            strings_.pop_back();
        }
        step_ = 23;
        send(link, 85);
        return;
    }
    case 23:
        if (d[0] == 0) {
            step_ = 22;
            send(link, 83);
            return;
        }
        afterStrings(link);
        return;
    case 31: {
        const Words w = wordsOf(d);
        if (w == Words::Bad) {
            badAnswer(link, e);
            return;
        }
        // An answer with no data means there are no recipes, so the upload finishes directly.
        // Otherwise each word is an address, and the operand names become the column titles.
        if (w == Words::None) {
            finish(link);
            return;
        }
        std::vector<std::string> titles;
        for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
            titles.push_back(OperandoDoEndereco(map_, word(d, i)));
        }
        recipeRows_.push_back(std::move(titles));
        step_ = 32;
        send(link, 75);
        return;
    }
    case 32:
        // The content of the 76 answer is not examined.
        step_ = 33;
        send(link, 77);
        return;
    case 33: {
        const Words w = wordsOf(d);
        if (w == Words::Bad) {
            badAnswer(link, e);
            return;
        }
        // A one-byte answer adds no row, but 79 is still sent to learn whether more rows follow.
        if (w == Words::Some) {
            std::vector<std::string> row;
            for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
                row.push_back(std::to_string(word(d, i)));
            }
            recipeRows_.push_back(std::move(row));
        }
        step_ = 34;
        send(link, 79);
        return;
    }
    case 34:
        if (d[0] == 0) {
            step_ = 33;
            send(link, 77);
            return;
        }
        finish(link);
        return;
    default:
        return;
    }
}

void Upload::afterCode(ControleLink& link) {
    // The rebuild needs the code to end with "EP", so it is appended if the last line is not
    // already "EP".
    if (lines_.empty() || lines_.back() != "EP") {
        lines_.emplace_back("EP");
    }
    TabelasDoCodigo(lines_, timers_, counters_);
    for (const auto& row : timers_.rows) {
        if (!row.id.empty()) {
            // Rows with a number are queued in table order; readValues takes them from the front.
            timersFound_.push_back(row.id);
        }
    }
    for (const auto& row : counters_.rows) {
        if (!row.id.empty()) {
            countersFound_.push_back(row.id);
        }
    }
    step_ = 13;
    send(link, 59);
}

void Upload::readValues(ControleLink& link) {
    std::vector<std::uint16_t> addresses;
    // Addresses are cut to 16 bits. Timer n asks for ADDTIMERBASE + n and ADDTIMERPRESET + 2n, so
    // n = 3 asks base + 3 and preset + 6.
    auto put = [&](std::int64_t a) { addresses.push_back(static_cast<std::uint16_t>(a & 0xFFFF)); };
    auto number = [](const std::string& n) { return std::stoll(n); };
    if (!timersFound_.empty()) {
        const auto n = number(timersFound_.front());
        put(map_[MapKey::ADDTIMERBASE] + n);
        put(map_[MapKey::ADDTIMERPRESET] + 2 * n);
    } else if (!countersFound_.empty()) {
        put(map_[MapKey::ADDCOUNTERPRESET] + 2 * number(countersFound_.front()));
    } else {
        afterValues(link);
        return;
    }
    // Each step 18 answer comes back here, until both queues are empty and afterValues runs.
    step_ = 18;
    link.envia(QuadroLeValores(addresses));
}

void Upload::afterValues(ControleLink& link) {
    // A zero start in the header means the controller holds no strings, so that exchange is
    // skipped.
    if (header_.stringsStart != 0) {
        step_ = 21;
        send(link, 81);
        return;
    }
    afterStrings(link);
}

void Upload::afterStrings(ControleLink& link) {
    if (header_.recipeHeaderStart != 0) {
        step_ = 31;
        send(link, 101);
        return;
    }
    finish(link);
}

void Upload::finish(ControleLink& link) {
    // Step 35 awaits no answer, so aceita refuses every frame from here on.
    step_ = 35;
    compiler::RebuildInput in;
    in.lines = lines_;
    in.timers = timers_;
    in.counters = counters_;
    in.map = &map_;
    const compiler::RebuildResult rebuilt = compiler::ReconstroiPrograma(in);
    std::vector<std::string> notDrawn;
    for (const auto& p : rebuilt.problems) {
        // Only problems with a positive line number that could not be drawn are reported to the
        // caller.
        if (!p.drawn && p.line > 0) {
            notDrawn.push_back(p.text);
        }
    }
    tables::HmiStringTable strings;
    strings.texts = strings_;
    hmi::RebuildResult panel = hmi::ReconstroiIHM(pages_, static_cast<int>(header_.initialPage),
                                                  strings, map_, settings_.navigationName);

    project::Project p = project::novoProjetoDe(data_);
    p.record.model = data_.model;
    // Program 1 keeps the name the new project gave it, while its contents come from the rebuild.
    const std::string programName = p.record.program(1).name;
    p.record.program(1) = rebuilt.program;
    p.record.program(1).setName(programName);
    p.hmi = std::move(panel.program);
    p.hmiStrings = strings;
    p.timers = timers_;
    p.counters = counters_;
    auto& cfg = p.record.config;
    cfg.enderecoRS232 = header_.rs232Address;
    cfg.protocoloRS232 = header_.rs232Protocol;
    cfg.baudRS232 = header_.rs232Speed;
    cfg.enderecoRS485 = header_.rs485Address;
    cfg.protocoloRS485 = header_.rs485Protocol;
    cfg.baudRS485 = header_.rs485Speed;
    // The column count comes from the first row (the titles) and is at least 1. Every row is
    // padded or cut to that count, and an empty row is added if there are fewer than two rows.
    if (!recipeRows_.empty()) {
        auto& grid = p.recipes;
        const auto columns = static_cast<int>(recipeRows_.front().size());
        grid.setColumns(std::max(columns, 1));
        grid.rows.clear();
        for (auto row : recipeRows_) {
            row.resize(static_cast<std::size_t>(grid.columns));
            grid.rows.push_back(std::move(row));
        }
        if (grid.rows.size() < 2) {
            grid.rows.emplace_back(static_cast<std::size_t>(grid.columns));
        }
    }
    p.record.modified = false;
    ladder::TPrograma edited = p.record.program(1);
    // The save gets a copy of program 1, and that copy is written back only after a successful
    // save.
    const auto saved = project::SalvaProjeto(p.record.filePath(), p, edited);
    if (!saved.ok) {
        const project::Notice n = saved.notices.empty() ? project::Notice{} : saved.notices[0];
        fail(link, n.message, n.arguments);
        return;
    }
    p.record.program(1) = edited;
    // A failed history write does not fail the upload; it is shown as a warning after the link
    // ends.
    const auto history = project::GravaHistorico(p.record.historyPath(), header_);

    // over_ and these values are set before termina, since termina ends the procedure; adopt then
    // gets the project and the hooks report success.
    over_ = true;
    const UploadHooks hooks = hooks_; // ending the procedure destroys it
    const int logics = rebuilt.program.count();
    const std::string historyFile = p.record.historyPath().string();
    link.termina();
    if (!history && hooks.box) {
        hooks.box(msg::kDownloadHexaWrite, joinArguments({historyFile, history.error}));
    }
    if (hooks.adopt) {
        hooks.adopt(std::move(p), logics, notDrawn);
    }
    if (hooks.finished) {
        hooks.finished(true);
    }
}

// Ends from outside without touching the link, and reports finished(false) at most once.
void Upload::abandona() {
    if (over_) {
        return;
    }
    over_ = true;
    if (hooks_.finished) {
        hooks_.finished(false);
    }
}

bool IniciaUpload(ControleLink& link, const MemoryMap& map, UploadSettings settings,
                  UploadHooks hooks) {
    // The 91 request goes out as the procedure's first frame, and the result is whatever inicia
    // returns.
    if (link.modo() != Modo::Ocioso) {
        return false;
    }
    return link.inicia(std::make_unique<Upload>(map, std::move(settings), std::move(hooks)),
                       *MontaQuadro(91));
}

} // namespace velmora::comm
