// The readers of the HMI text form. Objects are found by their header line through an index
// made once (an exact header first, then one that differs in ASCII letter case only); each
// object is read at most once, and the nesting of the form (a group reads the rest of its
// list, then its pages; a page the rest of its list, then its fields) is walked with an
// explicit stack, so no text can loop or exhaust the call stack.
#include "core/hmi/hmi_text.h"

#include "core/lang/message_args.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace velmora::hmi {

namespace {

// Header lines start with this prefix in any ASCII letter case.
constexpr std::string_view kObjectPrefix = "OBJECT ";

bool isHeaderLine(std::string_view line) {
    return line.size() >= kObjectPrefix.size() &&
           text::equalsIgnoreCaseAscii(line.substr(0, kObjectPrefix.size()), kObjectPrefix);
}

bool isNil(std::string_view value) {
    return text::equalsIgnoreCaseAscii(value, "NIL");
}

// Values outside the 32-bit range are refused rather than cut down, so 3000000000 gives no number.
std::optional<std::int32_t> parseInt32(std::string_view value) {
    const auto v = text::parseInteger(value);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
}

// "ID-NOME": the number before the first "-" that follows an optional leading "-".
struct PageRef {
    std::int32_t id = 0;
    std::string nome;
};

// The dash search starts at 1 when the value begins with '-', so a negative number can lead:
// "-3-Menu" gives id -3 and name "Menu", and "12-A-B" gives 12 and "A-B". A value with no such
// dash, an empty one included, gives nothing.
std::optional<PageRef> parsePageRef(std::string_view value) {
    const std::size_t dash = value.find('-', value.empty() || value[0] != '-' ? 0 : 1);
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto id = parseInt32(value.substr(0, dash));
    if (!id) {
        return std::nullopt;
    }
    return PageRef{*id, std::string(value.substr(dash + 1))};
}

struct Refused {
    std::string reason;
};

// enterNamed picks type names by this value, so its order must match that array.
enum class Kind { Program, Group, Page, Field };

// One object being read: its lines run from `cursor` up to `end` (its "END" line).
struct Frame {
    Kind kind;
    std::size_t header;
    // Index of the next line to read.
    std::size_t cursor;
    // Index of the END line, which is never read as an attribute.
    std::size_t end;
    // NEXT lines of a group extend this same list.
    GroupList list = GroupList::Navigation; // of a group
    // Only the pointer for the frame's kind is set; the attribute handlers use it without a null
    // check.
    tgrupo* group = nullptr;
    tpagina* page = nullptr;
    tcampo* field = nullptr;
};

// Reads one text into program_ by walking frames on stack_. Each step reads one attribute line of
// the top frame, and a line naming another object pushes that object's frame, so it is read
// through before the naming object goes on. The first refusal stops the walk, and nothing read so
// far is returned.
class Reader {
public:
    // Bytes below 32 become blanks in every line before anything is read: the project file
    // cannot hold them, and names that differ only there would be one name once saved.
    Reader(const std::vector<std::string>& lines, TextForm form)
        : lines_(printableLines(lines, cleaned_)), form_(form) {
        // The header index must exist before read looks up any object.
        index();
    }

    HmiReadResult read(std::string_view projectName) {
        HmiReadResult result;
        // With no program header, refusal_ is set and header stays empty, so the check below
        // returns before header is used.
        const std::optional<std::size_t> header = programHeader(projectName);
        if (refusal_) {
            return refusedResult();
        }
        if (!enter(Kind::Program, *header, {})) {
            return refusedResult();
        }
        // A refusal mid-way stops the walk with frames still open; the partial program is
        // discarded.
        while (!stack_.empty() && !refusal_) {
            step();
        }
        if (!refusal_) {
            finish(projectName);
        }
        if (refusal_) {
            return refusedResult();
        }
        result.program = std::move(program_);
        return result;
    }

private:
    // ---- the header index ----

    void index() {
        // Each header's END is the first END line after it with no other header between; a header
        // followed by another header before any END keeps npos, and entering it is refused.
        ends_.assign(lines_.size(), std::string_view::npos);
        std::size_t open = std::string_view::npos;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string& line = lines_[i];
            if (isHeaderLine(line)) {
                // emplace does not replace, so when the same header line appears twice only its
                // first copy is ever found. exact_ keys view the strings held in lines_.
                exact_.emplace(line, i);
                folded_.emplace(text::toUpperAscii(line), i);
                // Counts program headers in any letter case; only the first one's line is kept,
                // for the single-program case.
                if (text::endsWithIgnoreCase(line, " : tprog_ihm") && programs_++ == 0) {
                    firstProgram_ = i;
                }
                open = i;
            } else if (isEnd(line) && open != std::string_view::npos) {
                ends_[open] = i;
                open = std::string_view::npos;
            }
        }
    }

    // Project text needs "END" exactly; stand-alone text takes any letter case.
    bool isEnd(std::string_view line) const {
        return form_ == TextForm::Project ? line == "END"
                                          : text::equalsIgnoreCaseAscii(line, "END");
    }

    std::optional<std::size_t> find(std::string_view name, std::string_view type) const {
        // Builds "OBJECT name : type" and tries the exact header first, then an upper-cased match,
        // so "object Page1 : TPAGINA" is still found when no exact header exists.
        std::string sought(kObjectPrefix);
        sought.append(name).append(" : ").append(type);
        if (const auto it = exact_.find(sought); it != exact_.end()) {
            return it->second;
        }
        if (const auto it = folded_.find(text::toUpperAscii(sought)); it != folded_.end()) {
            return it->second;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> programHeader(std::string_view projectName) {
        // An empty project name goes straight to PROG_IHM.
        if (!projectName.empty()) {
            if (auto h = find(projectName, "tprog_ihm")) {
                return h;
            }
        }
        if (auto h = find("PROG_IHM", "tprog_ihm")) {
            return h;
        }
        // The last resort is a single program header of any name; zero or several leave the text
        // refused.
        if (programs_ == 1) {
            return firstProgram_;
        }
        refuse(programs_ == 0 ? "no program object (OBJECT PROG_IHM : tprog_ihm)"
                              : "two program objects, none named PROG_IHM");
        return std::nullopt;
    }

    // ---- refusals ----

    void refuse(std::string reason) {
        // Only the first refusal is kept; later ones, raised while handlers return, do not
        // overwrite it.
        if (!refusal_) {
            refusal_ = Refused{std::move(reason)};
        }
    }
    // Names the object being read and the line (counted from 1 in the text given).
    void refuseAt(const Frame& f, std::size_t line, std::string_view what) {
        refuse("\"" + lines_[f.header] + "\", line " + std::to_string(line + 1) + ": " +
               std::string(what));
    }
    HmiReadResult refusedResult() const {
        HmiReadResult r;
        // Every refusal carries the same message number; the reason tells them apart.
        r.message = msg::kHmiCannotRead;
        r.reason = refusal_ ? refusal_->reason : std::string("refused");
        return r;
    }

    // Starts reading the object with header line `header`.
    bool enter(Kind kind, std::size_t header, Frame frame) {
        // read_ holds header line indexes, so an object reached a second time, whether by a
        // looping NEXT chain or by two references, refuses the whole text.
        if (!read_.insert(header).second) {
            refuse("\"" + lines_[header] + "\" (line " + std::to_string(header + 1) +
                   ") is read twice: a NEXT chain or a link loops");
            return false;
        }
        if (ends_[header] == std::string_view::npos) {
            refuse("\"" + lines_[header] + "\" (line " + std::to_string(header + 1) +
                   ") has no END line");
            return false;
        }
        frame.kind = kind;
        frame.header = header;
        // The object's attributes are the lines strictly between its header and its END.
        frame.cursor = header + 1;
        frame.end = ends_[header];
        stack_.push_back(frame);
        return true;
    }

    // Reads the object named by a reference on line `line` of the object `f`.
    bool enterNamed(const Frame& f, std::size_t line, Kind kind, std::string_view name,
                    Frame child) {
        // Indexed by Kind, so this order must stay Program, Group, Page, Field.
        static constexpr std::array<std::string_view, 4> types = {"tprog_ihm", "tgrupo", "tpagina",
                                                                  "tcampo"};
        const auto header = find(name, types[static_cast<std::size_t>(kind)]);
        if (!header) {
            refuseAt(f, line,
                     "no object \"OBJECT " + std::string(name) + " : " +
                         std::string(types[static_cast<std::size_t>(kind)]) + "\"");
            return false;
        }
        return enter(kind, *header, child);
    }

    // ---- one attribute line ----

    void step() {
        Frame& top = stack_.back();
        // An object is done when its cursor reaches its END line; popping returns to the object
        // that named it, which goes on from its next line.
        if (top.cursor >= top.end) {
            stack_.pop_back();
            return;
        }
        // The cursor moves on before the line is handled, since a handler may push a child, and
        // the push can leave top dangling.
        const std::size_t lineNo = top.cursor++;
        const Frame f = top; // the stack may grow below
        const std::string_view line = lines_[lineNo];
        // The first two characters are skipped; the key is the text before the first '=',
        // upper-cased, less its last character. For "  Tipo = 3", rest is "Tipo = 3", key "TIPO"
        // and value "3".
        const std::string_view rest = line.size() > 2 ? line.substr(2) : std::string_view();
        const std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos) {
            refuseAt(f, lineNo, "an attribute line without \"=\"");
            return;
        }
        std::string key = text::toUpperAscii(rest.substr(0, eq));
        if (!key.empty()) {
            key.pop_back();
        }
        const std::size_t v = rest.find("= ");
        // A line with "=" but no "= " gives an empty value rather than a refusal.
        const std::string_view value =
            v == std::string_view::npos ? std::string_view() : rest.substr(v + 2);
        // Keys a handler does not know are passed over without a refusal.
        switch (f.kind) {
        case Kind::Program:
            programAttribute(f, lineNo, key, value);
            break;
        case Kind::Group:
            groupAttribute(f, lineNo, key, value);
            break;
        case Kind::Page:
            pageAttribute(f, lineNo, key, value);
            break;
        case Kind::Field:
            fieldAttribute(f, lineNo, key, value);
            break;
        }
    }

    std::optional<std::int32_t> number(const Frame& f, std::size_t line, std::string_view value,
                                       long long low = std::numeric_limits<std::int32_t>::min(),
                                       long long high = std::numeric_limits<std::int32_t>::max()) {
        // Refuses both text that is not a 32-bit number and numbers outside low..high; the
        // callers' targets are then left as they were.
        const auto n = parseInt32(value);
        if (!n) {
            refuseAt(f, line, "\"" + std::string(value) + "\" is not a number");
            return std::nullopt;
        }
        if (*n < low || *n > high) {
            refuseAt(f, line,
                     std::string(value) + " is outside " + std::to_string(low) + " ... " +
                         std::to_string(high));
            return std::nullopt;
        }
        return n;
    }
    void byte(const Frame& f, std::size_t line, std::string_view value, std::uint8_t& target) {
        // Only 0..255 is accepted.
        if (const auto n = number(f, line, value, 0, 255)) {
            target = static_cast<std::uint8_t>(*n);
        }
    }
    void word(const Frame& f, std::size_t line, std::string_view value, std::uint16_t& target) {
        if (const auto n = number(f, line, value)) {
            // Any 32-bit number is taken and cut to its low 16 bits: -1 gives 65535 and 70000
            // gives 4464.
            target = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*n) & 0xFFFFu);
        }
    }

    void programAttribute(const Frame& f, std::size_t line, const std::string& key,
                          std::string_view value) {
        // Indexed by each GroupList's value, so the order must follow that enumeration.
        static constexpr std::array<std::string_view, 3> heads = {"HEADER_NAV", "HEADER_EVE",
                                                                  "HEADER_ALA"};
        for (const GroupList l : kGroupLists) {
            if (key != heads[static_cast<std::size_t>(l)]) {
                continue;
            }
            // NIL leaves the list empty; finish then gives it a default head.
            if (isNil(value)) {
                return;
            }
            GroupVector& list = program_.list(l);
            // A list that already holds a group had its head given earlier.
            if (!list.empty()) {
                refuseAt(f, line, key + " given twice");
                return;
            }
            // The group is appended before its object is read, so the NEXT check in groupAttribute
            // finds it last in the list.
            tgrupo* g = claimOrCreate(value, l);
            Frame child;
            child.list = l;
            child.group = g;
            enterNamed(f, line, Kind::Group, g->name, child);
            return;
        }
        if (key == "GRUPOMESTRE") {
            // Only the name is kept here; finish looks it up once every group is known.
            master_ = isNil(value) ? std::nullopt : std::optional<std::string>(value);
        } else if (key == "QTDE_CAMPO") {
            if (const auto n = number(f, line, value)) {
                // Kept aside; finish raises it to the highest field number present.
                storedFieldCount_ = *n;
            }
        } else if (key == "QTDEPAGINAS") {
            if (const auto n = number(f, line, value)) {
                program_.QTDEPAGINAS = *n;
            }
        }
    }

    void groupAttribute(const Frame& f, std::size_t line, const std::string& key,
                        std::string_view value) {
        tgrupo& g = *f.group;
        if (key == "TIPO") {
            byte(f, line, value, g.TIPO);
        } else if (key == "NEXT") {
            if (isNil(value)) {
                return;
            }
            GroupVector& list = program_.list(f.list);
            // NEXT is accepted only while this group is still last in its list; once one NEXT has
            // appended a group after it, another is refused.
            if (list.empty() || list.back().get() != &g) {
                refuseAt(f, line, "NEXT given twice");
                return;
            }
            // A NEXT naming a group already read makes a new group of that name, and enterNamed
            // then meets the header already in read_ and refuses the text.
            tgrupo* next = claimOrCreate(value, f.list);
            Frame child;
            child.list = f.list;
            child.group = next;
            enterNamed(f, line, Kind::Group, next->name, child);
        } else if (key == "HEADERPAG") {
            if (isNil(value)) {
                return;
            }
            // HEADERPAG may start the page chain only once.
            if (!g.pages.empty()) {
                refuseAt(f, line, "HEADERPAG given twice");
                return;
            }
            addPage(f, line, g, value);
        }
    }

    void addPage(const Frame& f, std::size_t line, tgrupo& g, std::string_view value) {
        // The value holds a page number and name such as "12-Menu"; the page takes its group's
        // TIPO unless a TIPO line of the page sets another.
        const auto ref = parsePageRef(value);
        if (!ref) {
            refuseAt(f, line, "\"" + std::string(value) + "\" is not a page number and name");
            return;
        }
        auto page = std::make_unique<tpagina>();
        page->ID_PAGINA = ref->id;
        page->NOME = ref->nome;
        page->TIPO = g.TIPO;
        page->group = &g;
        tpagina* added = page.get();
        // The page joins its group before its object is read, so the NEXT check in pageAttribute
        // finds it last.
        g.pages.push_back(std::move(page));
        Frame child;
        child.page = added;
        // The page object is looked up by the name objectName builds from the number and name just
        // set.
        enterNamed(f, line, Kind::Page, added->objectName(), child);
    }

    void pageAttribute(const Frame& f, std::size_t line, const std::string& key,
                       std::string_view value) {
        tpagina& p = *f.page;
        if (key == "TEXTO") {
            p.setTexto(value);
        } else if (key == "QTDE_CAMPOS") {
            if (const auto n = number(f, line, value)) {
                p.QTDE_CAMPOS = *n;
            }
        } else if (key == "ID_PAGINA") {
            if (const auto n = number(f, line, value)) {
                p.ID_PAGINA = *n;
            }
        } else if (key == "NOME") {
            p.NOME = std::string(value);
        } else if (key == "DESCRICAO") {
            p.DESCRICAO = std::string(value);
        } else if (key == "TIPO") {
            byte(f, line, value, p.TIPO);
        } else if (key == "BARGRAPH") {
            byte(f, line, value, p.BARGRAPH);
        } else if (key == "NIVSEN") {
            byte(f, line, value, p.NIVSEN);
        } else if (key == "ENDALARME") {
            p.setEndAlarme(value);
        } else if (key == "NEXT") {
            if (isNil(value)) {
                return;
            }
            // As with groups, NEXT only extends the chain while this page is the group's last
            // page.
            if (p.group->pages.back().get() != &p) {
                refuseAt(f, line, "NEXT given twice");
                return;
            }
            addPage(f, line, *p.group, value);
        } else if (key == "HEADERCAMPO") {
            if (isNil(value)) {
                return;
            }
            // HEADERCAMPO may start the field chain only once.
            if (!p.fields.empty()) {
                refuseAt(f, line, "HEADERCAMPO given twice");
                return;
            }
            addField(f, line, p, value);
        } else if (key == "LINK_OP1" || key == "LINK_OP2") {
            if (isNil(value)) {
                return;
            }
            // Each key links once; a link may name a group no list has reached yet, which then
            // waits in called_ until a list head or NEXT claims it.
            tgrupo*& link = key == "LINK_OP1" ? p.LINK_OP1 : p.LINK_OP2;
            if (link != nullptr) {
                refuseAt(f, line, key + " given twice");
                return;
            }
            tgrupo* target = linkTarget(value);
            // A group may be called by one page only; CHAMADOPOR points back to that page.
            if (target->CHAMADOPOR != nullptr) {
                refuseAt(f, line, "group " + target->name + " is called by two links");
                return;
            }
            link = target;
            target->CHAMADOPOR = &p;
        }
    }

    void addField(const Frame& f, std::size_t line, tpagina& p, std::string_view value) {
        // A field object is named by its number; a value that is not a number refuses the text
        // through number().
        const auto id = number(f, line, value);
        if (!id) {
            return;
        }
        // Field numbers are unique across the whole program, not only within a page.
        if (!fieldNumbers_.insert(*id).second) {
            refuseAt(f, line, "field " + std::to_string(*id) + " is given twice");
            return;
        }
        auto field = std::make_unique<tcampo>();
        field->ID = *id;
        field->page = &p;
        tcampo* added = field.get();
        p.fields.push_back(std::move(field));
        Frame child;
        child.field = added;
        enterNamed(f, line, Kind::Field, std::to_string(*id), child);
    }

    void fieldAttribute(const Frame& f, std::size_t line, const std::string& key,
                        std::string_view value) {
        tcampo& c = *f.field;
        if (key == "INICIO") {
            // INICIO must be a display cell from 0 to kDisplayCells - 1; TAMANHO may run from 0 up
            // to kDisplayColumns.
            if (const auto n = number(f, line, value, 0, kDisplayCells - 1)) {
                c.INICIO = *n;
            }
        } else if (key == "TAMANHO") {
            if (const auto n = number(f, line, value, 0, kDisplayColumns)) {
                c.TAMANHO = *n;
            }
        } else if (key == "TIPO") {
            byte(f, line, value, c.TIPO);
        } else if (key == "NIVSEN") {
            byte(f, line, value, c.NIVSEN);
        } else if (key == "VALMAX") {
            word(f, line, value, c.VALMAX);
        } else if (key == "VALMIN") {
            word(f, line, value, c.VALMIN);
        } else if (key == "ENDERECO") {
            c.setEndereco(value);
        } else if (key == "FORMATO") {
            c.setFormato(value);
        } else if (key.size() >= 2 && key.compare(0, 2, "S[") == 0) {
            const std::size_t close = key.find(']');
            const std::string digits =
                close == std::string::npos ? std::string() : key.substr(2, close - 2);
            if (!text::isDigits(digits)) {
                refuseAt(f, line, "\"" + key + "\" is not a text index");
                return;
            }
            const auto n = text::parseInteger(digits);
            // Indexes from kMaxFieldTexts up are refused.
            if (!n || *n >= static_cast<long long>(kMaxFieldTexts)) {
                refuseAt(f, line, key + ": a field holds texts 0 ... 300 only");
                return;
            }
            // S grows to the index + 1 entries and counts that many, as the rising order of
            // the written lines expects.
            const std::size_t i = static_cast<std::size_t>(*n);
            // A lower index after a higher one cuts S back: S[5] then S[2] leaves three entries.
            c.S.resize(i + 1);
            c.setTexto(i, value);
        } else if (key == "NEXT") {
            if (isNil(value)) {
                return;
            }
            // Fields follow the same chain rule: NEXT only while this field is its page's last.
            if (c.page->fields.back().get() != &c) {
                refuseAt(f, line, "NEXT given twice");
                return;
            }
            addField(f, line, *c.page, value);
        }
    }

    // ---- groups ----

    // A group named by a list head or a NEXT line: the one waiting in the called-group list
    // when a link named it first, else a new one; appended to list `l`.
    tgrupo* claimOrCreate(std::string_view value, GroupList l) {
        // Names are cut to kGroupNameCapacity before any match, so two names alike in their first
        // kGroupNameCapacity characters find the same group.
        const std::string name = text::cut(value, kGroupNameCapacity);
        std::unique_ptr<tgrupo> group;
        const std::size_t i = findIn(called_, name);
        if (i < called_.size()) {
            // A group a link named first keeps its CHAMADOPOR pointer as it moves from called_
            // into the list.
            group = std::move(called_[i]);
            called_.erase(called_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            group = std::make_unique<tgrupo>();
            // A new group's TIPO is the list's enumeration value.
            group->TIPO = static_cast<std::uint8_t>(l);
        }
        group->name = name;
        tgrupo* g = group.get();
        program_.list(l).push_back(std::move(group));
        return g;
    }

    // The group a key links to: one read so far in any list, else one waiting in the
    // called-group list, else a new one that waits there.
    tgrupo* linkTarget(std::string_view value) {
        const std::string name = text::cut(value, kGroupNameCapacity);
        // The exact pass covers every list and called_ before the letter-case pass, so an exact
        // match anywhere wins over a case match.
        for (const bool exact : {true, false}) {
            for (auto& list : program_.lists) {
                for (auto& g : list) {
                    if (exact ? g->name == name : text::equalsIgnoreCaseAscii(g->name, name)) {
                        return g.get();
                    }
                }
            }
            for (auto& g : called_) {
                if (exact ? g->name == name : text::equalsIgnoreCaseAscii(g->name, name)) {
                    return g.get();
                }
            }
        }
        // The new group has no list yet; finish refuses the text if nothing claims it.
        auto group = std::make_unique<tgrupo>();
        group->name = name;
        called_.push_back(std::move(group));
        return called_.back().get();
    }

    static std::size_t findIn(const GroupVector& groups, std::string_view name) {
        // Exact match first, letter-case match second; groups.size() means none.
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i]->name == name) {
                return i;
            }
        }
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (text::equalsIgnoreCaseAscii(groups[i]->name, name)) {
                return i;
            }
        }
        return groups.size();
    }

    // ---- after the last line ----

    void finish(std::string_view projectName) {
        // A group still waiting was linked from a page but never named by a list head or NEXT.
        if (!called_.empty()) {
            refuse("group " + called_.front()->name +
                   " is linked from a page but is in no group list");
            return;
        }
        for (const GroupList l : kGroupLists) {
            if (program_.list(l).empty()) {
                // A list whose head was NIL or never given gets a default head group from
                // makeHeaderGroup.
                program_.list(l).push_back(makeHeaderGroup(l));
            }
        }
        std::unordered_set<std::string> groupNames;
        std::unordered_set<std::string> pageNames;
        for (const auto& list : program_.lists) {
            for (const auto& g : list) {
                // Names are compared exactly here, so groups whose names differ only in letter
                // case pass this check.
                if (!groupNames.insert(g->name).second) {
                    refuse("two groups are named " + g->name);
                    return;
                }
                for (const auto& p : g->pages) {
                    if (!pageNames.insert(p->objectName()).second) {
                        refuse("two pages are numbered and named " + p->objectName());
                        return;
                    }
                }
            }
        }
        if (master_) {
            GroupVector& nav = program_.list(GroupList::Navigation);
            const std::size_t i = findIn(nav, *master_);
            // The master must be in the navigation list and cannot be its head: a GRUPOMESTRE
            // naming the head group, or no group, leaves no master. Without a GRUPOMESTRE line the
            // program keeps its own default.
            program_.GRUPOMESTRE = i > 0 && i < nav.size() ? nav[i].get() : nullptr;
        }
        // QTDE_CAMPO never falls below the highest field number: a stored 10 with field 14 present
        // gives 14.
        program_.QTDE_CAMPO = std::max(storedFieldCount_, highestFieldNumber(program_));
        program_.groupCount = static_cast<std::int32_t>(userGroupCount(program_));
        // The program takes the project's name cut to kProgramNameCapacity, or kDefaultProgramName
        // when none is given.
        program_.name = projectName.empty() ? std::string(kDefaultProgramName)
                                            : text::cut(projectName, kProgramNameCapacity);
    }

    static const std::vector<std::string>& printableLines(const std::vector<std::string>& lines,
                                                          std::vector<std::string>& cleaned) {
        // The copy is made only when some line holds a byte below 32; otherwise the caller's lines
        // are used in place and must outlive the Reader.
        const auto control = [](const std::string& l) {
            return std::any_of(l.begin(), l.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 32; });
        };
        if (std::none_of(lines.begin(), lines.end(), control)) {
            return lines;
        }
        cleaned = lines;
        for (auto& l : cleaned) {
            for (char& c : l) {
                c = static_cast<unsigned char>(c) < 32 ? ' ' : c;
            }
        }
        return cleaned;
    }

    std::vector<std::string> cleaned_; // declared before lines_, which may refer to it
    const std::vector<std::string>& lines_;
    TextForm form_;
    // Keys view strings in lines_, so lines_ must not change after index().
    std::unordered_map<std::string_view, std::size_t> exact_;
    std::unordered_map<std::string, std::size_t> folded_;
    std::vector<std::size_t> ends_;
    std::size_t programs_ = 0;
    // npos while no program header has been seen.
    std::size_t firstProgram_ = std::string_view::npos;

    tprog_ihm program_ = emptyLists();
    // Groups a link named before any list head or NEXT did.
    GroupVector called_;
    std::vector<Frame> stack_;
    // Header line indexes of objects already entered.
    std::unordered_set<std::size_t> read_;
    std::unordered_set<std::int32_t> fieldNumbers_;
    std::optional<std::string> master_;
    std::int32_t storedFieldCount_ = 0;
    std::optional<Refused> refusal_;

    // The lists fill as the text names their heads; unnamed heads get defaults at the end.
    static tprog_ihm emptyLists() {
        tprog_ihm p;
        for (auto& list : p.lists) {
            list.clear();
        }
        return p;
    }
};

} // namespace

HmiReadResult readHmiLines(const std::vector<std::string>& lines, TextForm form,
                           std::string_view projectName) {
    // Each call builds its own Reader, so no state carries over between texts.
    return Reader(lines, form).read(projectName);
}

HmiReadResult LeLinhasIHM(const std::vector<std::string>& lines, std::string_view projectName) {
    return readHmiLines(lines, TextForm::Project, projectName);
}

HmiReadResult leLinhasIHMAvulso(const std::vector<std::string>& lines,
                                std::string_view projectName) {
    return readHmiLines(lines, TextForm::StandAlone, projectName);
}

HmiReadResult ImportaIHM(const std::filesystem::path& path, std::string_view projectName) {
    const auto lines = text::readLines(path);
    // An unreadable file gives kFileCannotRead with an empty reason and no program.
    if (!lines) {
        HmiReadResult r;
        r.message = msg::kFileCannotRead;
        return r;
    }
    return leLinhasIHMAvulso(*lines, projectName);
}

} // namespace velmora::hmi
