// The main window's parts that follow the settings: the language dialog, the display-mode
// check marks, the keep-tool button and the recent-projects entries.
#include "core/project/settings.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "gui/lang/frm_config_idioma.h"
#include "gui/lang/frm_idiomas.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace velmora::gui {

void MainWindow::wireSettings() {
    if (QAction* idioma = findChild<QAction*>(QStringLiteral("Idioma1"))) {
        // The language dialog is modal; every caption and hint is set again afterwards, whatever
        // the dialog did.
        connect(idioma, &QAction::triggered, this, [this] {
            TFrmConfigIdioma dialog(ws_, prompts(), this);
            dialog.exec();
            retranslate();
        });
    }
    // Each display-mode item sets one mode; applySettings then redraws the ladder operands and
    // moves the check marks so that only the marks for that mode are set.
    const std::pair<const char*, DisplayMode> modes[] = {
        {"miExibeEndereco", DisplayMode::Endereco},
        {"miExibeSimbolo", DisplayMode::Simbolo},
        {"miEnderecoSimbolo", DisplayMode::SimboloEndereco},
    };
    for (const auto& [name, mode] : modes) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, [this, mode = mode] {
                ws_.settings.modoExibicao = mode;
                applySettings();
            });
        }
    }
    if (QAction* keep = findChild<QAction*>(QStringLiteral("TbMantendo"))) {
        // This follows toggled rather than triggered, so the setChecked in applySettings also
        // writes the setting back, with the same value it already holds.
        connect(keep, &QAction::toggled, this,
                [this](bool down) { ws_.settings.manterLadder = down; });
    }
    // Status panel 4 shows the ladder cursor's text; the panel is looked up once here and may be
    // missing, which leaves the text unshown.
    if (auto* page = findChild<gui::LadderPage*>(QStringLiteral("PaginaLadder"))) {
        auto* panel = findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel4"));
        connect(page, &gui::LadderPage::cursorStatus, this, [panel](const QString& text) {
            if (panel != nullptr) {
                panel->setText(text);
            }
        });
    }
    // Applied once at wiring, so the marks, the keep button and the recent entries match the
    // stored settings from the start.
    applySettings();
}

void MainWindow::applySettings() {
    if (auto* page = findChild<gui::LadderPage*>(QStringLiteral("PaginaLadder"))) {
        // The page's display is changed only when the drawn display differs from the one it
        // already uses.
        const ladder::OperandDisplay display = ladder::drawnDisplay(ws_.settings.modoExibicao);
        if (page->display() != display) {
            page->setDisplay(display);
        }
    }
    const DisplayModeChecks checks = displayModeChecks(ws_.settings.modoExibicao);
    const std::pair<const char*, bool> marks[] = {
        {"miExibeEndereco", checks.miExibeEndereco},
        {"miExibeSimbolo", checks.miExibeSimbolo},
        {"miEnderecoSimbolo", checks.miEnderecoSimbolo},
    };
    for (const auto& [name, checked] : marks) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            a->setChecked(checked);
        }
    }
    if (QAction* keep = findChild<QAction*>(QStringLiteral("TbMantendo"))) {
        keep->setChecked(ws_.settings.manterLadder);
    }
    // Each recent entry keeps its own path, which it opens.
    std::vector<const RecentMenuItem*> entries;
    // Placeholders are dropped and the real entries are packed in order: with two real entries,
    // miRecente1 and miRecente2 show them and miRecente3 and miRecente4 are hidden.
    for (const auto& item : ws_.settings.recentMenu) {
        if (!item.placeholder) {
            entries.push_back(&item);
        }
    }
    for (int i = 0; i < 4; ++i) {
        QAction* a = findChild<QAction*>(QStringLiteral("miRecente%1").arg(i + 1));
        if (a == nullptr) {
            continue;
        }
        const bool used = static_cast<std::size_t>(i) < entries.size();
        a->setVisible(used);
        // A recent entry is a path (UTF-8), not a 1252 text; a "&" in the caption is a plain "&".
        QString caption =
            used ? pathToQt(entries[static_cast<std::size_t>(i)]->caption) : QString();
        // Doubling "&" keeps Qt from reading it as a shortcut mark: a caption "A&B" is set as
        // "A&&B" and shows as "A&B".
        a->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The data holds the path the entry's triggered handler opens; hidden entries get an empty
        // string.
        a->setData(used ? pathToQt(entries[static_cast<std::size_t>(i)]->path) : QString());
    }
}

} // namespace velmora::gui
