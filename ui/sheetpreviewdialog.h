#pragma once

#include <QPrintPreviewDialog>

class QAction;

namespace tessora {

// The print preview of the calculation sheet: it opens over most of the
// screen with the page fitted to its width, and every tool is reachable by
// keyboard: Tab reaches the tool buttons, 打印 first, and Ctrl+P is 打印.
class SheetPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    SheetPreviewDialog(QPrinter *printer, QWidget *parent);

    // The share of the screen's free area the dialog opens at.
    static constexpr double kScreenShare = 0.85;

    QAction *printAction() const { return m_print; }

private:
    QAction *m_print = nullptr;
};

} // namespace tessora
