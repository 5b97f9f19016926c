// The pictures of the panel editor's page and field dialogs, for velmora-pictures.

#include "core/hmi/hmi_program.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/hmi/frm_config_campo.h"
#include "gui/hmi/frm_config_pagina.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

void shoot(QWidget& dialog, const QString& folder, const QString& name) {
    dialog.show();
    check(QTest::qWaitForWindowExposed(&dialog), "dialog not shown");
    const QString file = folder + "/" + name;
    check(dialog.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

} // namespace

void shootHmiDialogs(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    check(home.isValid(), "temporary folder");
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
    field->INICIO = 2 * 16 + 3;
    field->setFormato("SSSSSSSSSS");
    field->TAMANHO = 10;
    field->setEndereco("%MB4");
    field->S = {"DESLIGADO", "MANUAL", "AUTOMATICO"};
    {
        gui::TFrmConfigCampo dialog(ws, window.prompts(), *page, *field, &window);
        shoot(dialog, folder, "hmi-field-dialog.png");
    }
}

} // namespace velmora::pictures
