#include "gui/adapters/qt_process.h"

#include <QProcess>
#include <QStringList>

namespace velmora::gui {

bool QtProcess::startDetached(const std::string& program,
                              const std::vector<std::string>& arguments) {
    // Paths and arguments are UTF-8 here (file-system text), not 1252.
    QStringList list;
    for (const auto& a : arguments) {
        list << QString::fromStdString(a);
    }
    return QProcess::startDetached(QString::fromStdString(program), list);
}

} // namespace velmora::gui
