#include <zel/FileParamWgt.h>

#include "core/StoreImages.h"
#include "files/StoreFileDialog.h"

#include <zel/FileSelectionDialogBase.h>
#include <zel/FileValidator.h>
#include <zel/KSLValueRefusal.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include "numeric/RefusedNumber.h"
#include "numeric/TypedTextEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

FileParamWgt::FileParamWgt(const QString& fileType, const QString& fileName, QWidget* parent, const char* name,
                           QString objectPath, bool checkExists, bool addExtension)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_fileType(fileType)
    , m_value(fileName)
    , m_checkExists(checkExists)
    , m_addExtension(addExtension)
    , m_lineEdit(new QLineEdit(this))
    , m_browseButton(new QPushButton(this))
    , m_acceptedValue(fileName)
{
    m_lineEdit->setObjectName(QStringLiteral("fileName"));
    setEditor(m_lineEdit);
    // The row's value is the text typed, whatever the engine set behind it.
    connect(&zel::TypedTextEdit::of(*m_lineEdit), &zel::TypedTextEdit::typedTextHeld, this,
            [this] { setFilename(m_lineEdit->text()); });
    // Receivers of filenameChanged see the value before the new text.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &FileParamWgt::filenameChanged);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &FileParamWgt::setFilename);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &FileParamWgt::returnKey);
    m_lineEdit->installEventFilter(this);
    zel::watchRefusedText(
        *m_lineEdit, [this] { return !shownRefusal().isEmpty(); },
        [this] {
            bool byValidator = false;
            const QString refusal = shownRefusal(&byValidator);
            if (!refusal.isEmpty())
                showRefusal(refusal, byValidator);
        });

    m_browseButton->setObjectName(QStringLiteral("browse"));
    m_browseButton->setIcon(zel::StoreImages::icon(QStringLiteral("fileopen.xpm")));
    m_browseButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_browseButton->setToolTip(zel::QUserMsg("Browse"));
    connect(m_browseButton, &QPushButton::clicked, this, &FileParamWgt::selectFile);
    setExtension(m_browseButton);
    setExtensionWidth(30);
    setExtensionHeight(30);
}

FileParamWgt::~FileParamWgt() = default;

void FileParamWgt::setValidator(const zel::refcnt_ptr<const FileValidator>& validator)
{
    m_validator = validator;
}

void FileParamWgt::disallowFileDlgExtensions(bool disallow)
{
    m_noExtensions = disallow;
}

void FileParamWgt::setReadOnly(bool p_val)
{
    m_lineEdit->setReadOnly(p_val);
}

void FileParamWgt::setFileType(QString p_fileType)
{
    m_fileType = std::move(p_fileType);
}

QString FileParamWgt::getValue() const
{
    return m_value.isEmpty() ? QStringLiteral(" ") : m_value;
}

bool FileParamWgt::isValueEmpty(bool trimmed) const
{
    return (trimmed ? m_value.trimmed() : m_value).isEmpty();
}

bool FileParamWgt::doSetValue(const QString& value)
{
    if (m_validator) {
        std::string message;
        bool valid = false;
        {
            m_validating = true;
            valid = m_validator->validate(zel::MakeStdString(value), message);
            m_validating = false;
        }
        if (!valid) {
            // A refused name is never the row's value, typed or not.
            m_value = m_acceptedValue;
            m_refusedName = value;
            m_refusal = zel::MakeQString(message);
            tellRefusal(value, m_refusal, true);
            return false;
        }
    }
    m_refusedName.clear();
    m_refusal.clear();
    m_toldName = QString();
    m_value = value;
    m_acceptedValue = value;
    m_lineEdit->setText(value);
    return true;
}

// Typed text that no command can carry never becomes the value, not even
// while it is typed: an Apply meanwhile keeps the last accepted value, and
// confirming the text tells why.
void FileParamWgt::setFilename(QString p_filename)
{
    m_value = zel::kslValueRefusal(p_filename, QStringLiteral("value of ") + getName()).isEmpty() ? std::move(p_filename) : m_acceptedValue;
}

// Told in a box like a name the validator refuses; the row keeps its last
// accepted value.
bool FileParamWgt::refusesName(const QString& name)
{
    const QString refusal = zel::kslValueRefusal(name, QStringLiteral("value of ") + getName());
    if (refusal.isEmpty())
        return false;
    m_value = m_acceptedValue;
    tellRefusal(name, refusal, false);
    return true;
}

// Told as a refused number is, once the event that ended the edit is handled:
// a Cancel or Defaults whose press ended it drops it untold.
void FileParamWgt::tellRefusal(const QString& name, const QString& message, bool byValidator)
{
    m_toldName = name;
    zel::tellRefusedText(*m_lineEdit, [this, message, byValidator] { showRefusal(message, byValidator); });
}

// The user's end of the edit judges the name, unless it is the refused name
// already told, left as it was: an action that takes the value tells it again.
void FileParamWgt::endEdit()
{
    const QString text = m_lineEdit->text();
    if (!m_toldName.isNull() && text == m_toldName)
        return;
    returnPress();
}

QString FileParamWgt::shownRefusal(bool* byValidator) const
{
    const QString shown = m_lineEdit->text();
    const QString refusal = zel::kslValueRefusal(shown, QStringLiteral("value of ") + getName());
    const bool validator = refusal.isEmpty() && !m_refusal.isEmpty() && shown == m_refusedName;
    if (byValidator)
        *byValidator = validator;
    return validator ? m_refusal : refusal;
}

void FileParamWgt::showRefusal(const QString& message, bool byValidator)
{
    m_validating = true;
    if (byValidator) {
        QMessageBox box(QMessageBox::Critical, zel::QUserMsg("Error"), message, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("fileNameError"));
        box.exec();
    } else {
        zel::showKSLRefusal(message);
    }
    m_validating = false;
}

void FileParamWgt::returnPress()
{
    const QString text = m_lineEdit->text();
    if (refusesName(text))
        return;
    setValue(text);
    valueChange(text);
}

void FileParamWgt::returnKey()
{
    returnPress();
    emit returnPressed();
}

bool FileParamWgt::eventFilter(QObject* watched, QEvent* event)
{
    // Another window's activation or a pop-up of the field leaves the name
    // being typed as it is, unjudged.
    const bool ends = event->type() == QEvent::FocusOut
                      && zel::focusLossEndsEdit(*static_cast<QFocusEvent*>(event));
    if (watched == m_lineEdit && ends && !m_validating) {
        valueChange(m_lineEdit->text());
        // Judged at once, in the event that ends the edit, so that a Cancel
        // whose press ended it drops what it refused (see tellRefusal).
        endEdit();
    }
    return FullParamWgt::eventFilter(watched, event);
}

void FileParamWgt::selectFile()
{
    const QString name = getFileName();
    if (name.isEmpty() || refusesName(name))
        return;
    setValue(name);
    emit returnPressed();
    const QString text = m_lineEdit->text();
    setValue(text);
    valueChange(text);
}

QString FileParamWgt::getFileName()
{
    FileSelectionDialogBase* dialog = zel::StoreFileDialog::dialog();
    if (!dialog)
        return QString();
    const QString name = dialog->getFileName(m_fileType, m_value, m_checkExists, m_addExtension, m_noExtensions);
    zel::StoreFileDialog::release();
    return name;
}
