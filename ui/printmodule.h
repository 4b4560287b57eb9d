#pragma once

#include <QtPlugin>

#include <functional>

class QPageLayout;
class QPagedPaintDevice;
class QString;
class QWidget;

namespace tessora {

// What the print module (Qt Print Support) offers. It is loaded at the first
// print preview, so that starting the window maps no printing library; PDF
// files are written without it.
class PrintModule
{
public:
    virtual ~PrintModule() = default;
    // The modal print preview over `parent` of a document whose pages
    // `paint` lays out on the printer it is given, and prints them from there.
    // The printer takes the size and orientation of `layout`, keeping its own
    // margins.
    virtual void preview(QWidget *parent, const QString &documentName, const QPageLayout &layout,
                         const std::function<void(QPagedPaintDevice &)> &paint) = 0;
};

} // namespace tessora

#define TESSORA_PRINT_MODULE_IID "org.tessora.PrintModule/1"
Q_DECLARE_INTERFACE(tessora::PrintModule, TESSORA_PRINT_MODULE_IID)
