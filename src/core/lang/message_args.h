#pragma once

#include <span>

namespace velmora {

// The messages that are filled with arguments. Call sites use these names, and the language
// file test checks every shipped text against the counts below: a text that lacks a
// placeholder its caller fills makes the whole lookup fail.
namespace msg {
inline constexpr int kPortOpenFailedAtStart = 1; // [0] port name
inline constexpr int kLogicHeader = 11;          // [0] logic number, three digits
inline constexpr int kCoilAlreadyUsed = 215;     // [0] logic where the operand was found
inline constexpr int kConfirmDeleteGroup = 240;  // [0] the group's tree-node text
inline constexpr int kConfirmReplaceFile = 243;  // [0] file name
inline constexpr int kConfirmCutLogic = 244;     // [0] logic number
inline constexpr int kConfirmDeletePage = 246;   // [0] the page's tree-node text
inline constexpr int kModelMismatch = 260;       // [0] controller model, [1] project model
inline constexpr int kPasswordLevel = 432;       // [0] level "1", "2" or "3"
inline constexpr int kConfirmDeleteLogic = 453;  // [0] logic number
inline constexpr int kFileCannotRead = 460;      // [0] file
inline constexpr int kFileDamaged = 461;         // [0] file, [1] section left open
inline constexpr int kFileCannotWrite = 462;     // [0] file, [1] reason
inline constexpr int kCellsDropped = 463;        // [0] logic, [1] the cells as (row,column) ...
inline constexpr int kTextCleaned = 464;         // [0] section whose control characters went
inline constexpr int kNotAProject = 465;         // [0] file
// 466-479: editor and compiler finishing
inline constexpr int kLogicLimit = 466;          // the program holds 999 logics
inline constexpr int kInsertSplits = 467;        // insert row/column would split an element
inline constexpr int kInsertNoRoom = 468;        // insert row/column would push cells out
inline constexpr int kInvalidCharacter = 469;    // a typed value no cell can keep
inline constexpr int kOperandsCleared = 470;     // re-coding cleared operands
inline constexpr int kProgramNotSent = 471;      // [0] program name
inline constexpr int kProgramTooLarge = 472;     // [0] code bytes, [1] area bytes
inline constexpr int kJumpNotForward = 473;      // [0] target logic, [1] last logic
inline constexpr int kNetworkUntranslated = 474; // [0] row where the network starts
inline constexpr int kInstructionFails = 475;    // [0] instruction, [1] what fails in it
inline constexpr int kBlockIncomplete = 476;     // [0] the block's operand
inline constexpr int kOperandRepeated = 477;     // [0] operand, [1] logic
inline constexpr int kSetResetUnmatched = 478;   // [0] operand, [1] "Set"/"Reset", [2] the other
inline constexpr int kCheckSummary = 479;        // [0] size, [1] area, [2] checksum, [3] errors,
                                                 // [4] warnings
// 480-489: main window state
// 490-509: panel program model
inline constexpr int kHmiCannotRead = 490;  // [0] file, [1] why the panel program was refused
inline constexpr int kHmiFileMissing = 491; // [0] the panel program file the project names
// 510-529: project commands
// 530-549: general configuration, program files, recovery
inline constexpr int kProgramSlotsFull = 536; // [0] the number of program slots
inline constexpr int kRecoveryWritten = 537;  // [0] the error, [1] the recovery file
// 550-569: logic clipboard and blocks
inline constexpr int kBlockCellsDropped = 552; // [0] logic/row/column of each cell left out
// 570-589: operand search and replace
inline constexpr int kReplaceDone = 570;      // [0] current address, [1] new address, [2] changes
inline constexpr int kReplaceKind = 572;      // [0] current address, [1] new address
inline constexpr int kReplaceNothing = 573;   // [0] current address
inline constexpr int kXrefLadderPlace = 585;  // [0] slot, [1] logic, [2] column, [3] row
inline constexpr int kXrefHmiField = 586;     // [0] page, [1] field ID
inline constexpr int kXrefHmiAlarm = 587;     // [0] page
inline constexpr int kXrefSymbolRow = 588;    // [0] row
inline constexpr int kXrefRecipeColumn = 589; // [0] column
// 590-609: panel image
inline constexpr int kHmiPageNumberRange = 590; // [0] page (number-name)
inline constexpr int kHmiPageNumberTwice = 591; // [0] page number
inline constexpr int kHmiTooManyFields = 592;   // [0] page (number-name)
inline constexpr int kHmiTooManyTexts = 593;    // [0] number of texts
inline constexpr int kHmiFieldNoAddress = 594;  // [0] page (number-name), [1] operand
inline constexpr int kHmiAlarmOperand = 595;    // [0] page (number-name), [1] ENDALARME
inline constexpr int kHmiFieldFormat = 596;     // [0] page (number-name), [1] FORMATO
// 610-629: field and page dialogs
// 630-649: panel editor
// 650-669: controller link and monitor
inline constexpr int kHeaderTooManyPages = 650;      // [0] pages, [1] the most that fit
inline constexpr int kHeaderCodeAndPages = 651;      // [0] bytes, [1] bytes that fit
inline constexpr int kHeaderStringsTooLong = 652;    // [0] bytes, [1] bytes that fit
inline constexpr int kHeaderSharingTooLong = 653;    // [0] bytes, [1] bytes that fit
inline constexpr int kHeaderRecipeHeaderLong = 654;  // [0] bytes, [1] bytes that fit
inline constexpr int kHeaderRecipeDataLong = 655;    // [0] bytes, [1] bytes that fit
inline constexpr int kHeaderPasswordNotNumber = 656; // [0] level, [1] the password
// 670-689: command procedures
inline constexpr int kEraseConfirm = 670;  // Yes/No before the controller's memory is erased
inline constexpr int kHistoryFailed = 671; // [0] the history file, [1] why
// 690-709: upload decoder
inline constexpr int kDecodeEmptyLine = 690;     // the code line has no byte
inline constexpr int kDecodeUnknownOpcode = 691; // [0] opcode
inline constexpr int kDecodeLength = 692;        // [0] opcode, [1] bytes, [2] lengths possible
inline constexpr int kDecodeNoOperand = 693;     // [0] address (4 hex digits), [1] byte position
inline constexpr int kDecodePidBlock = 694;      // [0] block word, [1] opcode
inline constexpr int kDecodeNotHex = 695;        // a decode input line that is not hex pairs
inline constexpr int kDecodeOperandMisfit = 696; // [0] operand, [1] byte position, [2] function
inline constexpr int kDecodeNotBack = 697;       // [0] the line read
// 710-729: ladder reconstruction
inline constexpr int kRebuildNoLadderForm = 710; // [0] function of a line with no ladder form
inline constexpr int kRebuildBufferUnset = 711;  // [0] buffer read before this rebuild stored it
inline constexpr int kRebuildBufferRange = 712;  // [0] buffer outside B0 ... B15
inline constexpr int kRebuildColumns = 713;      // a rung wider than 10 element columns
inline constexpr int kRebuildRows = 714;         // a rung higher than 8 rows
inline constexpr int kRebuildCoilTaken = 715;    // [0] coil whose column is taken
inline constexpr int kRebuildNotBufferToBuffer = 716;    // NOT of a buffer into a buffer
inline constexpr int kRebuildNoTimer = 717;              // [0] timer without a preset row
inline constexpr int kRebuildNoCounter = 718;            // [0] counter without a preset row
inline constexpr int kRebuildNoFastPreset = 719;         // [0] fast counter without a preset line
inline constexpr int kRebuildInputRows = 720;            // [0] counter input spanning rows
inline constexpr int kRebuildNotOperand = 721;           // [0] argument that is not an operand
inline constexpr int kRebuildNotBufferDestination = 722; // [0] edge/comparison destination
inline constexpr int kRebuildNoOutput = 723;             // up/down counter without an output
inline constexpr int kRebuildNothing = 724;              // no logic was rebuilt
inline constexpr int kRebuildTooManyLogics = 725;        // [0] the most logics a program holds
inline constexpr int kRebuildClosesNoRung = 726;         // a line after the last completed logic
inline constexpr int kRebuildRefusedRung = 727;          // [0] line number of the refusal
// 730-749: symbol and recipe tables
inline constexpr int kRecipeProblemValue = 730;      // [0] recipe, [1] column, [2] value
inline constexpr int kRecipeProblemOperand = 731;    // [0] column, [1] operand
inline constexpr int kRecipeProblemCount = 732;      // [0] recipes, [1] recipes that fit
inline constexpr int kRecipeProblemColumns = 733;    // [0] columns
inline constexpr int kRecipeValueRange = 734;        // a typed value outside 0 ... 65535
inline constexpr int kRecipeNoMoreFit = 735;         // [0] recipes that fit
inline constexpr int kRecipeColumnWouldNotFit = 736; // another column: the recipes no longer fit
inline constexpr int kRecipeTooManyColumns = 737;    // the 124th column
inline constexpr int kRecipeNoOperandYet = 738;      // a value typed before any operand
inline constexpr int kRecipeTooManyValues = 739;     // more values than columns
// 750-769: PID, clock and sharing table
inline constexpr int kPidGainRefused = 750;         // [0] box label, [1] text
inline constexpr int kPidValueRefused = 751;        // [0] box label, [1] text
inline constexpr int kPidVariableRefused = 752;     // [0] box label, [1] text
inline constexpr int kPidNumberRefused = 753;       // a number outside 0 ... 3 or taken
inline constexpr int kSharingProblemFunction = 754; // [0] row, [1] column title, [2] cell
inline constexpr int kSharingProblemStation = 755;  // [0] row, [1] column title, [2] cell
inline constexpr int kSharingProblemAddress = 756;  // [0] row, [1] column title, [2] cell
inline constexpr int kSharingFunctionRefused = 757; // [0] typed text
inline constexpr int kSharingStationRefused = 758;  // [0] typed text
inline constexpr int kSharingAddressRefused = 759;  // [0] typed text
inline constexpr int kSharingAppendHint = 760;      // tool button 1
inline constexpr int kSharingDeleteHint = 761;      // tool button 2
// 770-789: download and upload transfers
inline constexpr int kPresetNoSize = 770;            // [0] line, [1] operand
inline constexpr int kPresetValueRange = 771;        // [0] line, [1] value, [2] operand
inline constexpr int kPresetNoAddress = 772;         // [0] line, [1] operand
inline constexpr int kDownloadSharingEntry = 773;    // [0] sharing row
inline constexpr int kDownloadLineWithoutCode = 774; // [0] line
inline constexpr int kDownloadStringsTooLong = 775;  // [0] first text of the frame
inline constexpr int kTransferBadAnswer = 776;       // [0] step, [1] answer code, [2] data bytes
inline constexpr int kTransferMapReload = 777;       // [0] memory map file
inline constexpr int kDownloadHexaWrite = 778;       // [0] file, [1] reason
inline constexpr int kUploadTooManyPages = 779;      // [0] most pages
inline constexpr int kUploadDone = 780;              // [0] logics rebuilt, [1] lines not drawn
inline constexpr int kUploadNotDrawn = 781;          // [0] the lines, joined by " / "
// 790-809: online monitoring
inline constexpr int kTabMonCaption = 790;    // the monitoring table's caption and menu item
inline constexpr int kTabMonOperand = 791;    // its operand column
inline constexpr int kTabMonAddress = 792;    // its address column
inline constexpr int kTabMonValue = 793;      // its value column
inline constexpr int kTabMonNotRunning = 794; // its note while nothing is watched
// 810-829: forcing
inline constexpr int kForceRange = 810;      // [0] value, [1] operand, [2] largest value
inline constexpr int kForceNoAddress = 811;  // [0] operand
inline constexpr int kForceListFull = 812;   // [0] most operands
inline constexpr int kForcePlacesFull = 813; // [0] most places, [1] operand
inline constexpr int kForceNoCompile = 814;  // [0] the compile's message
inline constexpr int kForceSent = 822;       // [0] operands, [1] places
// 830-849: timers and counters configuration
inline constexpr int kTimersAnswerNotUnderstood = 830;
// 850-869: virtual controller
// 850-855: virtual controller: run and scan
inline constexpr int kMachineBadLine = 850;      // [0] line number, [1] its bytes (hex)
inline constexpr int kMachineBadTarget = 851;    // [0] line number, [1] the line, [2] position
inline constexpr int kMachineLooping = 852;      // [0] most lines a scan runs, [1] position
inline constexpr int kMachineCallsTooDeep = 853; // [0] most nested calls, [1] position
inline constexpr int kMachineNotSimulated = 854; // [0] the lines, "; "-separated
inline constexpr int kMachineNoEnd = 855;        // the program has no end of program
// 856-861: virtual controller: state file, control channel, simulate
// 862-865: virtual controller: panel window
inline constexpr int kPanelOffer = 862;      // [0] the exchange folder
inline constexpr int kPanelNotStarted = 863; // [0] the program
inline constexpr int kWatchNoAddress = 864;  // [0] the text typed
inline constexpr int kWatchOutOfRange = 865; // [0] operand, [1] the map's text
// 870-889: printing
inline constexpr int kPrintCannotBegin = 870;    // [0] document title
inline constexpr int kPrintFailed = 871;         // [0] document title
inline constexpr int kPrintBadRange = 872;       // [0] the part of the range text not read
inline constexpr int kPrintPageTooSmall = 873;   // the ladder drawing cannot fit the page
inline constexpr int kPrintLinkBusy = 874;       // a command procedure runs
inline constexpr int kPrintPreview = 875;        // BitBtnVisualizar
inline constexpr int kPrintExportPdf = 876;      // BitBtnExportarPDF
inline constexpr int kPrintPdfCannotWrite = 877; // [0] file, [1] reason
inline constexpr int kPrintPdfFilter = 878;      // the save dialog's filter
inline constexpr int kPrintNothingChosen = 879;  // no document chosen
// 890-899: packaging
inline constexpr int kCommandLineFileMissing = 890; // [0] file
inline constexpr int kCommandLineFileUnknown = 891; // [0] file
inline constexpr int kCommandLineNoProject = 892;   // [0] file
// 900-909: hardening
inline constexpr int kStartupFolderProblem = 900; // [0] file or folder, [1] reason
} // namespace msg

struct MessageArguments {
    int message;
    int count; // the placeholders [0] ... [count - 1]
};

// Every message filled with arguments, in ascending message order.
std::span<const MessageArguments> messagesWithArguments();

// How many arguments a message is filled with; 0 for a message used as it stands.
int messageArgumentCount(int message);

} // namespace velmora
