/*
 * Builds the project's cross reference, filters it and prints its places. ReferenciaCruzada
 * gathers one OperandUse per use from the program slots (through addProgram), the panel pages, the
 * symbol rows and the recipe grid's first row. It then sorts them by each operand's rank and by
 * the place fields (placeKey). usesOf keeps the uses that match a filter through usesOperand, and
 * placeText turns one use's place into tab-separated text.
 */
#include "core/xref/cross_reference.h"

#include "core/hmi/hmi_program.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/operands/operand_class.h"
#include "core/project/projeto.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace velmora {

namespace {

// A coil's bit operand is written; a Destination or Result field is written in any element family,
// and everything else counts as read.
bool writes(const ladder::ElementKind& kind, ladder::FieldRole role) {
    using ladder::FieldRole;
    return (kind.family == ladder::Family::Coil && role == FieldRole::BitOperand) ||
           role == FieldRole::Destination || role == FieldRole::Result;
}

// Walks logics 1 to count, every second column from 1 below the right rail and each edited row. It
// takes only texts longer than ten bytes whose cellPart is 1, so each element is read from its
// first cell.
void addProgram(std::vector<OperandUse>& uses, const ladder::TPrograma& program, int slot) {
    for (int i = 1; i <= program.count(); ++i) {
        const ladder::TLogica& logic = program.logic(i);
        for (int s = 1; s < ladder::kRightRailColumn; s += 2) {
            for (int r = 0; r < ladder::kEditedRows; ++r) {
                const std::string& text = logic.cell(s, r).text;
                if (text.size() <= 10 || ladder::cellPart(text) != 1) {
                    continue;
                }
                const ladder::ElementKind* kind = ladder::elementOfCell(text);
                if (kind == nullptr) {
                    continue;
                }
                for (std::size_t k = 0; k < kind->fieldSpecs.size(); ++k) {
                    const ladder::FieldRole role = kind->fieldSpecs[k].role;
                    if (!ladder::isOperandRole(role)) {
                        continue;
                    }
                    // Field numbers count from 1: fieldSpecs[0] is field 1.
                    const int field = static_cast<int>(k) + 1;
                    const auto value = ladder::cellField(text, field);
                    // Only values of two or more bytes that start with '%' are kept, so "%" alone
                    // or a value without '%' adds no use.
                    if (!value || value->size() < 2 || value->front() != '%') {
                        continue; // empty, a placeholder or a constant
                    }
                    OperandUse use;
                    use.operand = *value;
                    use.place = OperandUse::Place::Ladder;
                    use.slot = slot;
                    use.logic = i;
                    use.column = ladder::elementColumn(s);
                    use.row = r;
                    use.code = std::string(kind->code);
                    use.field = field;
                    use.written = writes(*kind, role);
                    uses.push_back(std::move(use));
                }
            }
        }
    }
}

// Place comes first, so for one operand ladder uses precede panel, symbol and recipe uses, in the
// enum's order; fields a place does not set keep their defaults and compare equal.
auto placeKey(const OperandUse& u) {
    return std::tie(u.place, u.slot, u.logic, u.column, u.row, u.field, u.page, u.hmiField,
                    u.index);
}

} // namespace

std::vector<OperandUse> ReferenciaCruzada(const project::Project& project,
                                          const ladder::TPrograma& edited) {
    std::vector<OperandUse> uses;
    const int editedSlot = edited.slot;
    // programCount is clamped to 1 ... kProgramSlots; the edited program replaces its slot and is
    // still visited when its slot lies past that range. With programCount 0 and edited.slot 3,
    // slot 1 comes from the record, slot 2 is skipped and slot 3 is the edited one.
    const int slots = std::clamp(project.record.programCount, 1, project::kProgramSlots);
    for (int n = 1; n <= std::max(slots, editedSlot); ++n) {
        if (n == editedSlot) {
            addProgram(uses, edited, n);
        } else if (n <= slots) {
            addProgram(uses, project.record.program(n), n);
        }
    }
    hmi::forEachPage(project.hmi, [&](const hmi::tpagina& page) {
        if (!page.ENDALARME.empty()) {
            OperandUse use;
            use.operand = page.ENDALARME;
            use.place = OperandUse::Place::Hmi;
            use.page = page.ID_PAGINA;
            use.hmiField = -1;
            uses.push_back(std::move(use));
        }
        // The loop starts at index 1, so fields[0] is never listed; fields with an empty address
        // are skipped.
        for (std::size_t f = 1; f < page.fields.size(); ++f) {
            const hmi::tcampo& field = *page.fields[f];
            if (field.ENDERECO.empty()) {
                continue;
            }
            OperandUse use;
            use.operand = field.ENDERECO;
            use.place = OperandUse::Place::Hmi;
            use.page = page.ID_PAGINA;
            use.hmiField = field.ID;
            uses.push_back(std::move(use));
        }
    });
    for (std::size_t r = 0; r < project.symbols.rows.size(); ++r) {
        if (!project.symbols.rows[r].address.empty()) {
            OperandUse use;
            use.operand = project.symbols.rows[r].address;
            use.place = OperandUse::Place::Symbols;
            use.index = static_cast<int>(r) + 1;
            uses.push_back(std::move(use));
        }
    }
    // Only row 0 of each recipe column is read, and only when the grid has rows.
    if (project.recipes.rowCount() > 0) {
        for (int c = 0; c < project.recipes.columns; ++c) {
            if (!project.recipes.cell(c, 0).empty()) {
                OperandUse use;
                use.operand = project.recipes.cell(c, 0);
                use.place = OperandUse::Place::Recipes;
                use.index = c + 1;
                uses.push_back(std::move(use));
            }
        }
    }
    // Operands are ranked once (a program names a few hundred, used thousands of times), so
    // the sort of the uses compares numbers.
    std::unordered_map<std::string_view, int> rank;
    // The map's keys are views of the strings inside uses, so those strings have to stay in place
    // until every rank lookup is done; the moves at the end come after the last lookup.
    for (const OperandUse& use : uses) {
        rank.try_emplace(use.operand, 0);
    }
    std::vector<std::string_view> operands;
    operands.reserve(rank.size());
    for (const auto& entry : rank) {
        operands.push_back(entry.first);
    }
    std::sort(operands.begin(), operands.end(), [](std::string_view a, std::string_view b) {
        const int order = ComparaOperandos(a, b);
        // A result of 2 puts a first; 0 falls back to the texts, so different operands never tie
        // and each distinct text gets its own rank.
        return order != 0 ? order == 2 : a < b; // equal in order, different texts: by text
    });
    for (std::size_t i = 0; i < operands.size(); ++i) {
        rank[operands[i]] = static_cast<int>(i);
    }
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(uses.size());
    for (std::size_t i = 0; i < uses.size(); ++i) {
        order.emplace_back(rank[uses[i].operand], i);
    }
    // Each distinct text has its own rank, so equal ranks mean the same operand and placeKey
    // decides; uses equal in both keys keep no fixed order, because std::sort is not stable.
    std::sort(order.begin(), order.end(), [&uses](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return placeKey(uses[a.second]) < placeKey(uses[b.second]);
    });
    std::vector<OperandUse> sorted;
    sorted.reserve(uses.size());
    for (const auto& entry : order) {
        sorted.push_back(std::move(uses[entry.second]));
    }
    return sorted;
}

// An empty filter matches nothing. Otherwise, a filter without '.' whose TamanhoOperando is
// kNoSize also matches its fields: then "%T5" matches "%T5.Q", but not "%T5." (too short) or
// "%T50.Q" (no '.' after the prefix).
bool usesOperand(std::string_view operand, std::string_view filter) {
    if (filter.empty()) {
        return false;
    }
    if (operand == filter) {
        return true;
    }
    return filter.find('.') == std::string_view::npos && TamanhoOperando(filter) == kNoSize &&
           operand.size() > filter.size() + 1 && operand.substr(0, filter.size()) == filter &&
           operand[filter.size()] == '.';
}

// Copies the matching uses, keeping their order.
std::vector<OperandUse> usesOf(const std::vector<OperandUse>& uses, std::string_view filter) {
    std::vector<OperandUse> out;
    for (const OperandUse& use : uses) {
        if (usesOperand(use.operand, filter)) {
            out.push_back(use);
        }
    }
    return out;
}

std::string placeText(const OperandUse& u) {
    switch (u.place) {
    case OperandUse::Place::Ladder:
        return "ladder\t" + std::to_string(u.slot) + "\t" + std::to_string(u.logic) + "\t" +
               std::to_string(u.column) + "\t" + std::to_string(u.row) + "\t" + u.code + "\t" +
               std::to_string(u.field) + "\t" + (u.written ? "written" : "read");
    case OperandUse::Place::Hmi:
        // A negative hmiField is the page's alarm address, shown as "alarm".
        return "hmi\t" + std::to_string(u.page) + "\t" +
               (u.hmiField < 0 ? std::string("alarm") : std::to_string(u.hmiField));
    case OperandUse::Place::Symbols:
        return "symbols\t" + std::to_string(u.index);
    case OperandUse::Place::Recipes:
        return "recipes\t" + std::to_string(u.index);
    }
    return {};
}

} // namespace velmora
