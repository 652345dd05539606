#include <zel/NameTypeDialog.h>

#include <zel/NameValidatorIF.h>
#include <zel/QUserMsg.h>
#include <zel/StringConversions.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

NameTypeDialog::NameTypeDialog(const zel::NameValidatorIF* validator, QWidget* parent, const char* objectName,
                               const QString& parentPath, QWidget* extension, const QString& text)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_validator(validator),
      m_parentPath(parentPath),
      m_nameEdit(new QLineEdit(this)),
      m_typeLabel(new QLabel(zel::QUserMsg("Type:"), this)),
      m_typeCombo(new QComboBox(this))
{
    setObjectName(objectName ? QString::fromLatin1(objectName) : QStringLiteral("NameTypeDialog"));
    setModal(true);
    m_nameEdit->setObjectName(QStringLiteral("name edit"));
    m_typeCombo->setObjectName(QStringLiteral("type combo"));

    auto* layout = new QVBoxLayout(this);
    if (!text.isEmpty())
        layout->addWidget(new QLabel(text, this));
    auto* form = new QFormLayout;
    form->addRow(zel::QUserMsg("Name:"), m_nameEdit);
    form->addRow(m_typeLabel, m_typeCombo);
    layout->addLayout(form);
    if (extension) {
        layout->addWidget(extension); // re-parents it; a former top-level is hidden by that
        extension->show();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setObjectName(QStringLiteral("ok button"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel button"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &NameTypeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_nameEdit, &QLineEdit::textChanged, this,
            [this](const QString& name) { m_okButton->setEnabled(!name.trimmed().isEmpty()); });
}

std::pair<QString, QString> NameTypeDialog::getNameType(const QString& caption, const QString& name,
                                                        const QStringList& types, int typeIndex, bool* accepted,
                                                        QWidget* parent, const char* objectName,
                                                        QString parentPath, const zel::NameValidatorIF* validator,
                                                        QWidget* extension, const QString& text,
                                                        bool keepSelection, QObject* nameSource,
                                                        const char* nameSignal)
{
    auto* dialog = new NameTypeDialog(validator, parent, objectName, parentPath, extension, text);
    dialog->setWindowTitle(caption);
    dialog->m_nameEdit->setText(name);
    dialog->m_okButton->setEnabled(!name.trimmed().isEmpty());
    dialog->setTypes(types, typeIndex);
    Q_UNUSED(keepSelection); // the type handling of one type leaves the name as it is
    dialog->selectName();
    if (nameSource && nameSignal)
        connect(nameSource, nameSignal, dialog, SLOT(setName(QString, bool)));

    // Near the cursor, but clear of the right and bottom edges of the window.
    QPoint position = QCursor::pos();
    if (QWidget* window = parent ? parent->window() : QApplication::activeWindow()) {
        const QRect area = window->frameGeometry();
        position.setX(std::min(position.x(), area.right() - 200));
        position.setY(std::min(position.y(), area.bottom() - 130));
    }
    dialog->move(position);

    const bool ok = dialog->exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    const std::pair<QString, QString> result =
        ok ? std::make_pair(dialog->name(), dialog->type()) : std::make_pair(QString(), QString());
    delete dialog;
    return result;
}

QString NameTypeDialog::name() const
{
    return m_nameEdit->text();
}

QString NameTypeDialog::type() const
{
    return m_typeCombo->currentText();
}

void NameTypeDialog::setName(const QString& name, bool accept)
{
    m_nameEdit->setText(name);
    if (accept)
        this->accept();
}

void NameTypeDialog::accept()
{
    if (!isAcceptable()) {
        selectName();
        return;
    }
    QDialog::accept();
}

void NameTypeDialog::setTypes(const QStringList& types, int typeIndex)
{
    m_typeCombo->addItems(types);
    m_typeCombo->setCurrentIndex(typeIndex >= 0 && typeIndex < types.size() ? typeIndex : 0);
    const bool oneType = types.size() == 1;
    m_typeCombo->setVisible(!oneType);
    m_typeLabel->setVisible(!oneType);
}

void NameTypeDialog::selectName()
{
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
}

bool NameTypeDialog::isAcceptable() const
{
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty())
        return false;
    if (!m_validator)
        return true;
    zel::KSLPath path(zel::MakeStdString(m_parentPath));
    path.push_back(zel::MakeStdString(type()), zel::MakeStdString(name));
    return m_validator->isValidPath(path) && m_validator->isPathAvailable(path);
}
