// The files named on velmora's command line, run as the main window's project commands.
#include "core/project/command_line_open.h"
#include "gui/app/main_window.h"

namespace velmora::gui {

void MainWindow::abreArquivosDaLinhaDeComando(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) {
        // The HMI page's tree follows an imported panel program in followCommand.
        runProjectCommand([&file](project::ProjectEnv& env) {
            return project::AbreArquivoDaLinhaDeComando(env, file, nullptr);
        });
    }
}

} // namespace velmora::gui
