// The PID dialog's form on arbitrary first-cell texts: the boxes filled, then OK with the boxes
// as filled or with some typed over. Nothing may crash; OK either refuses (naming a box, the
// text not built) or builds a cell of at most 200 characters whose number is %PID0 ... %PID3,
// and the built cell, filled and confirmed again unchanged, gives itself back.
//
// Input: the first byte picks the decimal separator; then lines: the cell text, then lines
// "K=TEXT" typing TEXT into box K (K a letter from 'a', box 0 ... 12).
#include "core/comm/pid_form.h"
#include "core/ladder/model/cell.h"
#include "core/ladder/model/program.h"
#include "core/operands/operand_limits.h"
#include "core/text/line_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace velmora;

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

const OperandTables& tables() {
    static const OperandTables t = [] {
        OperandTables o;
        for (std::size_t i = 0; i < kMapKeyCount; ++i) {
            const auto key = static_cast<MapKey>(i);
            o.map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x2000 : 0x100;
        }
        o.limits = LimitesOperandos(o.map);
        return o;
    }();
    return t;
}

// PID 1 stands in logic 2; the form edits the PID of logic 1 at column 5, row 0.
const ladder::TPrograma& program() {
    static const ladder::TPrograma p = [] {
        ladder::TPrograma q;
        ladder::setLogicCount(q, 3);
        q.logic(2).element(5, 2).set("PID1001000#%PID1#0#0#0#0#0#255#%#0#255#%#0#4095");
        return q;
    }();
    return p;
}

bool numbered(const std::string& text) {
    const auto id = ladder::cellField(text, 1);
    return id && id->size() == 5 && id->starts_with("%PID") && (*id)[4] >= '0' && (*id)[4] <= '3';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto lines = text::splitLines(bytes);
    const std::string cell = lines.empty() ? std::string() : lines[0];
    const ladder::EntryContext where{tables(), program(), 1, 5, 0};

    comm::PidBoxes boxes = comm::preenchePid(cell, separator);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.size() >= 2 && l[1] == '=' && l[0] >= 'a' && l[0] < 'a' + comm::kPidBoxes) {
            boxes[static_cast<std::size_t>(l[0] - 'a')] = l.substr(2);
        }
    }
    const comm::PidResult r = comm::confirmaPid(cell, boxes, where);
    if (!r.accepted) {
        check(r.text.empty() && r.message != 0 && r.box >= comm::SEID && r.box < comm::kPidBoxes);
        return 0;
    }
    check(r.text.size() <= comm::kPidCellMax);
    check(numbered(r.text));
    // The built cell, opened again and confirmed unchanged, is the same cell.
    const comm::PidResult again =
        comm::confirmaPid(r.text, comm::preenchePid(r.text, separator), where);
    check(again.accepted && again.text == r.text);
    return 0;
}
