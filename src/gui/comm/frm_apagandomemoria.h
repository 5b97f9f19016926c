#pragma once

#include <QWidget>

namespace velmora::gui {

// "Apagando a memória do CLP, aguarde !": shown on top of the other windows while the
// controller's memory is erased; the erase procedure shows and closes it.
class TFrmApagandomemoria final : public QWidget {
    Q_OBJECT
public:
    explicit TFrmApagandomemoria(QWidget* parent = nullptr);
};

} // namespace velmora::gui
