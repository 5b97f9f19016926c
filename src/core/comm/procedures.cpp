#include "core/comm/procedures.h"

#include "core/workspace.h"

namespace velmora::comm {

void ligaProcedimentos(Workspace&, Prompts&) {}

std::string painelStatus(const Workspace& ws) {
    return std::string(ws.link.online() ? kStatusOnline : kStatusOffline);
}

std::string painelControlador(const Workspace& ws) {
    return ws.linkView.controllerPanel;
}

bool modoSimulador(const Workspace& ws) {
    return ws.settings.porta == kPortaSimulador;
}

PortaInicial AbrePortaInicial(Workspace&, Prompts&) {
    return PortaInicial::SemPorta;
}

Comando TbConectarClick(Workspace&, Prompts&) {
    return Comando::Ignorado;
}

Comando TbDesconectarClick(Workspace&, Prompts&) {
    return Comando::Ignorado;
}

Comando TbRunClick(Workspace&, Prompts&) {
    return Comando::Ignorado;
}

Comando TbStopClick(Workspace&, Prompts&) {
    return Comando::Ignorado;
}

Comando miApagaMemoria(Workspace&, Prompts&) {
    return Comando::Ignorado;
}

Comando miCompara(Workspace&, Prompts&, const std::function<bool()>&) {
    return Comando::Ignorado;
}

Comando EnviaRelogio(Workspace&, Prompts&, const DateTime&) {
    return Comando::Ignorado;
}

Comando miConfigurarelogio(Workspace&, Prompts&, const std::function<void()>&) {
    return Comando::Ignorado;
}

ApagaQuadros quadrosApagamento(const Workspace&, const Clock&) {
    return {};
}

} // namespace velmora::comm
