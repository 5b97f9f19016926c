#pragma once

#include "core/seams/file_dialogs.h"

#include <QString>

class QWidget;

namespace velmora::gui {

// The file choosers on QFileDialog. A filter's patterns match in any letter case.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<std::filesystem::path> openFile(const Request& request) override;
    std::optional<std::filesystem::path> saveFile(const Request& request) override;
    std::optional<std::filesystem::path> chooseFolder(const Request& request) override;

    // The name filter text of a request: "Projetos Velmora (*.vlp *.VLP ...)".
    static QString nameFilters(const Request& request);

private:
    std::optional<std::filesystem::path> run(const Request& request, int mode);
    QWidget* parent_;
};

} // namespace velmora::gui
