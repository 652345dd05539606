/*
 * Asks for the name and type of a new object. getNameType() builds the dialog, fills it, runs it
 * modally and returns the choice. Each change of the name field passes through textChanged(),
 * which repairs the text to fit the name pattern, while a change of type proposes the first free
 * numbered name. tryAccept() is the gate to acceptance: it refuses empty names, type names and
 * names already taken. The displayed types and m_types run in parallel by index and must be kept
 * in step.
 */
#include <zel/NameTypeDialog.h>

#include <zel/FixedWidthBox.h>
#include <zel/FullNameValidator.h>
#include <zel/MainWindowServices.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>

#include "widgets/TabChain.h"

#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The highest number tried for a proposed name; if all are taken, there is no proposal.
const int c_maxProposal = 999;

// A label in a box four reference characters wide, so the name and type rows line up.
QWidget* labelBox(const QString& text, QWidget* parent)
{
    auto* box = new FixedWidthBox(parent);
    new QLabel(text, box); // the box lays it out
    box->setCharWidth(4);
    return box;
}

// One step of the name repair: what precedes the first match is dropped, or
// else the one character after a match at the start; no match empties it.
QString repairedOnce(const QString& text, int matchStart, int matchLength)
{
    // With the match "ab" at index 2, "12ab" becomes "ab".
    if (matchStart > 0)
        return text.mid(matchStart);
    // With the match "ab" at the start, "ab-c" becomes "abc": only the hyphen goes, and the rest
    // is left for the next step.
    if (matchStart == 0)
        return text.left(matchLength) + text.mid(matchLength + 1);
    return QString();
}

// The repeated repair under the default pattern in one pass: from the first
// letter on, every character that cannot follow it is dropped.
QString repairedToDefaultPattern(const QString& text)
{
    // QChar::isLetter() alone would also accept accented and other non-ASCII letters, which the
    // pattern does not.
    const auto isLetter = [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); };
    const auto mayFollow = [&](QChar c) {
        return isLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ')
               || c == QLatin1Char('|');
    };
    QString repaired;
    repaired.reserve(text.size());
    for (const QChar c : text) {
        // While the result is empty only a letter may start it: "1a-b 2" becomes "ab 2".
        if (repaired.isEmpty() ? isLetter(c) : mayFollow(c))
            repaired.append(c);
    }
    return repaired;
}

} // namespace

// objectName has two uses: it names the dialog, and the validator object receives it as the type
// whose names are collected when no validator is given. A null objectName gives an empty type
// there and a default name for the dialog.
NameTypeDialog::NameTypeDialog(const zel::NameValidatorIF* validator, QWidget* parent, const char* objectName,
                               const QString& parentPath, bool modal, QWidget* extraWidget,
                               const QString& namePattern)
    : QDialog(parent)
    , HelpLink(QStringLiteral("New Object"))
    , m_nameEdit(new QLineEdit(this))
    , m_typeCombo(new QComboBox)
    , m_typeLabel(nullptr)
    , m_typeBox(new QGroupBox(this))
    , m_okButton(new QPushButton(zel::QUserMsg("&OK"), this))
    , m_validator(std::make_unique<FullNameValidator>(validator, parentPath,
                                                      objectName ? QString::fromLatin1(objectName) : QString()))
    , m_extraWidget(extraWidget)
    , m_namePattern(namePattern)
{
    setObjectName(objectName ? QString::fromLatin1(objectName) : QStringLiteral("NameTypeDialog"));
    setModal(modal);
    m_nameEdit->setObjectName(QStringLiteral("name edit"));
    m_typeCombo->setObjectName(QStringLiteral("type combo"));
    m_okButton->setObjectName(QStringLiteral("ok button"));
    m_okButton->setDefault(true);
    auto* cancelButton = new QPushButton(zel::QUserMsg("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancel button"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(15);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addWidget(labelBox(zel::QUserMsg("Name"), this));
    nameRow->addWidget(m_nameEdit);
    layout->addLayout(nameRow);
    m_nameEdit->setFocus();

    m_typeBox->setFlat(true);
    m_typeBox->setObjectName(QStringLiteral("type box"));
    auto* typeRow = new QHBoxLayout(m_typeBox);
    QWidget* typeLabelBox = labelBox(zel::QUserMsg("Type"), m_typeBox);
    // Relies on labelBox() putting a single label into the box.
    m_typeLabel = typeLabelBox->findChild<QLabel*>();
    typeRow->addWidget(typeLabelBox);
    m_typeCombo->setParent(m_typeBox);
    typeRow->addWidget(m_typeCombo);
    layout->addWidget(m_typeBox);

    if (extraWidget) {
        layout->addSpacing(0);
        layout->addWidget(extraWidget); // re-parents it; a former top-level is hidden by that
        extraWidget->show();
    }

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonRow->addWidget(m_okButton);
    buttonRow->addStretch();
    buttonRow->addWidget(cancelButton);
    layout->addLayout(buttonRow);

    connect(m_nameEdit, &QLineEdit::textChanged, this, &NameTypeDialog::textChanged);
    // textActivated is sent for choices of the user, not for changes made by code, so
    // getNameType() calls typeChanged() itself for the initial type.
    connect(m_typeCombo, &QComboBox::textActivated, this, &NameTypeDialog::typeChanged);
    connect(m_okButton, &QPushButton::clicked, this, &NameTypeDialog::tryAccept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The type combo joins the dialog after the buttons, so Tab would
    // otherwise reach it last.
    zel::TabChain::follow(this);
}

NameTypeDialog::~NameTypeDialog()
{
    // Must happen before the QDialog destructor runs, since that deletes the remaining children.
    if (m_extraWidget)
        m_extraWidget->setParent(nullptr); // the caller's widget outlives the dialog
}

// Blanks are the blank alone: QRegExp's \s also matches line breaks and tabs,
// which would end or split the line of the KSL command the name goes into.
QString NameTypeDialog::defaultNamePattern()
{
    // repairedToDefaultPattern() spells out the same rule by hand; change both together.
    return QStringLiteral("[a-zA-Z][a-zA-Z0-9 \\|]*");
}

// Returns true if the name was refused, after the user has closed the message; false means that
// nothing was shown.
bool NameTypeDialog::refuseTypeName(const QString& name, const QString& type, QWidget* parent)
{
    if (!FullNameValidator::isTypeName(name, type))
        return false;
    QMessageBox box(QMessageBox::Critical, zel::QUserMsg("Error"),
                    zel::QUserMsg("'%1' is the name of the object's type: an object named as its type would be "
                                  "the single object of that type.\nPlease use a different name.")
                        .arg(type.trimmed().toStdString()),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("type name box"));
    box.exec();
    return true;
}

const QStringList& NameTypeDialog::defaultTypes()
{
    static const QStringList types{
        QStringLiteral("Chart"),         QStringLiteral("Clip Plane"),
        QStringLiteral("Colour Map"),    QStringLiteral("Comment"),
        QStringLiteral("Contour"),       QStringLiteral("Coord Frame"),
        QStringLiteral("Instance Transform"), QStringLiteral("Isosurface"),
        QStringLiteral("Legend"),        QStringLiteral("Line"),
        QStringLiteral("Particle Track"), QStringLiteral("Plane"),
        QStringLiteral("Point"),         QStringLiteral("Point Cloud"),
        QStringLiteral("Polyline"),      QStringLiteral("Streamline"),
        QStringLiteral("Surface Group"), QStringLiteral("Surface of Revolution"),
        QStringLiteral("Table"),         QStringLiteral("Text"),
        QStringLiteral("Turbo Surface"), QStringLiteral("Turbo Line"),
        QStringLiteral("User Surface"),  QStringLiteral("Vector"),
        QStringLiteral("Volume")};
    return types;
}

// Returns the name and the type as displayed, in title case, not as spelt in the list passed in. A
// cancelled dialog gives a pair of empty strings, so callers that must tell the cases apart pass
// accepted. The extra widget is borrowed: it is back without a parent on return.
QStringPair NameTypeDialog::getNameType(const QString& title, const QString& name, const QStringList& types,
                                        int typeIndex, bool* accepted, QWidget* parent, const char* objectName,
                                        QString parentPath, const zel::NameValidatorIF* validator,
                                        QWidget* extraWidget, const QString& namePattern, bool keepName,
                                        QObject* nameSource, const char* nameSignal)
{
    auto* dialog = new NameTypeDialog(validator, parent, objectName, parentPath, true, extraWidget, namePattern);
    dialog->setWindowTitle(title);
    if (!name.isEmpty()) {
        dialog->m_nameEdit->setText(name);
        dialog->m_nameEdit->selectAll();
    } else {
        // The field is empty already and sends no signal, so the button is disabled by hand;
        // textChanged() enables it with the first text.
        dialog->m_okButton->setEnabled(false);
    }

    QStringList shownTypes;
    for (const QString& type : types)
        shownTypes << QStringUtils::toTitleCase(type);
    // Keeps the caller's spelling at the same index as the displayed text, for the type name check
    // in tryAccept().
    dialog->m_types = types;
    if (shownTypes.isEmpty()) {
        shownTypes = defaultTypes();
        // The built-in list serves for both: "Clip Plane" is shown and "CLIP PLANE" is stored.
        for (const QString& type : shownTypes)
            dialog->m_types << type.toUpper();
    }
    dialog->m_typeCombo->addItems(shownTypes);
    // An index outside the list selects the first type: with three types, both -1 and 3 become 0.
    dialog->m_typeCombo->setCurrentIndex(typeIndex >= 0 && typeIndex < shownTypes.size() ? typeIndex : 0);

    if (!keepName) {
        // Runs after the types are in place, because the proposal is checked against the combo's
        // current type.
        dialog->typeChanged(dialog->m_typeCombo->currentText());
        dialog->m_nameEdit->selectAll();
    }
    if (shownTypes.size() == 1)
        dialog->hideTypeData();
    // A string-based connection, resolved at run time: nameSignal must come from the SIGNAL macro
    // and its arguments must match a string and a bool.
    if (nameSource && nameSignal)
        connect(nameSource, nameSignal, dialog, SLOT(setName(QString, bool)));
    dialog->placeNearCursor();

    const bool ok = dialog->exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    // Copied out before the dialog and its fields are deleted.
    const QStringPair result =
        ok ? QStringPair(dialog->m_nameEdit->text(), dialog->m_typeCombo->currentText()) : QStringPair();
    delete dialog;
    return result;
}

// At the mouse pointer, but clear of the main window's right and bottom edges.
void NameTypeDialog::placeNearCursor()
{
    QPoint position = QCursor::pos();
    // The main window is preferred; if there is none, or it is not a widget, the window of the
    // parent stands in. With neither, the pointer position is used as it is.
    auto* mainWindow = dynamic_cast<QWidget*>(MainWindowServices::instance());
    if (!mainWindow && parentWidget())
        mainWindow = parentWidget()->window();
    if (mainWindow) {
        // Caps the left edge only: with a main window at x = 100 and 1000 wide, the dialog starts
        // at 900 at most.
        position.setX(std::min(position.x(), mainWindow->x() + mainWindow->width() - 200));
        position.setY(std::min(position.y(), mainWindow->y() + mainWindow->height() - 130));
    }
    move(position);
}

void NameTypeDialog::hideTypeData()
{
    // The hidden combo keeps its current type, which still takes part in the name check and the
    // result.
    m_typeCombo->hide();
    m_typeLabel->hide();
    m_typeBox->hide();
}

bool NameTypeDialog::isObjectNameAvailable(const QString& name) const
{
    return m_validator->isObjectNameAvailable(name, m_typeCombo->currentText());
}

// The availability check reads the type from the combo, so the argument must be the combo's
// current text.
void NameTypeDialog::typeChanged(const QString& type)
{
    // This type gets no proposal; the field and the remembered proposal stay as they are.
    if (type == QLatin1String("Expression"))
        return;
    QString proposal;
    for (int n = 1; n <= c_maxProposal && proposal.isEmpty(); ++n) {
        const QString candidate = type + QLatin1Char(' ') + QString::number(n);
        if (isObjectNameAvailable(candidate))
            proposal = candidate;
    }
    // Replaces the text only while it is still the last proposal, so a name typed by the user
    // survives a change of type.
    if (!proposal.isEmpty() && m_nameEdit->text() == m_lastDefaultName)
        m_nameEdit->setText(proposal);
    m_lastDefaultName = proposal;
}

void NameTypeDialog::setName(const QString& name, bool accept)
{
    // Setting the text runs the repair, so the name that tryAccept() then reads from the field may
    // differ from the one passed in.
    m_nameEdit->setText(name);
    if (accept)
        tryAccept();
}

// Repairs the text until it fits the pattern and sets it once: however long a
// paste, the repair neither recurses nor re-enters through the field's signal.
// Control characters go first, whatever the pattern admits: a line break or a
// tab in a name would end or split the line of the command it is sent in.
void NameTypeDialog::textChanged(const QString& typed)
{
    // Comes before the check of m_repairing on purpose: when a repair empties the field, the
    // nested call still has to disable the button.
    m_okButton->setEnabled(!typed.isEmpty());
    if (typed.isEmpty() || m_repairing)
        return;
    const QString text = QStringUtils::withoutControlCharacters(typed);
    const QRegExp pattern(m_namePattern.isEmpty() ? defaultNamePattern() : m_namePattern);
    // Without a match both the index and the length are -1.
    const int firstStart = pattern.indexIn(text);
    const int firstLength = pattern.matchedLength();
    if (firstStart == 0 && firstLength == text.size()) {
        // The sizes differ only if control characters were taken out; otherwise the field already
        // holds the right text and is left alone.
        if (text.size() != typed.size()) // the cursor stays after what was typed or pasted
            setRepairedText(text, QStringUtils::withoutControlCharacters(typed.left(m_nameEdit->cursorPosition()))
                                      .size());
        return;
    }

    // The default pattern is finished in one pass; another pattern gets its first step here and
    // the others in the loop below.
    QString repaired = m_namePattern.isEmpty() ? repairedToDefaultPattern(text)
                                               : repairedOnce(text, firstStart, firstLength);
    // Ends because each step shortens the text by at least one character or empties it. With the
    // pattern "[a-z]+", "9ab-c" becomes "ab-c" in the first step and "abc" in the loop, which then
    // matches as a whole.
    while (!m_namePattern.isEmpty() && !repaired.isEmpty()) {
        const int start = pattern.indexIn(repaired);
        const int length = pattern.matchedLength();
        if (start == 0 && length == repaired.size())
            break;
        if (start == 0) // drop the characters after the match in place; no copy of the rest per step
            repaired.remove(length, 1);
        else
            repaired = repairedOnce(repaired, start, length);
    }
    // Puts the cursor where the first misfit was: after the match if that began the text, so 2 for
    // "ab-c" with the match "ab", and otherwise one before the match's old start.
    setRepairedText(repaired, firstStart <= 0 ? std::max(firstLength, 0) : firstStart - 1);
}

void NameTypeDialog::setRepairedText(const QString& text, int cursorPosition)
{
    m_repairing = true;
    // setText() sends textChanged at once; the flag keeps that nested call from starting another
    // repair. It also moves the cursor to the end, so the position is set afterwards.
    m_nameEdit->setText(text);
    m_repairing = false;
    m_nameEdit->setCursorPosition(cursorPosition);
}

void NameTypeDialog::tryAccept()
{
    const QString name = m_nameEdit->text();
    // The button is disabled for an empty name, but setName() can still get here with one.
    if (name.isEmpty())
        return;
    // Uses the stored spelling, not the displayed one. An index outside the list yields an empty
    // type, which refuses nothing.
    if (refuseTypeName(name, m_types.value(m_typeCombo->currentIndex()), this)) {
        m_nameEdit->setFocus();
        return;
    }
    if (isObjectNameAvailable(name)) {
        accept();
        return;
    }
    // The dialog stays open after the message, with the rejected name still in the field for
    // editing.
    QMessageBox box(QMessageBox::Critical, zel::QUserMsg("Error"),
                    zel::QUserMsg("Object '%1' already exists\nor it is a reserved name.\nPlease use a different name.")
                        .arg(name.toStdString()),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("name taken box"));
    box.exec();
    m_nameEdit->setFocus();
}
