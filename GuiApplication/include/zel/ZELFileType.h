#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

// A named kind of file the application's file dialog is asked for: its window
// title, filters, open mode, warning text and the extension added on saving.
struct ZELGUIAPPLICATION_EXPORT ZELFileType
{
    // What the dialog is for. Other values set no mode and are accepted like a save.
    enum OpenModes : qint32 {
        OpenExistingFile = 0,
        SaveAnyFile = 1,
        SelectDirectoryOnly = 2, // only directories listed
        SelectDirectory = 3, // files listed too
    };

    ZELFileType() = default;
    ZELFileType(const QString& name, const QString& title, const QString& message, OpenModes mode,
                const QStringList& filters, const QString& defaultExtension, const QString& dialogName);
    ZELFileType(const ZELFileType&) = default;
    ZELFileType& operator=(const ZELFileType&) = default;
    virtual ~ZELFileType();

    // "Unrestricted": any existing file, the type the dialog falls back on.
    static ZELFileType unrestricted();

    QString name; // the lookup key, case-sensitive
    QString title; // the window title, also the dialog's help id
    QString message; // shown for a missing file, or before the path of an existing one on saving
    OpenModes mode = OpenExistingFile;
    QStringList filters; // "All Files (*)"; the first is selected
    QString defaultExtension; // without the dot; empty or "*" for none
    QString dialogName; // the name the type was registered under
};
