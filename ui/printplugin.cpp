/*
 * Opens a modal print preview on a high-resolution printer that takes its page size and
 * orientation from the given layout. The caller's paint function draws the pages whenever the
 * preview asks for them.
 */
#include "printplugin.h"

#include "sheetpreviewdialog.h"

#include <QPrinter>

namespace tessora {

void PrintPlugin::preview(QWidget *parent, const QString &documentName, const QPageLayout &layout,
                          const std::function<void(QPagedPaintDevice &)> &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(layout.pageSize());
    printer.setPageOrientation(layout.orientation());
    printer.setDocName(documentName);
    SheetPreviewDialog preview(&printer, parent);
    // The lambda holds paint by reference; paint lives for the whole call because exec() returns
    // only once the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter *p) { paint(*p); });
    preview.exec();
}

} // namespace tessora
