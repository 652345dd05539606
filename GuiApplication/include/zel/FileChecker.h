#pragma once

#include <zel/ZELGuiApplicationExport.h>

class QString;
class QWidget;

// Tells, before something is written, whether a file or directory name may be
// used, and shows the user why not in a modal message box. `what` describes
// what is written ("Print file") and is named in the messages.
class ZELGUIAPPLICATION_EXPORT FileChecker
{
public:
    virtual ~FileChecker() = default;

    // Asks before an existing file is overwritten. A file that did not exist
    // is created, empty, and left in place: the name is then taken.
    static bool isGoodForWriting(const QString& fileName, const QString& what, QWidget* parent);
    static bool dirIsGoodForWriting(const QString& dir, const QString& what, QWidget* parent);
};
