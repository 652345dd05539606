#pragma once

#include <zel/FullParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QString>

class FileValidator;
class QLineEdit;
class QPushButton;

// A row that edits a file or directory name: typed into its field, or chosen
// with "Browse" in the application's file dialog for the row's file type. A
// validator, when given, checks every name that is confirmed or set; a refused
// typed name stays shown for mending while the row keeps its last accepted value.
// A name typed or chosen that the engine's command cannot carry (a line break
// or another control character in it) is refused the same way, with a box
// that names the row and the character; while it is typed, the row's value
// stays the last accepted one. While the field shows a refused name, an
// action that takes the row's value (Apply, OK, Save) stops on the row with
// the refusal told again, as on a refused number. A refusal is told once the
// event that ended the edit is handled, and not at all when that event drops
// the edit (Cancel, Defaults); leaving the field again with the refused name
// unchanged does not tell it again.
class ZELGUIAPPLICATION_EXPORT FileParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    // name: the parameter name; checkExists and addExtension go to the dialog.
    // The file name is the value, not yet shown in the field.
    FileParamWgt(const QString& fileType, const QString& fileName, QWidget* parent = nullptr,
                 const char* name = nullptr, QString objectPath = QString(), bool checkExists = true,
                 bool addExtension = true);
    ~FileParamWgt() override;

    QString getFileType() const { return m_fileType; }
    void setValidator(const zel::refcnt_ptr<const FileValidator>& validator); // empty: none
    void disallowFileDlgExtensions(bool disallow); // only local choices in the dialog

    QString getValue() const override; // " " for an empty value
    QString getActualValue() const { return m_value; }
    bool isValueEmpty(bool trimmed) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void setReadOnly(bool p_val); // the field only; "Browse" still works
    void setFileType(QString p_fileType);

Q_SIGNALS:
    void overwriteFile(); // for derived rows; never emitted here
    void filenameChanged(QString);
    // After Return in the field or a name chosen with "Browse", once the name was applied.
    void returnPressed();

protected:
    bool doSetValue(const QString& value) override;
    // The name the user chose, empty when cancelled.
    virtual QString getFileName();

private Q_SLOTS:
    void selectFile();
    void setFilename(QString p_filename);
    void returnPress();
    void returnKey();

private:
    bool refusesName(const QString& name);
    void tellRefusal(const QString& name, const QString& message, bool byValidator);
    void endEdit();
    // The refusal of the name the field shows, empty when it is the value or
    // a name not judged yet; byValidator: the validator's, else the command's.
    QString shownRefusal(bool* byValidator = nullptr) const;
    void showRefusal(const QString& message, bool byValidator);

    QString m_fileType;
    QString m_value;
    bool m_checkExists;
    bool m_addExtension;
    QLineEdit* m_lineEdit;
    QPushButton* m_browseButton;
    zel::refcnt_ptr<const FileValidator> m_validator;
    bool m_noExtensions = false;
    QString m_acceptedValue; // what the row falls back on when a typed name is refused
    QString m_refusedName; // the last name the validator refused, and why
    QString m_refusal;
    QString m_toldName; // the last name whose refusal was told; null once a name is taken
    bool m_validating = false; // the error box takes the focus: no second confirmation meanwhile
};
