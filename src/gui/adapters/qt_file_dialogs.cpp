/*
 * Runs the open, save and folder choosers on one non-native QFileDialog set up by mode. The name
 * filter is built from the request's filters, with every letter matched in either case.
 */
#include "gui/adapters/qt_file_dialogs.h"

#include "gui/adapters/qt_text.h"

#include <QFileDialog>

namespace velmora::gui {

namespace {

// "*.vlp" matches "*.VLP", "*.Vlp" ...: every letter as a [xX] class.
QString anyCase(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter()) {
            // Each letter becomes a class of its lower and upper case: "*.vlp" gives
            // "*.[vV][lL][pP]".
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

QString fromPath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

QString QtFileDialogs::nameFilters(const Request& request) {
    QStringList filters;
    for (const auto& f : request.filters) {
        QStringList patterns;
        for (const auto& p : f.patterns) {
            patterns << anyCase(QString::fromStdString(p));
        }
        // Each filter reads "caption (p1 p2)", and the filters are joined with ";;" as QFileDialog
        // expects.
        filters << QStringLiteral("%1 (%2)").arg(toQt(f.caption), patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::filesystem::path> QtFileDialogs::run(const Request& request, int mode) {
    QFileDialog dialog(parent_, toQt(request.title), fromPath(request.initialFolder));
    dialog.setObjectName(QStringLiteral("QtFileDialogs"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Mode 2 picks an existing folder and ignores filters, suffix and file name; mode 1 saves to
    // any name, and mode 0 opens an existing file.
    if (mode == 2) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(mode == 1 ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(mode == 1 ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.filters.empty()) {
            dialog.setNameFilter(nameFilters(request));
        }
        // QFileDialog adds this suffix when a chosen name has none of its own.
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
        if (!request.fileName.empty()) {
            dialog.selectFile(QString::fromStdString(request.fileName));
        }
        // Replacing a file is the command's own question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    // Cancel or an empty selection gives nullopt; otherwise the first selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> QtFileDialogs::openFile(const Request& request) {
    return run(request, 0);
}
std::optional<std::filesystem::path> QtFileDialogs::saveFile(const Request& request) {
    return run(request, 1);
}
std::optional<std::filesystem::path> QtFileDialogs::chooseFolder(const Request& request) {
    return run(request, 2);
}

} // namespace velmora::gui
