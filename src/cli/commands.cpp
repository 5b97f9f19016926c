/*
 * Builds the one table that maps each subcommand name to a usage line and to the function that
 * runs it. Each row holds the name typed on the command line, a usage text that starts with that
 * name, and a pointer to a run function that takes the shared Context and returns the exit status.
 * Rows for commands that open a controller link, and the print and simulate rows, are compiled in
 * only when VELMORA_LINK_COMMANDS is defined, so a build without it lists fewer commands. The
 * table is built once and handed out by reference.
 */
#include "cli/commands.h"

namespace velmora::cli {

// Each subcommand lives in its own file; this table is the one place that lists them.
const std::vector<Command>& commands() {
    // As a function-local static, the table is built on the first call, and C++ initialises it
    // exactly once even if two threads make that first call together. Later calls reuse the same
    // vector, so the returned reference stays valid until the program exits. Rows keep the order
    // they are written in here, not alphabetical order. Nothing here rejects two rows with the
    // same name, so each name must stay unique.
    static const std::vector<Command> table = {
        {"address", "address OPERAND...  the controller address of each operand", &runAddress},
        {"encode", "encode LINE...  the instruction bytes of each expression line", &runEncode},
        {"il", "il FILE.vlp  the instruction list of the main program", &runIl},
        {"expressions", "expressions FILE.vlp  the expression lines of a full compile",
         &runExpressions},
        {"code", "code FILE.vlp  each expression line with its bytes, the size and checksum",
         &runCode},
        {"dump", "dump FILE.vlp  the project text unscrambled", &runDump},
        {"convert", "convert IN OUT [--plain]  rewrite a project (scrambled unless --plain)",
         &runConvert},
        {"check", "check FILE.vlp  every error and warning of a download compile; 1 if refused",
         &runCheck},
        {"hmi",
         "hmi FILE.vlp|FILE.IHM [--text|--standalone]  the panel program as an outline, or its "
         "#IHM or .IHM lines",
         &runHmi},
        {"copy-block",
         "copy-block FILE.vlp FIRST LAST [--insert POS --out OUT.vlp [--plain]]  the clipboard "
         "text of a block of logics, or the block copied into the program",
         &runCopyBlock},
        {"paste-block",
         "paste-block FILE.vlp POS TEXTFILE --out OUT.vlp [--plain]  TEXTFILE pasted as the "
         "clipboard's text",
         &runPasteBlock},
        {"new",
         "new FILE.vlp [--model M] [--author A] [--replace]  write a new project as New project "
         "creates it",
         &runNew},
        {"hmi-image",
         "hmi-image FILE.vlp [--frames]  the panel image a download sends: records, texts, "
         "checksum, start page and size",
         &runHmiImage},
        {"hmi-upload",
         "hmi-upload PAGES.bin START [--strings FILE]  the panel program rebuilt from an uploaded "
         "image, as an outline",
         &runHmiUpload},
        {"decode",
         "decode [FILE|-]  the expression line of each code line (hex byte pairs), as an upload "
         "reads it",
         &runDecode},
        {"export-program",
         "export-program FILE.vlp OUT.vlm [--slot N]  one program slot (1 by default) as a "
         "program file; 1 if the slot is not in use",
         &runExportProgram},
        {"import-program",
         "import-program FILE.vlp IN.vlm  a program file added as the next slot and the project "
         "saved; prints the slot and the name",
         &runImportProgram},
        {"frame", "frame CODE [BYTE...]  the link frame of a command (bytes in hex)", &runFrame},
        {"frames",
         "frames CHUNK...  the frames, errors and skipped bytes the receive side finds in "
         "received chunks of hex pairs; 1 unless only frames",
         &runFrames},
        {"header",
         "header FILE.vlp [--time \"YYYY-MM-DD HH:MM:SS\"]  the program header a download of the "
         "project carries, field by field, and its frame; 1 if it cannot be sent; with --answer "
         "HEX... the fields of a received answer-36 frame",
         &runHeader},
        {"history",
         "history FILE.vlp  the project's download history, a line per record: valid or deleted, "
         "date, time, program size and checksum",
         &runHistory},
#ifdef VELMORA_LINK_COMMANDS
        {"send",
         "send CODE [BYTE...] [--port DEV|SIMULADOR] [--exchange DIR] [--pacing 0..4] [--trace "
         "FILE]  one exchange with the controller; prints the first valid answer as frames does; "
         "3 after the second time-out or a link failure",
         &runSend},
        {"connect",
         "connect [--port DEV|SIMULADOR] [--exchange DIR] [--pacing 0..4] [--trace FILE]  connect "
         "(command 1) and print \"Status = Online\"; 3 when the link fails",
         &runConnect},
        {"run",
         "run [--yes] [link options]  read the header and run the controller after the "
         "confirmation (--yes); prints Run; 1 if not confirmed, 3 when the link fails",
         &runRun},
        {"stop", "stop [link options]  stop the controller; prints Stop; 3 when the link fails",
         &runStop},
        {"clock",
         "clock [--time \"YYYY-MM-DD HH:MM:SS\"] [--dry-run] [link options]  set the controller's "
         "clock (now unless --time); --dry-run prints the frame and opens nothing",
         &runClock},
        {"erase",
         "erase FILE.vlp [--yes] [--dry-run] [--time \"YYYY-MM-DD HH:MM:SS\"] [link options]  "
         "erase the controller (an empty program, the default page, the project's configuration) "
         "after the confirmation (--yes); --dry-run prints the frames and opens nothing",
         &runErase},
        {"compare",
         "compare FILE.vlp [link options]  whether the controller holds a download recorded in "
         "the project's history: prints the answer; 0 found, 1 not found, 3 when the link fails",
         &runCompare},
        {"download",
         "download FILE.vlp [--yes] [--dry-run] [--time \"YYYY-MM-DD HH:MM:SS\"] [link options]  "
         "send the whole project after the "
         "confirmation (--yes); prints \"sent N frames, M code bytes\"; --dry-run prints every "
         "frame from command 5 on and opens nothing; 1 if refused or not confirmed, 3 when the "
         "link fails",
         &runDownload},
        {"upload",
         "upload OUT.vlp [--author TEXT] [--force] [link options]  read the controller's program "
         "into the new project OUT.vlp (an existing file only with --force); prints \"rebuilt N "
         "logics\"; 3 when the link fails",
         &runUpload},
#endif
        {"find",
         "find FILE.vlp OPERAND | find FILE.vlp --symbol NAME  every cell of the main program "
         "that holds the operand: logic, column, row, text; 1 if none",
         &runFind},
        {"replace",
         "replace FILE.vlp CURRENT NEW --out OUT.vlp [--first N] [--last M] [--hmi] [--symbols] "
         "[--recipes] [--plain]  every change, then OUT written; 1 if refused",
         &runReplace},
        {"xref",
         "xref FILE.vlp [OPERAND]  every use of every operand (or of one) in the project: the "
         "operand, then its place; 1 if the operand is used nowhere",
         &runXref},
        {"rebuild",
         "rebuild [FILE|-] [--presets FILE] [--out FILE.vlp] [--overwrite]  ladder logics rebuilt "
         "from expression lines, as an upload draws them",
         &runRebuild},
        {"symbols",
         "symbols FILE.vlp [--row ADDRESS SYMBOL COMMENT]... [--insert-all] [--sort "
         "address|symbol] [--out OUT.vlp]  the symbol table after the window's rules; 1 if "
         "refused",
         &runSymbols},
        {"recipes",
         "recipes FILE.vlp [--operand OP]... [--recipe V[,V...]]... [--summary] [--out "
         "OUT.vlp]  the recipe table after the window's rules; 1 if refused",
         &runRecipes},
        {"sharing",
         "sharing FILE.vlp  the command-49 frame of each sharing table entry; the cells that "
         "cannot be sent on stderr, 1 if any",
         &runSharing},
        {"watch",
         "watch [FILE.vlp] [OPERAND...] [--map FILE]  the monitoring watch list (the project's "
         "operands as the drawing registers them, then the listed ones, each address once): "
         "--frames prints its command 33 frames; --answer HEX (once per frame) prints operand, "
         "address and value per entry, 1 if an answer is refused; --cycles N [link options] "
         "polls the controller, a block per cycle",
         &runWatch},
        {"force",
         "force FILE.vlp (OPERAND=VALUE... | --clear) [--map FILE]  the force list in the order "
         "given, with the places of the forced operands in the project's fresh compile: "
         "--frames prints the 93 and 95 frames, otherwise [link options] sends them; 1 if an "
         "entry is refused",
         &runForce},
        {"timers",
         "timers FILE.vlp  the timers table as the timers window shows it: ID, TAG, TIPO, "
         "PRESET, BASE, ENVIAR (SIM or NAO), tab-separated",
         &runTimers},
        {"counters", "counters FILE.vlp  the counters table: ID, TIPO, PRESET, tab-separated",
         &runCounters},
        {"presets",
         "presets FILE.vlp  the preset lines of a download compile, in download order; 1 if "
         "refused",
         &runPresets},
#ifdef VELMORA_LINK_COMMANDS
        {"print",
         "print FILE.vlp --out OUT.pdf [--ladder] [--hmi] [--symbols] [options]  the printouts "
         "into one PDF; a line per document: title, tab, pages",
         &runPrint},
        {"simulate",
         "simulate FILE.vlp --script TEST.txt  download into a virtual controller joined to this "
         "process, Run, and play the script's \"at MS set|expect OPERAND VALUE\" lines on "
         "simulated time: a line per expectation (ok or FAIL, time, operand, expected, got), then "
         "\"N passed, M failed\"; 1 when one fails, 2 for a compile, usage or script error",
         &runSimulate},
#endif
    };
    // The reference points at the static table itself and never at a copy. To add a command, add a
    // row here and declare its run function in commands.h. The runSend, runPrint and other rows
    // inside the #ifdef blocks take the address of their functions only in builds that define
    // VELMORA_LINK_COMMANDS.
    return table;
}

} // namespace velmora::cli
