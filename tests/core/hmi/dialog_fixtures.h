#pragma once

// Shared pieces of the page and field dialog tests: the limit table a new project sets and a
// small symbol table.

#include "core/operands/operand_limits.h"
#include "core/tables/symbol_table.h"

namespace velmora::hmi::test {

inline OperandLimits projectLimits() {
    OperandLimits l;
    l.bitMemory = 512;
    l.systemBits = 256;
    l.retentiveBitsRam = 512;
    l.retentiveBitsE2prom = 256;
    l.bytes = 512;
    l.systemBytes = 256;
    l.words = 512;
    l.systemWords = 256;
    l.retentiveWordsRam = 256;
    l.retentiveWordsE2prom = 128;
    l.inputWords = 4;
    l.outputWords = 4;
    l.analogInputs = 8;
    l.analogOutputs = 9;
    l.timers = 64;
    l.counters = 64;
    l.fastCounters = 3;
    l.longints = 16;
    return l;
}

inline tables::SymbolTable symbols() {
    tables::SymbolTable t;
    tables::DefineSimbolo(t, "%M7", "LAMPADA");
    tables::DefineSimbolo(t, "%MW3", "M10"); // a symbol spelled like an operand
    tables::DefineSimbolo(t, "%MW8", "VELOC");
    tables::DefineSimbolo(t, "%M900", "FORA"); // an address past the bit memory
    tables::DefineSimbolo(t, "%MB3", "BYTE3");
    return t;
}

} // namespace velmora::hmi::test
