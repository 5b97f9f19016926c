#pragma once

// What the communication monitor shows: every frame sent and every valid frame received as a
// row of three texts (FRAME, FUNÇÃO, DADOS), the byte count of each port receive event and the
// lines of the last header sent. Each log keeps its newest rows only.

#include "core/comm/cabecalho.h"
#include "core/seams/clock.h"
#include "core/seams/link.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace velmora::comm {

inline constexpr std::size_t kMonitorRows = 10000;

struct FrameRow {
    std::string frame;  // every byte as two hex digits and a blank
    std::string funcao; // the code in decimal, at least two digits
    std::string dados;  // the data bytes (without checksum and end byte), as in `frame`
    bool operator==(const FrameRow&) const = default;
};

FrameRow frameRow(const Bytes& frame);

// A capped list of rows; `revision` changes with every change, for views to follow.
template <typename Row> class CappedLog {
public:
    void add(Row row) {
        rows_.push_back(std::move(row));
        if (rows_.size() > kMonitorRows) {
            rows_.pop_front();
        }
        ++revision_;
    }
    void clear() {
        rows_.clear();
        ++revision_;
    }
    const std::deque<Row>& rows() const { return rows_; }
    std::uint64_t revision() const { return revision_; }

private:
    std::deque<Row> rows_;
    std::uint64_t revision_ = 0;
};

struct MonitorLog {
    CappedLog<FrameRow> sent;             // StrOut
    CappedLog<FrameRow> received;         // StrIn
    CappedLog<std::string> receiveCounts; // Memo1 of "ComPortRxChar"
    std::vector<std::string> headerLines; // MemoHeader
    std::uint64_t headerRevision = 0;

    void RegistraEnviado(const Bytes& frame) { sent.add(frameRow(frame)); }
    void RegistraRecebido(const Bytes& frame) { received.add(frameRow(frame)); }
    void registerReceiveCount(std::size_t bytes) { receiveCounts.add(std::to_string(bytes)); }
    // "Apagar Tabelas": both frame logs emptied.
    void clearTables() {
        sent.clear();
        received.clear();
    }
    // Writes the header dump for a header frame being sent at `now`.
    void registerHeader(const TCabecalho& header, const DateTime& now);
};

// The MemoHeader lines of a header sent at `now`.
std::vector<std::string> memoHeaderLines(const TCabecalho& header, const DateTime& now);

} // namespace velmora::comm
