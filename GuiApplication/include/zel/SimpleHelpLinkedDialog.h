#pragma once

#include <zel/HelpLink.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>

// A plain dialog that carries a help id.
class ZELGUIAPPLICATION_EXPORT SimpleHelpLinkedDialog : public QDialog, public HelpLink
{
public:
    explicit SimpleHelpLinkedDialog(QWidget* parent = nullptr, const QString& helpId = QString(), bool modal = true,
                                    Qt::WindowFlags flags = Qt::WindowFlags());
};
