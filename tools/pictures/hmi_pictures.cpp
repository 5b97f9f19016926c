// The pictures of the panel editor's page and field dialogs, for velmora-pictures.

#include "core/hmi/editor.h"
#include "core/hmi/hmi_program.h"
#include "core/project/home.h"
#include "core/project/project_file.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/hmi/frm_config_campo.h"
#include "gui/hmi/frm_config_pagina.h"
#include "gui/hmi/hmi_page.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

// Throws std::runtime_error carrying `what` when ok is false; main catches it, prints the text and
// skips every later picture.
void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Shows the dialog and waits until the window system has exposed it, so that grab() captures
// painted pixels. It then saves the grab to folder/name, with the image format taken from the
// file's suffix, and prints the path it wrote.
void shoot(QWidget& dialog, const QString& folder, const QString& name) {
    dialog.show();
    check(QTest::qWaitForWindowExposed(&dialog), "dialog not shown");
    const QString file = folder + "/" + name;
    check(dialog.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

} // namespace

void shootHmiDialogs(const QString& folder, const std::filesystem::path& shippedData) {
    // The temporary start-up folder is removed when `home` goes out of scope. The main window is
    // declared after it, so the window is destroyed first and never outlives its folder.
    QTemporaryDir home;
    check(home.isValid(), "temporary folder");
    // The folder is filled from shippedData, and any reported problem stops the run.
    check(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
          "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.show();
    check(QTest::qWaitForWindowExposed(&window), "main window not shown");
    Workspace& ws = window.workspace();

    // An event page raised by a bit operand.
    hmi::PageDialogRequest request;
    request.mode = hmi::PageDialogMode::Event;
    request.nome = "FALHA BOMBA";
    request.descricao = "Sobrecarga do motor da bomba";
    request.numero = 12;
    request.endereco = "%M5";
    request.previousName = request.nome;
    {
        // The braces limit the dialog's life to this picture, so it is destroyed before the
        // project is changed below.
        gui::TFrmConfigPagina dialog(ws, window.prompts(), request, &window);
        shoot(dialog, folder, "hmi-page-dialog.png");
    }

    // A selector with three texts on the third row.
    hmi::tgrupo* group = hmi::appendGroup(ws.project.hmi, hmi::GroupList::Navigation, "BOMBA");
    hmi::tpagina* page = hmi::appendPage(ws.project.hmi, *group, 1, "MODO");
    check(page != nullptr, "page");
    hmi::tcampo* field = hmi::appendField(ws.project.hmi, *page);
    check(field != nullptr, "field");
    field->TIPO = hmi::kFieldSelector;
    // Row index 2 (the third row, counted from 0) times 16 positions per row, plus column 3, gives
    // offset 35.
    field->INICIO = 2 * 16 + 3;
    field->setFormato("SSSSSSSSSS");
    field->TAMANHO = 10;
    field->setEndereco("%MB4");
    field->S = {"DESLIGADO", "MANUAL", "AUTOMATICO"};
    {
        // The page and field handed to the dialog live in the main window's project, so they
        // outlive this scope.
        gui::TFrmConfigCampo dialog(ws, window.prompts(), *page, *field, &window);
        shoot(dialog, folder, "hmi-field-dialog.png");
    }
}

// The panel editor on the HMI page with the shipped panel example: a page with one field of
// each kind and its OP1 key linked to another group.
void shootHmiEditor(const QString& folder, const std::filesystem::path& shippedData) {
    // This is the same start-up as in shootHmiDialogs, on a separate temporary folder. The window
    // is sized to 1280x800 before it is shown, so the grab has a fixed size.
    QTemporaryDir home;
    check(home.isValid(), "temporary folder");
    check(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
          "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.resize(1280, 800);
    window.show();
    check(QTest::qWaitForWindowExposed(&window), "main window not shown");
    Workspace& ws = window.workspace();
    // The example is read from the examples directory of the temporary folder, and the load must
    // succeed.
    const auto example = std::filesystem::path(home.path().toStdString()) / "examples" / "ihm.vlp";
    check(project::CarregaProjeto(example, ws.project, ws.ladder.program).ok, "example project");
    // The name is set by hand after loading. Then the window is marked as having a project open,
    // and the HMI page is made to follow the loaded program.
    ws.project.record.name = "ihm";
    window.setProjectOpen(true);
    window.hmiPage()->followProgram();

    hmi::tprog_ihm& p = ws.project.hmi;
    hmi::tgrupo* group = hmi::appendGroup(p, hmi::GroupList::Navigation, "TANQUE");
    hmi::tgrupo* detail = hmi::appendGroup(p, hmi::GroupList::Navigation, "AJUSTES TANQUE");
    check(group != nullptr && detail != nullptr, "groups");
    // freePageNumber is called again after the first page is appended, so each call sees the page
    // added before it.
    hmi::tpagina* page = hmi::appendPage(p, *group, hmi::freePageNumber(p), "NIVEL");
    check(page != nullptr, "page");
    check(hmi::appendPage(p, *detail, hmi::freePageNumber(p), "LIMITES") != nullptr, "page");
    page->setTexto("NIVEL      %    SP         L    MODO            ");
    struct Field {
        std::uint8_t tipo;
        int inicio, tamanho;
        const char* formato;
        const char* endereco;
    };
    // Each row gives the kind, the start offset into the page text, the length, the format and the
    // operand. The view and the bar graph both read %MW10, and the bar graph has an empty format.
    const Field fields[] = {{hmi::kFieldView, 6, 4, "###.#", "%MW10"},
                            {hmi::kFieldEdit, 19, 4, "####", "%MW11"},
                            {hmi::kFieldString, 24, 6, "SSSSSS", "%MB2"},
                            {hmi::kFieldSelector, 37, 8, "SSSSSSSS", "%MB3"},
                            {hmi::kFieldBargraph, 48, 16, "", "%MW10"}};
    for (const Field& f : fields) {
        hmi::tcampo* field = hmi::appendField(p, *page);
        check(field != nullptr, "field");
        field->TIPO = f.tipo;
        field->INICIO = f.inicio;
        field->TAMANHO = f.tamanho;
        field->setFormato(f.formato);
        field->setEndereco(f.endereco);
    }
    page->fields[4]->S = {"MANUAL", "AUTO"};
    page->fields[3]->S = {"CHEIO"};
    window.showPage(gui::MainWindow::HmiPage);
    // The editor is driven through run() with a callback. This one shows the page and links key 1
    // to the detail group, and returns the result of linkKey.
    window.hmiPage()->run([page, detail](hmi::HmiEditor& ed, hmi::HmiEnv& env) {
        ed.showPage(env, page);
        return ed.linkKey(env, 1, detail);
    });
    // A second run shows the page again once the link is in place. The qWait(200) that follows
    // gives the window time to repaint before the grab.
    window.hmiPage()->run(
        [page](hmi::HmiEditor& ed, hmi::HmiEnv& env) { return ed.showPage(env, page); });
    QTest::qWait(200);
    // The whole main window is grabbed here, not a dialog, so shoot() is not used.
    const QString file = folder + "/hmi-editor.png";
    check(window.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

} // namespace velmora::pictures
