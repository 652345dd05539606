#pragma once

#include <zel/ExternalisedState.h>
#include <zel/FileSelectionDialogCommon.h>

#include <QSettings>

// The demo's file dialog: the standard types, the remote options, a state-file
// type whose side panel chooses the engine objects the file holds, the text
// files the text viewer saves, and the session files macros are read from.
class DemoFileDialog : public FileSelectionDialogCommon
{
    Q_OBJECT

public:
    static const QString c_stateFileType; // "State File"
    static const QString c_textFileType;  // "Text File"
    static const QString c_playSessionType; // "Play Session"

    DemoFileDialog(FileDialogOptionsInterface* options, QWidget* parent);
};

// Object state kept in an INI file, so the dialog's history and options
// outlive the run. Every type is written through the list and text values.
class DemoSettingsState : public zel::ExternalisedState
{
public:
    explicit DemoSettingsState(const QString& file);

    bool isStateAvailable(const QString& objectKey) const override;
    bool value(const QString& objectKey, const QString& valueKey, QStringList& value) const override;
    bool value(const QString& objectKey, const QString& valueKey, QString& value) const override;
    void setValue(const QString& objectKey, const QString& valueKey, const QStringList& value) override;
    void setValue(const QString& objectKey, const QString& valueKey, const QString& value) override;
    using zel::ExternalisedState::setValue;
    using zel::ExternalisedState::value;

private:
    mutable QSettings m_settings;
};
