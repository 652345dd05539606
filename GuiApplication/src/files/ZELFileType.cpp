/*
 * Describes kinds of file for a selection dialog and supplies one ready-made kind whose filter
 * admits any name.
 */
#include <zel/QUserMsg.h>
#include <zel/ZELFileType.h>

ZELFileType::ZELFileType(const QString& name, const QString& title, const QString& message, OpenModes mode,
                         const QStringList& filters, const QString& defaultExtension, const QString& dialogName)
    : name(name)
    , title(title)
    , message(message)
    , mode(mode)
    , filters(filters)
    , defaultExtension(defaultExtension)
    , dialogName(dialogName)
{
}

ZELFileType::~ZELFileType() = default;

ZELFileType ZELFileType::unrestricted()
{
    // The pattern is joined on outside the message, so the message holds words only; unchanged,
    // the filter reads "All Files (*)".
    return ZELFileType(QStringLiteral("Unrestricted"), zel::QUserMsg("Select File"),
                       zel::QUserMsg("Selected file does not exist.\nChoose new file."), OpenExistingFile,
                       {zel::QUserMsg("All Files").str() + QStringLiteral(" (*)")}, QString(),
                       QStringLiteral("Unrestricted Dialog"));
}
