/*
 * Frames one content widget above an OK and a Cancel button and can size itself in characters and
 * lines of its font. setWidget takes the content in and, when it is an object editor, links
 * dialogAccepted to its acceptAction. OK passes through the checks in okClicked, closes the dialog
 * and only then emits that signal, while Cancel goes to reject. A font change recomputes the sizes
 * that were set, with m_reshow carrying the visible state between fontChanged and applyCharHeight.
 */
#include <zel/DialogWindow.h>
#include <zel/KSLObjectEditor.h>
#include <zel/MainWindowServices.h>
#include <zel/QUserMsg.h>
#include <zel/ZELFontMetrics.h>

#include "numeric/RefusedNumber.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int c_frameWidth = 70; // pixels of margins and frame beside the characters
}

DialogWindow::DialogWindow(QWidget* parent, const QString& caption, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_contentLayout(new QVBoxLayout)
    , m_okButton(new QPushButton(zel::QUserMsg("OK"), this))
{
    setWindowTitle(caption);
    setModal(modal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(1);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(m_contentLayout);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &DialogWindow::okClicked);
    buttonRow->addWidget(m_okButton);
    auto* cancelButton = new QPushButton(zel::QUserMsg("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttonRow->addWidget(cancelButton);
    outer->addLayout(buttonRow);
}

void DialogWindow::setWidget(QWidget* widget)
{
    // Handing in the current content again must do nothing, or the delete below would destroy the
    // widget about to be shown. Any other call, null included, destroys the old content.
    if (widget == m_content)
        return;
    delete m_content;
    m_content = nullptr;
    if (!widget)
        return;
    // setParent hides a widget, so one that comes from elsewhere needs an explicit show.
    if (widget->parentWidget() != this) {
        widget->setParent(this);
        widget->show();
    }
    m_contentLayout->addWidget(widget);
    m_content = widget;
    // Other kinds of content get no signal from here. The connection ends when the editor is
    // deleted, so replaced content is not applied.
    if (auto* editor = qobject_cast<KSLObjectEditor*>(widget))
        connect(this, &DialogWindow::dialogAccepted, editor, &KSLObjectEditor::acceptAction);
}

void DialogWindow::setOkText(const QString& text)
{
    m_okButton->setText(text);
}

void DialogWindow::enableOkButton(bool p_value)
{
    m_okButton->setEnabled(p_value);
}

void DialogWindow::setCharWidth(int characters)
{
    // Zero lifts the fixed width again; -1 marks the width as unset, so a font change leaves it
    // alone.
    if (characters == 0) {
        m_charWidth = -1;
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    m_charWidth = characters;
    applyCharWidth();
}

void DialogWindow::setCharHeight(int lines)
{
    // The height is set by a plain resize and leaves no constraint to lift, so forgetting the
    // count is enough.
    if (lines == 0) {
        m_charHeight = -1;
        return;
    }
    m_charHeight = lines;
    applyCharHeight();
}

void DialogWindow::applyCharWidth()
{
    // With 40 characters and a widest glyph of 10 pixels this gives 40 * 10 + 70 = 470.
    const int width = m_charWidth * int(ZELFontMetrics::maxWidth(font())) + c_frameWidth;
    // The limits are compared too: a dialog that merely happens to have the right width still has
    // to be fixed to it.
    if (this->width() != width || minimumWidth() != width || maximumWidth() != width)
        setFixedWidth(width);
}

void DialogWindow::applyCharHeight()
{
    const int height = m_charHeight * QFontMetrics(font()).height();
    if (this->height() != height)
        resize(width(), height);
    // Set only when fontChanged hid the dialog. Clearing it here keeps fontChanged from showing
    // the dialog a second time.
    if (m_reshow) {
        m_reshow = false;
        show();
    }
}

void DialogWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fontChanged();
    QDialog::changeEvent(event);
}

// A visible dialog is hidden while it takes its new size and shown again
// afterwards; a modal one stays up, since hiding would end its exec as rejected.
void DialogWindow::fontChanged()
{
    m_reshow = !isHidden() && !isModal() && windowModality() == Qt::NonModal;
    if (m_reshow)
        hide();
    // Width goes first because applyCharHeight may already show the dialog again, and by then both
    // sizes must be in place.
    if (m_charWidth != -1)
        applyCharWidth();
    if (m_charHeight != -1)
        applyCharHeight();
    if (m_reshow) {
        m_reshow = false;
        show();
    }
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        event->accept();
        showHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DialogWindow::isReadyToApply()
{
    auto* objectWidget = qobject_cast<KSLObjectWidget*>(m_content);
    // Content that is not an object widget, or no content at all, counts as ready.
    return !objectWidget || objectWidget->isReadyToApply();
}

QString DialogWindow::getHelpId() const
{
    if (const auto* link = dynamic_cast<const HelpLink*>(m_content.data()))
        return link->getHelpId();
    return HelpLink::getHelpId();
}

void DialogWindow::showHelp()
{
    MainWindowServices::required().showHelp(getHelpId(), QString());
}

// Cancel, Escape and the close button leave without keeping: a text being
// typed is dropped without a message.
void DialogWindow::reject()
{
    zel::dropEdits(this);
    QDialog::reject();
}

// The dialog stays open while a number the edit just ended is refused, and
// when its editor refuses a value its apply would send.
void DialogWindow::okClicked()
{
    if (zel::refusedNumberStopsAction(this) || !isReadyToApply())
        return;
    // refusesApply builds the command without sending it, so a refusal is found while the dialog
    // can still stay open.
    const auto* editor = qobject_cast<const KSLObjectEditor*>(m_content.data());
    if (editor && editor->refusesApply())
        return;
    // Under exec, the loop returns to its caller only after this slot ends, so directly connected
    // receivers of dialogAccepted have run by then.
    accept();
    emit dialogAccepted();
}
