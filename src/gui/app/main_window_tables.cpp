// The table windows of the main window.
#include "core/tables/symbol_table.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_compartilhamento.h"
#include "gui/comm/frm_config_tc.h"
#include "gui/ladder/ladder_page.h"
#include "gui/tables/frm_receita.h"
#include "gui/tables/frm_tab_simb.h"

#include <QAction>

namespace velmora::gui {

void MainWindow::showSymbolTable(int row) {
    showTabSimb(
        ws_, [this]() -> Prompts& { return *prompts_; }, this, row,
        [this](const std::vector<tables::SymbolRow>& rows) { printSymbolRows(rows); });
    // New or changed symbols show at once in the symbol display modes.
    if (ladderPage_ != nullptr) {
        ladderPage_->Desenha();
    }
    refreshControls();
}

void MainWindow::showRecipeTable() {
    showReceita(
        ws_, [this]() -> Prompts& { return *prompts_; }, this);
    refreshControls();
}

void MainWindow::showSharingTable() {
    showCompartilhamento(
        ws_, [this]() -> Prompts& { return *prompts_; }, this);
    refreshControls();
}

void MainWindow::wireTables() {
    for (const char* name : {"miTabeladeSimbolos", "TbTabSimb"}) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this] { showSymbolTable(); });
        }
    }
    // The timers and counters window: miTemporizadores on its first page, miContadores on its
    // second; the update window its OK shows redraws the ladder when a cell changed.
    const std::pair<const char*, int> timerItems[] = {{"miTemporizadores", 0}, {"miContadores", 1}};
    for (const auto& [name, page] : timerItems) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this, page = page] {
                showConfigTC(
                    ws_, [this]() -> Prompts& { return *prompts_; }, this, page,
                    [this] {
                        if (ladderPage_ != nullptr) {
                            ladderPage_->Desenha();
                        }
                        refreshControls();
                    });
                refreshControls();
            });
        }
    }
    for (const char* name : {"miTabeladeReceitas", "TbTabRec"}) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this] { showRecipeTable(); });
        }
    }
    for (const char* name : {"miTabeladeCompartilhamento", "TbTabComp"}) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this] { showSharingTable(); });
        }
    }
}

} // namespace velmora::gui
