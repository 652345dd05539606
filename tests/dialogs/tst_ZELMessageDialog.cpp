/*
 * Checks the message dialogs built on ZELMessageDialog: their text, icon, size and parent, the
 * buttons of ZELMessageBox and DebugErrorDialog, and how a run of them ends. Most tests build a
 * dialog on the stack without showing it and read its child widgets, found by object name. Where a
 * dialog has to run its own event loop, a ModalAnswerer is created first, bound to the dialog's
 * object name, and clicks a button while that loop runs. The object names are therefore part of
 * what is tested: renaming a child breaks the lookups.
 */
#include "TestMain.h"

#include <zel/DebugErrorDialog.h>
#include <zel/ExpectException.h>
#include <zel/ZELMessageBox.h>

#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>

#include "CerrCapture.h"
#include "ModalAnswerer.h"

namespace {

// Finds the view by type and object name; the callers dereference the result at once, so both have
// to stay as they are.
QTextEdit* textView(QWidget* dialog)
{
    return dialog->findChild<QTextEdit*>(QStringLiteral("label"));
}

QImage shownIcon(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).toImage();
}

// Two images are equal only at the same pixel size, so 32 x 32 has to agree with the size at which
// the dialog shows its icon.
QImage styleIcon(QStyle::StandardPixmap icon)
{
    return qApp->style()->standardIcon(icon).pixmap(32, 32).toImage();
}

} // namespace

class tst_ZELMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void windowIsADialogWithTheGivenName();
    void trailingWhiteSpaceIsDropped();
    void addTextStartsANewParagraph();
    void addTextFromTheLogInterfaceDecodesUtf8();
    void typeChoosesTheIcon_data();
    void typeChoosesTheIcon();
    void unknownTypeKeepsTheIconAndReports();
    void hiddenParentIsNotUsed();
    void shortTextIsAsWideAsItsLine();
    void hugeTextGetsTheLargestBox();
    void messageBoxHasOneDefaultOkButton();
    void staticDisplayRunsANamedBox();

    void debugDialogButtons();
    void reportAppendsTheFailedTraceEachTime();
    void continueAccepts();
    void abortThrowsToTheOpener();
};

void tst_ZELMessageDialog::windowIsADialogWithTheGivenName()
{
    zel::ZELMessageDialog dialog(nullptr, "my dialog", true);
    QCOMPARE(dialog.objectName(), QStringLiteral("my dialog"));
    QVERIFY(dialog.isModal());
    // The mask leaves only the window type bits, so hint flags set beside them do not disturb the
    // comparison; the title hint is tested on its own.
    QCOMPARE(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(dialog.windowFlags() & Qt::WindowTitleHint);
    QVERIFY(textView(&dialog)->isReadOnly());
}

void tst_ZELMessageDialog::trailingWhiteSpaceIsDropped()
{
    zel::ZELMessageDialog dialog(nullptr, "d", QStringLiteral("Line one\n  Line two \n\n\t\n"));
    // The blank after "two", the tab and the three last line ends go, while the inner line end and
    // the two leading blanks of the second line stay.
    QCOMPARE(textView(&dialog)->toPlainText(), QStringLiteral("Line one\n  Line two"));
    QCOMPARE(textView(&dialog)->textCursor().position(), 0);
}

void tst_ZELMessageDialog::addTextStartsANewParagraph()
{
    zel::ZELMessageDialog dialog(nullptr, "d");
    dialog.setText(QStringLiteral("first"));
    dialog.addText(QStringLiteral("second\n\n"));
    QCOMPARE(textView(&dialog)->toPlainText(), QStringLiteral("first\nsecond"));
    // toPlainText() gives a line end both for a new paragraph and for a line break inside one; the
    // block count of 2 tells them apart.
    QCOMPARE(textView(&dialog)->document()->blockCount(), 2);
}

void tst_ZELMessageDialog::addTextFromTheLogInterfaceDecodesUtf8()
{
    zel::ZELMessageDialog dialog(nullptr, "d");
    zel::TextLogIntf& log = dialog;
    // The literal is split before the C because a hex escape takes in all hex digits that follow
    // it, and C is one. The two bytes c2 b0 must arrive as a single degree sign.
    log.addText(std::string("Temperatur 20 \xc2\xb0""C"));
    QCOMPARE(textView(&dialog)->toPlainText(), QString::fromUtf8("Temperatur 20 °C"));
}

void tst_ZELMessageDialog::typeChoosesTheIcon_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("icon");
    QTest::newRow("1 critical") << 1 << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("4 critical") << 4 << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("8 warning") << 8 << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("16 information") << 16 << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("32 critical") << 32 << int(QStyle::SP_MessageBoxCritical);
}

void tst_ZELMessageDialog::typeChoosesTheIcon()
{
    QFETCH(int, type);
    QFETCH(int, icon);
    zel::ZELMessageDialog dialog(nullptr, "d");
    dialog.setType(zel::errorType(type));
    QCOMPARE(shownIcon(&dialog), styleIcon(QStyle::StandardPixmap(icon)));
}

void tst_ZELMessageDialog::unknownTypeKeepsTheIconAndReports()
{
    zel::ZELMessageDialog dialog(nullptr, "d");
    // Gives the dialog a known icon, which has to survive both types set below.
    dialog.setType(zel::ErrorTypeInformation);

    {
        // This capture ends with its block, before the next one starts. Type 0 must stay silent,
        // while type 2 has to write a message.
        CerrCapture capture;
        dialog.setType(zel::errorType(0));
        QCOMPARE(capture.text(), std::string());
    }
    CerrCapture capture;
    dialog.setType(zel::errorType(2));
    // The number in parentheses belongs to the expected text, so a message that reports another
    // one fails here.
    QVERIFY(capture.text().find("GuiApplication/src/ZELMessageDialog(383) : Expectation failed: Unrecognised type")
            != std::string::npos);
    QCOMPARE(shownIcon(&dialog), styleIcon(QStyle::SP_MessageBoxInformation));
}

void tst_ZELMessageDialog::hiddenParentIsNotUsed()
{
    QWidget hidden;
    // The constructor without a text drops a hidden parent; the one with a text, used last, keeps
    // it. Each dialog is declared after its parent and so destroyed before it; a parent destroyed
    // first would delete a child that lives on the stack.
    zel::ZELMessageDialog withHidden(&hidden, "d");
    QCOMPARE(withHidden.parentWidget(), nullptr);

    QWidget shown;
    shown.show();
    zel::ZELMessageDialog withShown(&shown, "d");
    QCOMPARE(withShown.parentWidget(), &shown);

    zel::ZELMessageDialog withText(&hidden, "d", QStringLiteral("text"));
    QCOMPARE(withText.parentWidget(), &hidden);
}

void tst_ZELMessageDialog::shortTextIsAsWideAsItsLine()
{
    zel::ZELMessageDialog dialog(nullptr, "d", QStringLiteral("Saved."));
    QTextEdit* view = textView(&dialog);
    const int lineWidth = view->fontMetrics().horizontalAdvance(QStringLiteral("Saved."));
    const QSize hint = view->sizeHint();
    // The upper limit is twice the line plus two widest characters: with a line of 40 pixels and a
    // widest character of 20, the hint must lie between 40 and 120.
    QVERIFY2(hint.width() >= lineWidth && hint.width() <= lineWidth + 2 * view->fontMetrics().maxWidth()
                 + lineWidth,
             qPrintable(QStringLiteral("hint %1 for a line of %2").arg(hint.width()).arg(lineWidth)));
    QVERIFY(hint.height() > 0);
}

void tst_ZELMessageDialog::hugeTextGetsTheLargestBox()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const double width = 0.667 * desktop.width();
    const double height = 0.667 * desktop.height();
    const double phi = 1.6180339887499;
    // The box takes at most 0.667 of the desktop each way and keeps the ratio phi. On 1920 x 1080
    // the limits are 1280.64 and 720.36; 1280.64 / phi is about 791, more than the height allows,
    // so the height decides and the result is 1165 x 720.
    const QSize largest = height > width / phi ? QSize(int(width), int(width / phi))
                                               : QSize(int(height * phi), int(height));

    zel::ZELMessageDialog dialog(nullptr, "d", QString(400000, QLatin1Char('x')));
    QCOMPARE(textView(&dialog)->sizeHint(), largest);
}

void tst_ZELMessageDialog::messageBoxHasOneDefaultOkButton()
{
    zel::ZELMessageBox box(nullptr, "box");
    const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->objectName(), QStringLiteral("OK button"));
    QCOMPARE(buttons.first()->text(), QStringLiteral("OK"));
    QVERIFY(buttons.first()->isDefault());
    QCOMPARE(buttons.first()->focusPolicy(), Qt::StrongFocus);
}

void tst_ZELMessageDialog::staticDisplayRunsANamedBox()
{
    // Has to exist before displayMessage(), which returns only after its box has been closed.
    ModalAnswerer answer(QStringLiteral("message box"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    zel::ZELMessageBox::displayMessage(nullptr, std::string("Title"), std::string("Body"), zel::ErrorTypeWarning);
    QVERIFY(answer.answered());
    QCOMPARE(answer.windowTitle(), QStringLiteral("Title"));
    QCOMPARE(answer.text(), QStringLiteral("Body"));
}

void tst_ZELMessageDialog::debugDialogButtons()
{
    zel::DebugErrorDialog dialog(nullptr, "debug");
    QStringList names;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        names << button->objectName() + QLatin1Char('=') + button->text();
    // The comparison also fixes the order in which findChildren() returns the buttons, so adding
    // or reordering child buttons changes the result.
    QCOMPARE(names, QStringList({"Abort button=Abort", "continue button=Continue", "Report button=Report"}));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("Abort button"))->isDefault());
    QCOMPARE(shownIcon(&dialog), styleIcon(QStyle::SP_MessageBoxCritical));
}

void tst_ZELMessageDialog::reportAppendsTheFailedTraceEachTime()
{
    zel::DebugErrorDialog dialog(nullptr, "debug");
    dialog.setText(QStringLiteral("Something broke."));
    auto* report = dialog.findChild<QPushButton*>(QStringLiteral("Report button"));
    // click() runs the connected slots before it returns, so no event loop is needed. The second
    // click has to append another block and leave the first in place.
    report->click();
    report->click();
    QCOMPARE(textView(&dialog)->toPlainText(),
             QStringLiteral("Something broke.\n"
                            "The error occurred at the following location:\n(stack trace failed)\n"
                            "The error occurred at the following location:\n(stack trace failed)"));
}

void tst_ZELMessageDialog::continueAccepts()
{
    zel::DebugErrorDialog dialog(nullptr, "debug");
    ModalAnswerer answer(QStringLiteral("debug"), ModalAnswerer::clickButton(QStringLiteral("continue button")));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void tst_ZELMessageDialog::abortThrowsToTheOpener()
{
    zel::DebugErrorDialog dialog(nullptr, "debug");
    ModalAnswerer answer(QStringLiteral("debug"), ModalAnswerer::clickButton(QStringLiteral("Abort button")));
    try {
        // The exception has to come out of exec() itself, through the nested event loop; the line
        // after it is reached only if exec() returned normally.
        dialog.exec();
        QFAIL("Abort did not throw");
    } catch (const zel::ExpectImpl::ExpectException& e) {
        QCOMPARE(std::string(e.what()), std::string("aborted from dialog"));
        QCOMPARE(e.line(), 0);
    }
    QVERIFY(!dialog.isVisible());

    // The dialog can be opened again and closed normally afterwards.
    ModalAnswerer again(QStringLiteral("debug"), ModalAnswerer::clickButton(QStringLiteral("continue button")));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

// The .moc include below is needed because a class with Q_OBJECT is defined in this .cpp; without
// it the meta-object code would be missing at link time.
ZEL_TEST_MAIN(tst_ZELMessageDialog)
#include "tst_ZELMessageDialog.moc"
