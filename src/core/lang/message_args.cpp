/*
 * Maps message numbers to the number of arguments each is filled with, for every message that
 * takes arguments. The pairs sit in one constexpr array in ascending message order, and a
 * static_assert checks that order at compile time. messagesWithArguments exposes the whole array
 * as a span. messageArgumentCount searches it by binary search, and a message absent from the
 * array counts as taking no arguments.
 */
#include "core/lang/message_args.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// Each entry pairs a msg constant with its placeholder count, which must match the header's notes.
// For example, kCheckSummary gets 5 for size, area, checksum, errors and warnings, and
// kSetResetUnmatched gets 3. Entries must stay in ascending message order, with each number at
// most once. A new message goes in numeric order under its range comment, or the build stops at
// the static_assert. Messages used as they stand, such as kLogicLimit or kEraseConfirm, are left
// out, and so messageArgumentCount gives them 0. The element type and size are deduced from the
// initializers, so adding an entry needs no size change.
constexpr std::array kTable = {
    MessageArguments{msg::kPortOpenFailedAtStart, 1},
    MessageArguments{msg::kLogicHeader, 1},
    MessageArguments{msg::kCoilAlreadyUsed, 1},
    MessageArguments{msg::kConfirmDeleteGroup, 1},
    MessageArguments{msg::kConfirmReplaceFile, 1},
    MessageArguments{msg::kConfirmCutLogic, 1},
    MessageArguments{msg::kConfirmDeletePage, 1},
    MessageArguments{msg::kModelMismatch, 2},
    MessageArguments{msg::kPasswordLevel, 1},
    MessageArguments{msg::kConfirmDeleteLogic, 1},
    MessageArguments{msg::kFileCannotRead, 1},
    MessageArguments{msg::kFileDamaged, 2},
    MessageArguments{msg::kFileCannotWrite, 2},
    MessageArguments{msg::kCellsDropped, 2},
    MessageArguments{msg::kTextCleaned, 1},
    MessageArguments{msg::kNotAProject, 1},
    // 466-479: editor and compiler finishing
    MessageArguments{msg::kProgramNotSent, 1},
    MessageArguments{msg::kProgramTooLarge, 2},
    MessageArguments{msg::kJumpNotForward, 2},
    MessageArguments{msg::kNetworkUntranslated, 1},
    MessageArguments{msg::kInstructionFails, 2},
    MessageArguments{msg::kBlockIncomplete, 1},
    MessageArguments{msg::kOperandRepeated, 2},
    MessageArguments{msg::kSetResetUnmatched, 3},
    MessageArguments{msg::kCheckSummary, 5},
    // 480-489: main window state
    // 490-509: panel program model
    MessageArguments{msg::kHmiCannotRead, 2},  // [0] file, [1] reason
    MessageArguments{msg::kHmiFileMissing, 1}, // [0] file
    // 510-529: project commands
    // 530-549: general configuration, program files, recovery
    MessageArguments{msg::kProgramSlotsFull, 1}, // [0] slots
    MessageArguments{msg::kRecoveryWritten, 2},  // [0] error, [1] file
    // 550-569: logic clipboard and blocks
    MessageArguments{msg::kBlockCellsDropped, 1},
    // 570-589: operand search and replace
    MessageArguments{msg::kReplaceDone, 3},
    MessageArguments{msg::kReplaceKind, 2},
    MessageArguments{msg::kReplaceNothing, 1},
    MessageArguments{msg::kXrefLadderPlace, 4},
    MessageArguments{msg::kXrefHmiField, 2},
    MessageArguments{msg::kXrefHmiAlarm, 1},
    MessageArguments{msg::kXrefSymbolRow, 1},
    MessageArguments{msg::kXrefRecipeColumn, 1},
    // 590-609: panel image
    MessageArguments{msg::kHmiPageNumberRange, 1},
    MessageArguments{msg::kHmiPageNumberTwice, 1},
    MessageArguments{msg::kHmiTooManyFields, 1},
    MessageArguments{msg::kHmiTooManyTexts, 1},
    MessageArguments{msg::kHmiFieldNoAddress, 2},
    MessageArguments{msg::kHmiAlarmOperand, 2},
    MessageArguments{msg::kHmiFieldFormat, 2},
    // 610-629: field and page dialogs
    // 630-649: panel editor
    // 650-669: controller link and monitor
    MessageArguments{msg::kHeaderTooManyPages, 2},
    MessageArguments{msg::kHeaderCodeAndPages, 2},
    MessageArguments{msg::kHeaderStringsTooLong, 2},
    MessageArguments{msg::kHeaderSharingTooLong, 2},
    MessageArguments{msg::kHeaderRecipeHeaderLong, 2},
    MessageArguments{msg::kHeaderRecipeDataLong, 2},
    MessageArguments{msg::kHeaderPasswordNotNumber, 2},
    // 670-689: command procedures
    MessageArguments{msg::kHistoryFailed, 2},
    // 690-709: upload decoder
    MessageArguments{msg::kDecodeUnknownOpcode, 1},
    MessageArguments{msg::kDecodeLength, 3},
    MessageArguments{msg::kDecodeNoOperand, 2},
    MessageArguments{msg::kDecodePidBlock, 2},
    MessageArguments{msg::kDecodeOperandMisfit, 3},
    MessageArguments{msg::kDecodeNotBack, 1},
    // 710-729: ladder reconstruction
    MessageArguments{msg::kRebuildNoLadderForm, 1},
    MessageArguments{msg::kRebuildBufferUnset, 1},
    MessageArguments{msg::kRebuildBufferRange, 1},
    MessageArguments{msg::kRebuildCoilTaken, 1},
    MessageArguments{msg::kRebuildNoTimer, 1},
    MessageArguments{msg::kRebuildNoCounter, 1},
    MessageArguments{msg::kRebuildNoFastPreset, 1},
    MessageArguments{msg::kRebuildInputRows, 1},
    MessageArguments{msg::kRebuildNotOperand, 1},
    MessageArguments{msg::kRebuildNotBufferDestination, 1},
    MessageArguments{msg::kRebuildTooManyLogics, 1},
    MessageArguments{msg::kRebuildRefusedRung, 1},
    // 730-749: symbol and recipe tables
    MessageArguments{msg::kRecipeProblemValue, 3},
    MessageArguments{msg::kRecipeProblemOperand, 2},
    MessageArguments{msg::kRecipeProblemCount, 2},
    MessageArguments{msg::kRecipeProblemColumns, 1},
    MessageArguments{msg::kRecipeNoMoreFit, 1},
    // 750-769: PID, clock and sharing table
    MessageArguments{msg::kPidGainRefused, 2},
    MessageArguments{msg::kPidValueRefused, 2},
    MessageArguments{msg::kPidVariableRefused, 2},
    MessageArguments{msg::kSharingProblemFunction, 3},
    MessageArguments{msg::kSharingProblemStation, 3},
    MessageArguments{msg::kSharingProblemAddress, 3},
    MessageArguments{msg::kSharingFunctionRefused, 1},
    MessageArguments{msg::kSharingStationRefused, 1},
    MessageArguments{msg::kSharingAddressRefused, 1},
    // 770-789: download and upload transfers
    MessageArguments{msg::kPresetNoSize, 2},
    MessageArguments{msg::kPresetValueRange, 3},
    MessageArguments{msg::kPresetNoAddress, 2},
    MessageArguments{msg::kDownloadSharingEntry, 1},
    MessageArguments{msg::kDownloadLineWithoutCode, 1},
    MessageArguments{msg::kDownloadStringsTooLong, 1},
    MessageArguments{msg::kTransferBadAnswer, 3},
    MessageArguments{msg::kTransferMapReload, 1},
    MessageArguments{msg::kDownloadHexaWrite, 2},
    MessageArguments{msg::kUploadTooManyPages, 1},
    MessageArguments{msg::kUploadDone, 2},
    MessageArguments{msg::kUploadNotDrawn, 1},
    // 790-809: online monitoring
    // 810-829: forcing
    MessageArguments{msg::kForceRange, 3},
    MessageArguments{msg::kForceNoAddress, 1},
    MessageArguments{msg::kForceListFull, 1},
    MessageArguments{msg::kForcePlacesFull, 2},
    MessageArguments{msg::kForceNoCompile, 1},
    MessageArguments{msg::kForceSent, 2},
    // 830-849: timers and counters configuration
    // 850-869: virtual controller
    // 850-855: virtual controller: run and scan
    MessageArguments{msg::kMachineBadLine, 2},
    MessageArguments{msg::kMachineBadTarget, 3},
    MessageArguments{msg::kMachineLooping, 2},
    MessageArguments{msg::kMachineCallsTooDeep, 2},
    MessageArguments{msg::kMachineNotSimulated, 1},
    // 856-861: virtual controller: state file, control channel, simulate
    // 862-865: virtual controller: panel window
    MessageArguments{msg::kPanelOffer, 1},
    MessageArguments{msg::kPanelNotStarted, 1},
    MessageArguments{msg::kWatchNoAddress, 1},
    MessageArguments{msg::kWatchOutOfRange, 2},
    // 870-889: printing
    MessageArguments{msg::kPrintCannotBegin, 1},
    MessageArguments{msg::kPrintFailed, 1},
    MessageArguments{msg::kPrintBadRange, 1},
    MessageArguments{msg::kPrintPdfCannotWrite, 2},
    // 890-899: packaging
    MessageArguments{msg::kCommandLineFileMissing, 1},
    MessageArguments{msg::kCommandLineFileUnknown, 1},
    MessageArguments{msg::kCommandLineNoProject, 1},
    // 900-909: hardening
    MessageArguments{msg::kStartupFolderProblem, 2},
};

// Runs at compile time over neighbouring pairs; an empty or one-entry table counts as ascending.
constexpr bool ascending() {
    for (std::size_t i = 1; i < kTable.size(); ++i) {
        // Using >= rather than > also rejects two entries with the same number. With such a pair,
        // lower_bound would reach only the first, and the other count would never be used.
        if (kTable[i - 1].message >= kTable[i].message) {
            return false;
        }
    }
    return true;
}
// Fails the build if the table falls out of strict ascending order.
static_assert(ascending(), "the table is searched by binary search");

} // namespace

// The span views a static array, so it stays valid for the whole run and keeps the table's
// ascending order.
std::span<const MessageArguments> messagesWithArguments() {
    return kTable;
}

int messageArgumentCount(int message) {
    // lower_bound returns the first entry whose number is not below message. For 472 it lands on
    // kProgramTooLarge. For 466 (kLogicLimit, not in the table) it lands on the next entry, 471.
    // For anything above 900 it returns end.
    const auto it =
        std::lower_bound(kTable.begin(), kTable.end(), message,
                         [](const MessageArguments& entry, int n) { return entry.message < n; });
    // The equality test tells a hit from the next larger entry. So 472 gives 2, while 466, landing
    // on 471, gives 0, and end also gives 0.
    return it != kTable.end() && it->message == message ? it->count : 0;
}

} // namespace velmora
