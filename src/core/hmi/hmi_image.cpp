/*
 * Builds the panel's download image: one page record per page number, the text table and a
 * checksum. buildHmiImage first refuses bad or repeated page numbers. It then walks the groups to
 * gather the texts of the text fields into the table, writing each field's first and last text
 * index into VALMIN and VALMAX. Next it makes a record for every number from 1 to the highest, and
 * last XORs the records into the checksum. formatCode and positionCode turn FORMATO and INICIO
 * into byte codes, formatOfCode and inicioOfPositionCode turn them back, and framePage wraps a
 * record for sending.
 */
#include "core/hmi/hmi_image.h"

#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace velmora::hmi {

namespace {

// The index in this table is the format's code, so "###.#" is code 8. Index 0 is never matched,
// because formatCode starts at 1.
constexpr std::array<std::string_view, 16> kNumericFormats = {
    "",      "#",      "##",   "###",   "####",   "#####", "#.#",    "##.#",
    "###.#", "####.#", "#.##", "##.##", "###.##", "#.###", "##.###", "#.####"};
constexpr std::string_view kClockTime = "HH:MM:SS";
constexpr std::string_view kClockDate = "DD/MM/AA";
constexpr std::uint8_t kFrameKind = 27;
constexpr std::size_t kMaxLetters = 16;

// Stores the low 16 bits with the low byte first: 0x1234 puts 0x34 at `at` and 0x12 at at+1.
// Higher bits are dropped.
void putWord(PageRecord& r, std::size_t at, std::uint32_t value) {
    r[at] = static_cast<std::uint8_t>(value & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Keeps only the low 8 bits, so a number of 300 would give 44.
std::uint8_t pageByte(std::int32_t number) {
    return static_cast<std::uint8_t>(number & 0xFF);
}

// The number of the first user page of a group, 0 for none.
std::uint8_t firstPageNumber(const tgrupo* group) {
    // Index 0 of pages is skipped here as in every loop over pages, so pages[1] is the first user
    // page.
    if (group == nullptr || group->userPageCount() == 0) {
        return 0;
    }
    return pageByte(group->pages[1]->ID_PAGINA);
}

std::string pageName(const tpagina& p) {
    return p.objectName();
}

// The operand size byte: 0 bit, 1 byte, 2 word, 3 long; 0 for an operand of no size class.
std::uint8_t operandSize(std::string_view operand) {
    // A size of 4 maps to 3. Sizes 0 to 2 pass unchanged, and any other result, a negative one
    // included, gives 0.
    const int size = TamanhoOperando(operand);
    if (size == 4) {
        return 3;
    }
    return size >= 0 && size <= 2 ? static_cast<std::uint8_t>(size) : 0;
}

bool isEventPage(const tpagina& p) {
    return p.TIPO == 1 || p.TIPO == 2;
}

bool isRecipePage(const tpagina& p) {
    return p.TIPO == 3 || p.TIPO == 4;
}

void writeField(PageRecord& r, std::size_t slot, const tcampo& f, const tpagina& page,
                const ImageContext& context) {
    // Field records start at kFieldArea and take kFieldRecordSize bytes each, slot 0 first.
    const std::size_t at = kFieldArea + slot * kFieldRecordSize;
    r[at] = f.TIPO == kFieldBargraph ? kFormatBargraph : formatCode(f.FORMATO);
    r[at + 1] = positionCode(f.INICIO);
    r[at + 2] = operandSize(f.ENDERECO);
    // An edit field with NIVSEN 1 to 3 is sent as kind 5 to 7, so NIVSEN 2 gives 6. Any other
    // NIVSEN keeps the TIPO.
    std::uint8_t kind = f.TIPO;
    if (f.TIPO == kFieldEdit && f.NIVSEN >= 1 && f.NIVSEN <= 3) {
        kind = static_cast<std::uint8_t>(4 + f.NIVSEN);
    }
    r[at + 3] = kind;
    if (isClockField(f)) {
        return; // bytes 4 ... 9 stay 0
    }
    // A recipe page puts the clamped count of recipes that fit into byte 4 alone and leaves bytes
    // 5 to 7 at 0. Other pages send VALMAX and then VALMIN; for a text field these are the table
    // indices the text walk wrote.
    if (isRecipePage(page)) {
        r[at + 4] = static_cast<std::uint8_t>(
            std::clamp(tables::receitasQueCabem(context.recipes), 0, 255));
    } else {
        putWord(r, at + 4, f.VALMAX);
        putWord(r, at + 6, f.VALMIN);
    }
    // An operand that does not resolve is sent as address 0. checkPage reports it as its own
    // diagnostic.
    const AddressResult a = resolveAddress(context.map, f.ENDERECO);
    putWord(r, at + 8, a.status == AddressResult::Status::Ok ? a.address : 0);
}

// The user fields of a page, in list order.
std::vector<const tcampo*> userFields(const tpagina& p) {
    // Starts at 1, so the page's first fields entry is not returned as a user field.
    std::vector<const tcampo*> out;
    for (std::size_t i = 1; i < p.fields.size(); ++i) {
        out.push_back(p.fields[i].get());
    }
    return out;
}

// The string table walk. Groups of the navigation list from the last to the first; in a
// group, first every page's OP1 group (walked through the link, its own pages only), then
// the fields of the pages from the last page to the first and in each page from the last
// field to the first. A group is not entered while it is being walked: the list groups up to
// the current one count as being walked, and so does every group on the link path.
class TextWalk {
public:
    TextWalk(tprog_ihm& program, std::vector<std::string>& table)
        : program_(program), table_(table) {}

    // For each k from the last navigation group down, nav[0] to nav[k] are marked as being walked
    // before nav[k] is walked. A link back to any of them is therefore not followed.
    void run() {
        GroupVector& nav = program_.list(GroupList::Navigation);
        for (std::size_t k = nav.size(); k-- > 0;) {
            walking_.clear();
            for (std::size_t j = 0; j <= k; ++j) {
                walking_.insert(nav[j].get());
            }
            walkGroup(*nav[k]);
        }
    }

    // Event and alarm lists: every field, in list order, once.
    void runList(GroupList l) {
        for (auto& g : program_.list(l)) {
            for (std::size_t i = 1; i < g->pages.size(); ++i) {
                for (std::size_t j = 1; j < g->pages[i]->fields.size(); ++j) {
                    take(*g->pages[i]->fields[j]);
                }
            }
        }
    }

private:
    struct Frame {
        tgrupo* group;
        std::size_t page; // next page whose OP1 link is to be walked
        bool entered;     // true when the group was added to walking_ by this frame
    };

    void walkGroup(tgrupo& start) {
        // run has already put the start group into walking_, so its frame has entered false and it
        // is not erased afterwards.
        std::vector<Frame> stack{{&start, 1, false}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.page < f.group->pages.size()) {
                tgrupo* link = f.group->pages[f.page]->LINK_OP1;
                // The page index is advanced before push_back, because push_back may reallocate
                // the stack and leave f dangling. For the same reason, group and entered are
                // copied before pop_back.
                ++f.page;
                // A link is followed only when insert succeeds, that is, when its group is not
                // already being walked. This stops cycles through OP1 links.
                if (link != nullptr && walking_.insert(link).second) {
                    stack.push_back({link, 1, true});
                }
                continue;
            }
            tgrupo* g = f.group;
            const bool entered = f.entered;
            stack.pop_back();
            // This runs only after all of a group's linked groups are done, so their texts enter
            // the table before the group's own.
            for (std::size_t i = g->pages.size(); i-- > 1;) {
                tpagina& p = *g->pages[i];
                for (std::size_t j = p.fields.size(); j-- > 1;) {
                    take(*p.fields[j]);
                }
            }
            if (entered) {
                walking_.erase(g);
            }
        }
    }

    void take(tcampo& f) {
        if (!takesTexts(f)) {
            return;
        }
        // An empty text list gets a single " ", so every text field owns at least one table entry.
        if (f.S.empty()) {
            f.setTexto(0, " ");
        }
        // VALMIN gets the index of the field's first text and VALMAX that of its last, both capped
        // at 0xFFFF. With 5 entries already in the table and 3 texts, VALMIN is 5 and VALMAX is 7.
        f.VALMIN = static_cast<std::uint16_t>(std::min<std::size_t>(table_.size(), 0xFFFF));
        table_.insert(table_.end(), f.S.begin(), f.S.end());
        f.VALMAX = static_cast<std::uint16_t>(std::min<std::size_t>(table_.size() - 1, 0xFFFF));
    }

    tprog_ihm& program_;
    std::vector<std::string>& table_;
    std::set<const tgrupo*> walking_;
};

void checkNumbers(const tprog_ihm& program, std::vector<ImageDiagnostic>& out) {
    // used[n] is set by the first page numbered n. Each later page with that number adds one
    // kMsgPageNumberTwice diagnostic.
    std::array<bool, kMaxPageNumber + 1> used{};
    forEachPage(program, [&](const tpagina& p) {
        if (p.ID_PAGINA < 1 || p.ID_PAGINA > kMaxPageNumber) {
            out.push_back({p.ID_PAGINA, 0, kMsgPageNumberRange, pageName(p)});
            return;
        }
        bool& u = used[static_cast<std::size_t>(p.ID_PAGINA)];
        if (u) {
            out.push_back({p.ID_PAGINA, 0, kMsgPageNumberTwice, std::to_string(p.ID_PAGINA)});
        }
        u = true;
    });
}

void checkPage(const tpagina& p, const ImageContext& context, std::vector<ImageDiagnostic>& out) {
    // Extra fields are only reported here. ImagemPagina writes the first kFieldRecords fields and
    // drops the rest.
    if (p.userFieldCount() > kFieldRecords) {
        out.push_back({p.ID_PAGINA, 0, kMsgTooManyFields, pageName(p)});
    }
    for (const tcampo* f : userFields(p)) {
        // A format without a code would reach the panel as code 0: the panel cannot show the
        // field and an upload loses it. A bargraph's code does not depend on its format.
        if (f->TIPO != kFieldBargraph && formatCode(f->FORMATO) == 0) {
            out.push_back({p.ID_PAGINA, f->ID, kMsgFieldFormat, pageName(p) + ";" + f->FORMATO});
        }
        // Clock fields send no address, so their ENDERECO is not checked.
        if (isClockField(*f)) {
            continue;
        }
        if (resolveAddress(context.map, f->ENDERECO).status != AddressResult::Status::Ok) {
            out.push_back(
                {p.ID_PAGINA, f->ID, kMsgFieldNoAddress, pageName(p) + ";" + f->ENDERECO});
        }
    }
    if (isEventPage(p)) {
        // The ENDALARME of an event or alarm page must be a bit operand (size 0) and must resolve.
        const bool bit = TamanhoOperando(p.ENDALARME) == 0;
        if (!bit || resolveAddress(context.map, p.ENDALARME).status != AddressResult::Status::Ok) {
            out.push_back({p.ID_PAGINA, 0, kMsgAlarmOperand, pageName(p) + ";" + p.ENDALARME});
        }
    }
}

} // namespace

std::uint8_t formatCode(std::string_view formato) {
    for (std::size_t i = 1; i < kNumericFormats.size(); ++i) {
        if (formato == kNumericFormats[i]) {
            return static_cast<std::uint8_t>(i);
        }
    }
    if (formato == kClockTime) {
        return 39;
    }
    if (formato == kClockDate) {
        return 40;
    }
    const std::size_t n = formato.size();
    // A run of one to kMaxLetters S letters is coded: "SSS" gives 0x13 and twelve letters give
    // 0x22. An empty format, any other letter, or more than kMaxLetters letters give 0.
    if (n >= 1 && n <= kMaxLetters && formato.find_first_not_of('S') == std::string_view::npos) {
        // 0x10 + the count, written as two decimal digits from ten letters on.
        return static_cast<std::uint8_t>(n < 10 ? 0x10 + n : 0x20 + (n - 10));
    }
    return 0;
}

std::string_view formatOfCode(std::uint8_t code) {
    // letters[i] holds i S letters and is built once.
    static const std::array<std::string, kMaxLetters + 1> letters = [] {
        std::array<std::string, kMaxLetters + 1> a;
        for (std::size_t i = 0; i <= kMaxLetters; ++i) {
            a[i] = std::string(i, 'S');
        }
        return a;
    }();
    // This reverses formatCode: codes 17 to 25 are 1 to 9 letters and codes 32 to 38 are 10 to 16
    // letters. Any other unlisted code, 0 and 16 included, gives an empty format.
    if (code >= 1 && code <= 15) {
        return kNumericFormats[code];
    }
    if (code >= 17 && code <= 25) {
        return letters[code - 0x10];
    }
    if (code >= 32 && code <= 38) {
        return letters[code - 0x20 + 10];
    }
    if (code == 39) {
        return kClockTime;
    }
    if (code == 40) {
        return kClockDate;
    }
    return {};
}

std::uint8_t positionCode(std::int32_t inicio) {
    // Cells outside 0 to kDisplayCells-1 give 0. Otherwise the code is the row's base from rows
    // plus the column, so INICIO kDisplayColumns+2 is row 1, column 2, code 0xC2.
    if (inicio < 0 || inicio >= kDisplayCells) {
        return 0;
    }
    static constexpr std::array<std::uint8_t, 4> rows = {0x80, 0xC0, 0x90, 0xD0};
    return static_cast<std::uint8_t>(rows[static_cast<std::size_t>(inicio / kDisplayColumns)] +
                                     inicio % kDisplayColumns);
}

// Finds the row whose kDisplayColumns codes include `code` and returns row * kDisplayColumns +
// column. When no row does, as for code 0, it returns -1.
int inicioOfPositionCode(std::uint8_t code) {
    static constexpr std::array<std::uint8_t, 4> rows = {0x80, 0xC0, 0x90, 0xD0};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (code >= rows[row] && code < rows[row] + kDisplayColumns) {
            return static_cast<int>(row) * kDisplayColumns + (code - rows[row]);
        }
    }
    return -1;
}

bool isClockFormat(std::string_view formato) {
    return formato == kClockTime || formato == kClockDate;
}

// isClockField and takesTexts split string and selector fields by FORMATO: a clock-format field
// gets no texts and no address, and any other one gets its texts from the walk.
bool isClockField(const tcampo& field) {
    return (field.TIPO == kFieldString || field.TIPO == kFieldSelector) &&
           isClockFormat(field.FORMATO);
}

bool takesTexts(const tcampo& field) {
    return (field.TIPO == kFieldString || field.TIPO == kFieldSelector) &&
           !isClockFormat(field.FORMATO);
}

std::uint32_t HmiImage::pageTableSize() const {
    return static_cast<std::uint32_t>(pages.size() * kRecordSize);
}

// Each string counts its bytes plus a terminating 0, so {"AB", " "} is 5 bytes, the size
// stringBytes produces.
std::uint32_t HmiImage::stringTableSize() const {
    std::uint32_t size = 0;
    for (const auto& s : strings) {
        size += static_cast<std::uint32_t>(s.size() + 1);
    }
    return size;
}

std::vector<std::uint8_t> HmiImage::stringBytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(stringTableSize());
    for (const auto& s : strings) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    return out;
}

std::vector<PageFrame> HmiImage::frames() const {
    std::vector<PageFrame> out;
    out.reserve(pages.size());
    for (const auto& r : pages) {
        out.push_back(framePage(r));
    }
    return out;
}

PageRecord ImagemPagina(const tpagina* page, const ImageContext& context) {
    PageRecord r{};
    // A null page gives an all-zero record. buildHmiImage uses this for numbers that no page has.
    if (page == nullptr) {
        return r;
    }
    const tpagina& p = *page;
    const std::vector<const tcampo*> fields = userFields(p);
    // A cell that a user field covers gets 31. Any other cell gets the page's text character, a
    // space past the end of TEXTO, and 32 for a 0 character.
    for (int i = 0; i < kDisplayCells; ++i) {
        const bool covered = std::any_of(fields.begin(), fields.end(), [&](const tcampo* f) {
            // The span is computed in 64 bits so INICIO + TAMANHO cannot overflow. A field with
            // TAMANHO 0 covers no cell.
            const std::int64_t first = f->INICIO;
            const std::int64_t last = first + static_cast<std::int64_t>(f->TAMANHO) - 1;
            return first <= i && i <= last;
        });
        const char c = static_cast<std::size_t>(i) < p.TEXTO.size()
                           ? p.TEXTO[static_cast<std::size_t>(i)]
                           : ' ';
        r[static_cast<std::size_t>(i)] =
            covered ? 31 : (c == 0 ? 32 : static_cast<std::uint8_t>(c));
    }
    // Event and alarm pages leave bytes 64 to 67 at 0. Bytes 64 and 65 hold the first pages of the
    // OP1 and OP2 groups, and byte 66 holds the next page of the page's own group. Byte 67 holds
    // the previous page, or on a group's first page the CHAMADOPOR page.
    if (!isEventPage(p)) {
        r[64] = firstPageNumber(p.LINK_OP1);
        r[65] = firstPageNumber(p.LINK_OP2);
        if (const tgrupo* g = p.group) {
            for (std::size_t i = 1; i < g->pages.size(); ++i) {
                if (g->pages[i].get() != &p) {
                    continue;
                }
                if (i + 1 < g->pages.size()) {
                    r[66] = pageByte(g->pages[i + 1]->ID_PAGINA);
                }
                if (i > 1) {
                    r[67] = pageByte(g->pages[i - 1]->ID_PAGINA);
                } else if (g->CHAMADOPOR != nullptr) {
                    r[67] = pageByte(g->CHAMADOPOR->ID_PAGINA);
                }
                break;
            }
        }
    }
    // Only the first kFieldRecords fields are written. checkPage reports the excess.
    const std::size_t count = std::min(fields.size(), kFieldRecords);
    for (std::size_t i = 0; i < count; ++i) {
        writeField(r, i, *fields[i], p, context);
    }
    r[kTipoByte] = p.TIPO;
    r[kNivsenByte] = p.NIVSEN;
    if (isEventPage(p)) {
        const AddressResult a = resolveAddress(context.map, p.ENDALARME);
        putWord(r, kAlarmByte, a.status == AddressResult::Status::Ok ? a.address : 0);
    }
    return r;
}

PageFrame framePage(const PageRecord& record) {
    PageFrame f{};
    // The frame is a fixed six-byte head, then the record, then the XOR of kFrameKind and every
    // record byte in the second-last byte, then 21 in the last.
    constexpr std::array<std::uint8_t, 6> head = {99, 0, 1, 0, 153, kFrameKind};
    std::copy(head.begin(), head.end(), f.begin());
    std::uint8_t x = kFrameKind;
    for (std::size_t i = 0; i < kRecordSize; ++i) {
        f[head.size() + i] = record[i];
        x ^= record[i];
    }
    f[kFrameSize - 2] = x;
    f[kFrameSize - 1] = 21;
    return f;
}

const PageRecord& defaultPageRecord() {
    // Built once: a fixed banner text padded with spaces to kPageTextSize, with the rest zero. It
    // is used when highestPageNumber gives 0.
    static const PageRecord record = [] {
        PageRecord r{};
        std::string text = "    DRUMVALE       AUTOMATION";
        text.resize(kPageTextSize, ' ');
        std::copy(text.begin(), text.end(), r.begin());
        return r;
    }();
    return record;
}

HmiImage buildHmiImage(tprog_ihm& program, const ImageContext& context) {
    HmiImage image;
    // startPage is set even when refused numbers stop the build.
    image.startPage = PaginaInicial(program);
    checkNumbers(program, image.diagnostics);
    if (!image.diagnostics.empty()) {
        return image; // nothing is allocated for numbers that are refused
    }

    // The text walk must run before any record is made. It writes each text field's VALMIN and
    // VALMAX, which writeField then sends, and it also changes the fields, so the program is taken
    // non-const.
    TextWalk walk(program, image.strings);
    walk.run();
    walk.runList(GroupList::Event);
    walk.runList(GroupList::Alarm);
    // Too many texts is reported, but the build goes on.
    if (image.strings.size() > kMaxTableTexts) {
        image.diagnostics.push_back({0, 0, kMsgTooManyTexts, std::to_string(image.strings.size())});
    }

    const std::int32_t n = highestPageNumber(program);
    if (n == 0) {
        image.pages.push_back(defaultPageRecord());
    } else {
        // There is one slot per number from 1 to n, indexed by ID_PAGINA, which checkNumbers has
        // kept inside 1 to kMaxPageNumber. The first page met keeps the slot, and every page is
        // checked.
        std::vector<const tpagina*> byNumber(static_cast<std::size_t>(n) + 1, nullptr);
        forEachPage(std::as_const(program), [&](const tpagina& p) {
            const tpagina*& slot = byNumber[static_cast<std::size_t>(p.ID_PAGINA)];
            if (slot == nullptr) {
                slot = &p;
            }
            checkPage(p, context, image.diagnostics);
        });
        image.pages.reserve(static_cast<std::size_t>(n));
        // A number with no page gets the all-zero record from ImagemPagina(nullptr).
        for (std::size_t i = 1; i < byNumber.size(); ++i) {
            image.pages.push_back(ImagemPagina(byNumber[i], context));
        }
    }
    // The checksum is the XOR of the first kChecksumBytes bytes of every record.
    for (const auto& r : image.pages) {
        for (std::size_t i = 0; i < kChecksumBytes; ++i) {
            image.checksum ^= r[i];
        }
    }
    return image;
}

std::vector<PageRecord> TabelaPaginas(tprog_ihm& program, const ImageContext& context) {
    // Each of these three runs the whole build, text walk included, and keeps one part of the
    // result.
    return buildHmiImage(program, context).pages;
}

std::vector<std::string> TabelaTextosIHM(tprog_ihm& program, const ImageContext& context) {
    return buildHmiImage(program, context).strings;
}

std::uint8_t ChecksumIHM(tprog_ihm& program, const ImageContext& context) {
    return buildHmiImage(program, context).checksum;
}

int PaginaInicial(const tprog_ihm& program) {
    const tgrupo* master = program.GRUPOMESTRE;
    // With no master group, or no user page in it, the start page is 1. Otherwise it is the number
    // of the master group's first user page.
    if (master == nullptr || master->userPageCount() == 0) {
        return 1;
    }
    return master->pages[1]->ID_PAGINA;
}

} // namespace velmora::hmi
