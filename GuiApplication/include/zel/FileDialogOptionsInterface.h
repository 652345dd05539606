#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

// Per-file-type default directories of the application's file dialog. An empty
// file type stands for every type without a directory of its own.
class ZELGUIAPPLICATION_EXPORT FileDialogOptionsInterface
{
public:
    virtual QString getSaveFileDefaultDir(const QString& fileType) = 0;
    virtual QString getOpenFileDefaultDir(const QString& fileType) = 0;
    virtual void setSaveFileDefaultDir(const QString& dir, const QString& fileType) = 0;
    virtual void setOpenFileDefaultDir(const QString& dir, const QString& fileType) = 0;
    virtual const QStringList& getFixedRecentDirs() = 0; // offered by the dialog whatever was used

protected:
    ~FileDialogOptionsInterface() = default;
};
