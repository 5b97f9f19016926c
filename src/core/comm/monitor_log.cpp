/*
 * Formats what the monitor shows. frameRow turns a frame into hex and decimal texts,
 * memoHeaderLines lays out a sent header as labelled lines, and registerHeader stores those lines
 * under a new revision.
 */
#include "core/comm/monitor_log.h"

#include <cstdio>

namespace velmora::comm {

namespace {

// Stops at `to` or at the end of the bytes, whichever comes first. Each byte gives two uppercase
// digits and a blank; for example, 0x3A gives "3A ".
std::string hexRun(const Bytes& bytes, std::size_t from, std::size_t to) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = from; i < to && i < bytes.size(); ++i) {
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 0x0F];
        s += ' ';
    }
    return s;
}

// Pads to two digits but never truncates: 7 gives "07" and 123 gives "123".
std::string twoDigits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

} // namespace

FrameRow frameRow(const Bytes& frame) {
    FrameRow row;
    row.frame = hexRun(frame, 0, frame.size());
    row.funcao = frame.size() > 5 ? twoDigits(frame[5]) : std::string();
    // The data run stops before the last two bytes. Shorter frames leave dados empty.
    if (frame.size() > 8) {
        row.dados = hexRun(frame, 6, frame.size() - 2);
    }
    return row;
}

std::vector<std::string> memoHeaderLines(const TCabecalho& h, const DateTime& now) {
    // The In.IHM line is derived: a programStart of 100 and a programSize of 50 give 150.
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    return {
        "Data     : " + twoDigits(h.day) + "/" + twoDigits(h.month) + "/" + n(h.year),
        "Tempo    : " + twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" +
            twoDigits(now.second),
        "Segundo  : " + n(h.seconds),
        "Minuto   : " + n(h.minutes),
        "Hora     : " + n(h.hours),
        "Dia Sem .: " + n(h.dayOfWeek),
        "Dia      : " + n(h.day),
        "Mes      : " + n(h.month),
        "Ano      : " + n(h.year),
        "In.Prog .: " + n(h.programStart),
        "Tam.Prog.: " + n(h.programSize),
        "In.IHM  .: " + n(h.programStart + h.programSize),
        "Tam.IHM .: " + n(h.hmiSize),
    };
}

// Replaces the previous dump rather than appending to it. The revision bump lets views notice the
// change.
void MonitorLog::registerHeader(const TCabecalho& header, const DateTime& now) {
    headerLines = memoHeaderLines(header, now);
    ++headerRevision;
}

} // namespace velmora::comm
