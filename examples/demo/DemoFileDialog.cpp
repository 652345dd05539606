/*
 * Registers the demo's three file types with the common file dialog, each with its title, message,
 * filters and default suffix, and keeps dialog state in an INI file. The state class stores each
 * value under an object key and a value key. Its text overloads go through the list overloads, so
 * there is one stored form for both.
 */
#include "DemoFileDialog.h"

#include <zel/QUserMsg.h>

const QString DemoFileDialog::c_stateFileType = QStringLiteral("State File");
const QString DemoFileDialog::c_textFileType = QStringLiteral("Text File");
const QString DemoFileDialog::c_playSessionType = QStringLiteral("Play Session");

DemoFileDialog::DemoFileDialog(FileDialogOptionsInterface* options, QWidget* parent)
    : FileSelectionDialogCommon(options, parent, "demoFileDialog", true,
                                zel::FileDialogExtension::RemoteFileExtension)
{
    // Shared by the three types, and last in each filter list, after the type's own filters.
    const QString allFiles = zel::QUserMsg("All Files").str() + QStringLiteral(" (*)");
    // The one type registered with an options panel: createSaveStateOptions() supplies the choice
    // of objects to save.
    addFileType(ZELFileType(c_stateFileType, zel::QUserMsg("Save State"),
                            zel::QUserMsg("This state file exists already:\n"), ZELFileType::SaveAnyFile,
                            {zel::QUserMsg("State Files").str() + QStringLiteral(" (*.vow)"), allFiles},
                            QStringLiteral("vow"), QString()),
                QStringLiteral("State File Dialog"), createSaveStateOptions());
    addFileType(ZELFileType(c_textFileType, zel::QUserMsg("Save Text"),
                            zel::QUserMsg("This file exists already:\n"), ZELFileType::SaveAnyFile,
                            {zel::QUserMsg("Text Files").str() + QStringLiteral(" (*.txt)"), allFiles},
                            QStringLiteral("txt"), QString()),
                QStringLiteral("Text File Dialog"));
    // A session is KSL command text, the engine's script lines among it; a
    // macro is a session whose subroutines the macro runner calls.
    addFileType(ZELFileType(c_playSessionType, zel::QUserMsg("Play Session"),
                            zel::QUserMsg("Selected file does not exist.\nChoose new file."),
                            ZELFileType::OpenExistingFile,
                            {zel::QUserMsg("Macro Files").str() + QStringLiteral(" (*.mcr)"),
                             zel::QUserMsg("Session Files").str() + QStringLiteral(" (*.ksl)"), allFiles},
                            QStringLiteral("mcr"), QString()),
                QStringLiteral("Play Session Dialog"));
}

DemoSettingsState::DemoSettingsState(const QString& file)
    : m_settings(file, QSettings::IniFormat)
{
}

namespace {
QString key(const QString& objectKey, const QString& valueKey)
{
    // The slash makes the object key a group of the settings: "dialog" and "history" give
    // "dialog/history", the entry "history" in the section "dialog".
    return objectKey + QLatin1Char('/') + valueKey;
}
} // namespace

bool DemoSettingsState::isStateAvailable(const QString& objectKey) const
{
    // childGroups() lists the top level only, so an object counts as available once a value is
    // stored under its key, and an object key with a slash in it would not be found.
    return m_settings.childGroups().contains(objectKey);
}

bool DemoSettingsState::value(const QString& objectKey, const QString& valueKey, QStringList& value) const
{
    // Tells a value that was never stored from one stored empty. When it is missing, the caller's
    // value stays untouched, so a default set beforehand survives.
    if (!m_settings.contains(key(objectKey, valueKey)))
        return false;
    value = m_settings.value(key(objectKey, valueKey)).toStringList();
    return true;
}

bool DemoSettingsState::value(const QString& objectKey, const QString& valueKey, QString& value) const
{
    QStringList texts;
    // The parameter named value hides the method, hence the "this->".
    if (!this->value(objectKey, valueKey, texts))
        return false;
    // The first text of the list, or an empty string when the list is empty; value(0) does not
    // fail there as an index would.
    value = texts.value(0);
    return true;
}

void DemoSettingsState::setValue(const QString& objectKey, const QString& valueKey, const QStringList& value)
{
    m_settings.setValue(key(objectKey, valueKey), value);
}

void DemoSettingsState::setValue(const QString& objectKey, const QString& valueKey, const QString& value)
{
    // A list of one, which the text overload of value() takes apart again.
    setValue(objectKey, valueKey, QStringList{value});
}
