#pragma once

#include <zel/HelpLink.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QWidget>

// Base of every widget that shows or edits objects of the engine's object tree.
class ZELGUIAPPLICATION_EXPORT KSLObjectWidget : public QWidget, public HelpLink
{
    Q_OBJECT

public:
    explicit KSLObjectWidget(QWidget* parent = nullptr, const char* name = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~KSLObjectWidget() override;

    // Asked by a dialog before it accepts; false keeps the dialog open.
    virtual bool isReadyToApply();
};
