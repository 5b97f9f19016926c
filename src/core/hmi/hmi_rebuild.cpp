/*
 * Rebuilds a panel program from a raw page table of fixed-size records, numbered from 1, and a
 * list of texts. ReconstroiIHM starts a fresh program and hands it to a Rebuild object, whose run
 * places records in passes: the start page's chain, then unreached navigation records whose byte
 * 67 is zero, then event records (TIPO byte 1) and alarm records (TIPO byte 2), each kind into one
 * group. fill walks a chain with an explicit stack, following the next-page byte within a group
 * and the OP1 and OP2 bytes into new linked groups. The shared placed_ flags keep later passes off
 * records already used, and whatever cannot be placed becomes one line in out_.dropped.
 */
#include "core/hmi/hmi_rebuild.h"

#include "core/hmi/hmi_image.h"
#include "core/operands/operand_from_address.h"

#include <algorithm>
#include <vector>

namespace velmora::hmi {

namespace {

class Rebuild {
public:
    // count_ is the number of whole records: a table of two records plus 6 bytes gives count_ 2
    // and one dropped line about the 6 bytes. placed_ has count_ + 1 entries so record numbers
    // index it directly, leaving entry 0 unused.
    Rebuild(std::span<const std::uint8_t> table, const tables::HmiStringTable& strings,
            const MemoryMap& map, std::string_view navigationName, RebuildResult& out)
        : table_(table), strings_(strings), map_(map), nav_(navigationName), out_(out),
          count_(static_cast<int>(table.size() / kRecordSize)),
          placed_(static_cast<std::size_t>(count_) + 1, false) {
        if (table.size() % kRecordSize != 0) {
            drop("the last " + std::to_string(table.size() % kRecordSize) +
                 " bytes do not make a record");
        }
    }

    void run(int start) {
        tprog_ihm& p = out_.program;
        // The start page must be a record number in 1..count_ of a navigation kind; otherwise
        // nothing is placed in this step and no master group comes from it.
        if (start >= 1 && start <= count_ && isNavigation(start)) {
            tgrupo* g = appendGroup(p, GroupList::Navigation, numbered(" - "));
            fill(start, *g);
        } else {
            drop("start page " + std::to_string(start) + ": no master group");
        }
        tgrupo* master = p.GRUPOMESTRE; // the start page's group, or none
        // Records whose byte 67 is nonzero are skipped here; if no chain or later pass places
        // them, the final sweep lists them as not reached.
        for (int n = 1; n <= count_; ++n) {
            if (!placed(n) && isNavigation(n) && byte(n, 67) == 0) {
                tgrupo* g = appendGroup(p, GroupList::Navigation, numbered(" - "));
                fill(n, *g);
            }
        }
        p.GRUPOMESTRE = master; // root groups never become the master
        // The event group is made even when no record has TIPO 1; its number is groupCount + 1 as
        // it stands before the group is appended.
        tgrupo* events = appendGroup(p, GroupList::Event, "Eventos - " + ordinal());
        for (int n = 1; n <= count_; ++n) {
            if (!placed(n) && byte(n, kTipoByte) == 1 && !empty(n)) {
                fill(n, *events);
            }
        }
        tgrupo* alarms = appendGroup(p, GroupList::Alarm, "Alarmes - " + ordinal());
        for (int n = 1; n <= count_; ++n) {
            if (!placed(n) && byte(n, kTipoByte) == 2 && !empty(n)) {
                fill(n, *alarms);
            }
        }
        // Every record still unplaced that holds any nonzero byte is listed with its TIPO byte;
        // all-zero records are skipped without a message.
        for (int n = 1; n <= count_; ++n) {
            if (!placed(n) && !empty(n)) {
                drop("record " + std::to_string(n) + ": not reached (TIPO " +
                     std::to_string(byte(n, kTipoByte)) + ")");
            }
        }
    }

private:
    // A step of the page rule: a record into a group, or a record into a new group linked
    // from a page's key.
    struct Task {
        // Record number from 1, as byte() takes it.
        int record;
        tgrupo* group;   // page task
        tpagina* caller; // link task (group == nullptr)
        // 1 for OP1, 2 for OP2; 0 on page tasks.
        int key;
    };

    // Record n (from 1) starts at (n - 1) * kRecordSize; callers keep n within 1..count_ and at
    // below kRecordSize, as no bound is checked here.
    std::uint8_t byte(int n, std::size_t at) const {
        return table_[static_cast<std::size_t>(n - 1) * kRecordSize + at];
    }
    bool empty(int n) const {
        for (std::size_t i = 0; i < kRecordSize; ++i) {
            if (byte(n, i) != 0) {
                return false;
            }
        }
        return true;
    }
    // Kinds 0, 3 and 4 are navigation pages; an all-zero record never counts, whatever its kind
    // byte.
    bool isNavigation(int n) const {
        const std::uint8_t t = byte(n, kTipoByte);
        return (t == 0 || t == 3 || t == 4) && !empty(n);
    }
    bool placed(int n) const { return placed_[static_cast<std::size_t>(n)]; }
    // The number the next group gets, read before appendGroup runs because it is built as an
    // argument: with groupCount 0, numbered(" - ") gives navigationName + " - 1".
    std::string ordinal() const { return std::to_string(out_.program.groupCount + 1); }
    std::string numbered(std::string_view separator) const {
        return nav_ + std::string(separator) + ordinal();
    }
    void drop(std::string what) { out_.dropped.push_back(std::move(what)); }

    // True when a navigation byte of record `from` may be followed to `to`.
    bool followable(int from, const char* what, int to) {
        // A zero byte means no link and is skipped silently; a number past count_, a record of
        // another kind or one already placed is listed. Example: record 5 with next page 9 in an
        // 8-record table gives "record 5: next page 9 not followed".
        if (to == 0) {
            return false;
        }
        if (to > count_ || !isNavigation(to) || placed(to)) {
            drop("record " + std::to_string(from) + ": " + what + " " + std::to_string(to) +
                 " not followed");
            return false;
        }
        return true;
    }

    void fill(int first, tgrupo& group) {
        // Tasks are popped last in, first out; since each page pushes its next page, then OP2,
        // then OP1, the OP1 branch is built first, then OP2, then the rest of the chain.
        std::vector<Task> stack{{first, &group, nullptr, 0}};
        while (!stack.empty()) {
            const Task t = stack.back();
            stack.pop_back();
            tgrupo* g = t.group;
            if (g == nullptr) {
                // Link tasks are checked only when popped, as a branch built since the push may
                // have placed the target; only then is a new group made and tied to the caller's
                // key.
                if (!followable(t.caller->ID_PAGINA, t.key == 1 ? "OP1" : "OP2", t.record)) {
                    continue;
                }
                g = appendGroup(out_.program, GroupList::Navigation, numbered(" "));
                linkKey(out_.program, *t.caller, t.key, g);
            }
            tpagina* page = placePage(t.record, *g);
            // A page that could not be placed, and any event or alarm page, ends the walk at that
            // page: its link bytes are not followed.
            if (page == nullptr || page->TIPO == 1 || page->TIPO == 2) {
                continue;
            }
            const int n = t.record;
            // The next page stays in the same group g and is checked when pushed, not again when
            // popped.
            if (followable(n, "next page", byte(n, 66))) {
                stack.push_back({byte(n, 66), g, nullptr, 0});
            }
            if (byte(n, 65) != 0) {
                stack.push_back({byte(n, 65), nullptr, page, 2});
            }
            if (byte(n, 64) != 0) {
                stack.push_back({byte(n, 64), nullptr, page, 1});
            }
        }
    }

    tpagina* placePage(int n, tgrupo& g) {
        const std::uint8_t tipo = byte(n, kTipoByte);
        // Kinds above 4 are marked placed though no page is made, so the final sweep does not list
        // the record a second time as not reached.
        if (tipo > 4) {
            drop("record " + std::to_string(n) + ": unknown page kind " + std::to_string(tipo));
            placed_[static_cast<std::size_t>(n)] = true;
            return nullptr;
        }
        tpagina* p = appendPage(out_.program, g, n, "Pag " + std::to_string(n));
        // On this failure the record stays unplaced, so later passes may try it again and the
        // final sweep lists it.
        if (p == nullptr) {
            drop("record " + std::to_string(n) + ": no page number left");
            return nullptr;
        }
        placed_[static_cast<std::size_t>(n)] = true;
        p->DESCRICAO = " ";
        p->TIPO = tipo;
        // The security level is capped at 3: a byte of 9 gives NIVSEN 3.
        p->NIVSEN = std::min<std::uint8_t>(byte(n, kNivsenByte), 3);
        std::string text(kPageTextSize, ' ');
        // The first kPageTextSize bytes of the record are the page text; bytes below 32 become
        // blanks.
        for (std::size_t i = 0; i < kPageTextSize; ++i) {
            const std::uint8_t c = byte(n, i);
            text[i] = c < 32 ? ' ' : static_cast<char>(c);
        }
        p->setTexto(text);
        // Only event and alarm pages take an alarm address, from the little-endian word at
        // kAlarmByte.
        if (tipo == 1 || tipo == 2) {
            p->setEndAlarme(OperandoDoEndereco(map_, word(n, kAlarmByte)));
        }
        for (std::size_t slot = 0; slot < kFieldRecords; ++slot) {
            placeField(n, *p, kFieldArea + slot * kFieldRecordSize);
        }
        return p;
    }

    std::uint16_t word(int n, std::size_t at) const {
        // Little-endian: bytes 0x34 then 0x12 give 0x1234.
        return static_cast<std::uint16_t>(byte(n, at) | (byte(n, at + 1) << 8));
    }

    void placeField(int n, tpagina& p, std::size_t at) {
        // A field slot holds the format code at +0, position code at +1, kind at +3, VALMAX at +4,
        // VALMIN at +6 and the operand address at +8; a code of 0 marks an empty slot and is
        // skipped without a message.
        const std::uint8_t code = byte(n, at);
        if (code == 0) {
            return;
        }
        const std::uint8_t kind = byte(n, at + 3);
        const int inicio = inicioOfPositionCode(byte(n, at + 1));
        const bool bargraph = kind == kFieldBargraph;
        const std::string_view formato = formatOfCode(code);
        const std::string where = "record " + std::to_string(n) + " field " +
                                  std::to_string((at - kFieldArea) / kFieldRecordSize + 1) + ": ";
        if (kind > 7) {
            drop(where + "unknown field kind " + std::to_string(kind));
            return;
        }
        // The bargraph kind and the bargraph format code must come together, and every other code
        // must have a known format, else the field is dropped.
        if (bargraph != (code == kFormatBargraph) || (!bargraph && formato.empty())) {
            drop(where + "unknown format code " + std::to_string(code));
            return;
        }
        if (inicio < 0) {
            drop(where + "unknown position code " + std::to_string(byte(n, at + 1)));
            return;
        }
        tcampo* f = appendField(out_.program, p);
        if (f == nullptr) {
            drop(where + "no field number left");
            return;
        }
        f->INICIO = inicio;
        // Kinds 5, 6 and 7 become edit fields with security level kind - 4, so kind 6 gives an
        // edit field at level 2; kinds 0 to 4 are kept with level 0.
        f->TIPO = kind >= 5 ? std::uint8_t{kFieldEdit} : kind;
        f->NIVSEN = kind >= 5 ? static_cast<std::uint8_t>(kind - 4) : 0;
        f->setFormato(bargraph ? std::string_view{} : formato);
        // A bargraph spans kDisplayColumns; other fields are as wide as their format text.
        f->TAMANHO = bargraph ? kDisplayColumns : static_cast<std::int32_t>(formato.size());
        if (bargraph) {
            p.BARGRAPH = 1;
        }
        f->VALMAX = word(n, at + 4);
        f->VALMIN = word(n, at + 6);
        if (isClockField(*f)) {
            return; // no operand, no texts
        }
        f->setEndereco(OperandoDoEndereco(map_, word(n, at + 8)));
        if (!takesTexts(*f)) {
            return;
        }
        const std::size_t size = strings_.texts.size();
        // Texts VALMIN..VALMAX of the string table fill field slots from 0: VALMIN 3 and VALMAX 5
        // copy texts 3, 4 and 5 into slots 0, 1 and 2. The range must be ordered, end inside the
        // table and hold at most kMaxFieldTexts texts, else none are copied.
        if (f->VALMIN <= f->VALMAX && f->VALMAX < size &&
            f->VALMAX - f->VALMIN < static_cast<int>(kMaxFieldTexts)) {
            for (std::size_t i = f->VALMIN; i <= f->VALMAX; ++i) {
                f->setTexto(i - f->VALMIN, strings_.texts[i]);
            }
        } else {
            drop(where + "texts " + std::to_string(f->VALMIN) + " to " + std::to_string(f->VALMAX) +
                 " are not in the string table");
        }
    }

    // Not owned: the table, string table, memory map and result must outlive the Rebuild, as they
    // do in ReconstroiIHM.
    std::span<const std::uint8_t> table_;
    const tables::HmiStringTable& strings_;
    const MemoryMap& map_;
    std::string nav_;
    RebuildResult& out_;
    int count_;
    std::vector<bool> placed_;
};

} // namespace

RebuildResult ReconstroiIHM(std::span<const std::uint8_t> pageTable, int startPage,
                            const tables::HmiStringTable& strings, const MemoryMap& map,
                            std::string_view navigationName) {
    // out starts from NovoProgramaIHM with an empty dropped list; run fills it through the
    // reference r holds.
    RebuildResult out{NovoProgramaIHM(), {}};
    Rebuild r(pageTable, strings, map, navigationName, out);
    r.run(startPage);
    return out;
}

tables::HmiStringTable splitStringTable(std::span<const std::uint8_t> bytes) {
    // Each byte 0 ends one text, so two zeros in a row give an empty text and text indexes follow
    // their order in the image: bytes 'A', 0, 0, 'B' give "A", "" and "B".
    tables::HmiStringTable t;
    std::string current;
    for (const std::uint8_t b : bytes) {
        if (b == 0) {
            t.texts.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(b));
        }
    }
    if (!current.empty()) {
        t.texts.push_back(current);
    }
    return t;
}

} // namespace velmora::hmi
