#pragma once

#include "printmodule.h"

#include <QObject>

namespace tessora {

// The print module's entry: the window prints only through this.
class PrintPlugin : public QObject, public PrintModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSORA_PRINT_MODULE_IID)
    Q_INTERFACES(tessora::PrintModule)

public:
    void preview(QWidget *parent, const QString &documentName, const QPageLayout &layout,
                 const std::function<void(QPagedPaintDevice &)> &paint) override;
};

} // namespace tessora
