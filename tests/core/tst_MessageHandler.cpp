/*
 * Checks how MessageHandler shows a message: in a modal box whose title and icon follow the
 * severity, or as text on standard error when boxes are turned off. A modal box waits for an
 * answer, so a BoxWatcher has to exist before displayMessage() is called; it takes the icon and
 * presses OK. The handler is a single shared instance, so a test that turns boxes off would affect
 * the next one without cleanup(). Calls through zel::MessageDisplayItf show a box even when boxes
 * are off.
 */
#include "TestMain.h"

#include <zel/MessageHandler.h>

#include <QtTest>
#include <QLabel>
#include <QStyle>

#include "CerrCapture.h"
#include "ModalAnswerer.h"

namespace {

// Draws the expected icon from the application's own style at 32x32, so the comparison holds under
// any style as long as the box uses that size.
QImage iconImage(QStyle::StandardPixmap icon)
{
    return qApp->style()->standardIcon(icon).pixmap(32, 32).toImage();
}

// Answers the next "ErrorMessage" box with OK, remembering its icon.
struct BoxWatcher
{
    QImage icon;
    // The lambda keeps a pointer to this object, so a watcher must stay where it was made. As icon
    // is declared first, it exists before the answerer and is destroyed after it.
    ModalAnswerer answerer{QStringLiteral("ErrorMessage"), [this](QWidget* box) {
                               // The icon is taken before the click, because the click closes the
                               // box.
                               icon = box->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).toImage();
                               ModalAnswerer::clickButton(QStringLiteral("OK button"))(box);
                           }};
};

} // namespace

class tst_MessageHandler : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also after a failure, so the
    // next test starts with boxes on.
    void cleanup() { MessageHandler::instance()->setMessageBoxVisibility(true); }

    void isOneInstance();
    void severityChoosesTitleAndIcon_data();
    void severityChoosesTitleAndIcon();
    void linesAreJoinedWithoutSeparator();
    void withoutBoxesWritesToStandardError_data();
    void withoutBoxesWritesToStandardError();
    void displayInterfaceAlwaysShowsABox_data();
    void displayInterfaceAlwaysShowsABox();
};

void tst_MessageHandler::isOneInstance()
{
    QVERIFY(MessageHandler::instance());
    QCOMPARE(MessageHandler::instance(), MessageHandler::instance());
    QVERIFY(!MessageHandler::instance()->isDeletable());
}

void tst_MessageHandler::severityChoosesTitleAndIcon_data()
{
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("expectedIcon");

    QTest::newRow("warning, default title") << "WARNING" << "" << "Warning" << int(QStyle::SP_MessageBoxWarning);
    // A title from the caller replaces the default one, but the icon still follows the severity.
    QTest::newRow("warning, caller's title") << "WARNING" << "Help Error" << "Help Error"
                                             << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("fatal") << "FATAL" << "" << "Severe Error" << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("internal") << "INTERNAL" << "" << "Severe Error" << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("error") << "ERROR" << "" << "Error" << int(QStyle::SP_MessageBoxCritical);
    // Empty and unknown words differ: "" counts as an error, while "NOTE" gives the information
    // icon and becomes the title itself.
    QTest::newRow("empty severity is an error") << "" << "" << "Error" << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("information") << "INFORMATION" << "" << "Advisory" << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("unknown word titles the box") << "NOTE" << "" << "NOTE" << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("words are case-sensitive") << "warning" << "" << "warning"
                                              << int(QStyle::SP_MessageBoxInformation);
}

void tst_MessageHandler::severityChoosesTitleAndIcon()
{
    QFETCH(QString, severity);
    QFETCH(QString, title);
    QFETCH(QString, expectedTitle);
    QFETCH(int, expectedIcon);

    BoxWatcher watcher;
    // The message ends in two line feeds, which the box text checked below no longer has.
    MessageHandler::instance()->displayMessage(QStringLiteral("Disk is full.\n\n"), severity, title);

    QVERIFY(watcher.answerer.answered());
    QVERIFY(watcher.answerer.wasModal());
    QCOMPARE(watcher.answerer.windowTitle(), expectedTitle);
    QCOMPARE(watcher.answerer.text(), QStringLiteral("Disk is full."));
    QCOMPARE(watcher.icon, iconImage(QStyle::StandardPixmap(expectedIcon)));
}

void tst_MessageHandler::linesAreJoinedWithoutSeparator()
{
    BoxWatcher watcher;
    // The blank before "refused" belongs to the first item; joining adds nothing between the two.
    MessageHandler::instance()->displayMessage(
        QStringList{QStringLiteral("Error connecting to help server: "), QStringLiteral("refused")},
        QStringLiteral("ERROR"), QString());
    QCOMPARE(watcher.answerer.text(), QStringLiteral("Error connecting to help server: refused"));
}

void tst_MessageHandler::withoutBoxesWritesToStandardError_data()
{
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("expected");
    // The severity is put before the text with a colon and a blank; without a severity both are
    // left out. A line feed ends the output in either case.
    QTest::newRow("with severity") << "WARNING" << "WARNING: Grüße\n";
    QTest::newRow("empty severity") << "" << "Grüße\n";
}

void tst_MessageHandler::withoutBoxesWritesToStandardError()
{
    QFETCH(QString, severity);
    QFETCH(QString, expected);

    MessageHandler::instance()->setMessageBoxVisibility(false);
    CerrCapture capture;
    MessageHandler::instance()->displayMessage(QString::fromUtf8("Grüße"), severity, QStringLiteral("ignored title"));
    QCOMPARE(QString::fromStdString(capture.text()), expected);
    // No box may be left open: the text goes to standard error instead of a box, not in addition
    // to one.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_MessageHandler::displayInterfaceAlwaysShowsABox_data()
{
    QTest::addColumn<int>("severity");
    QTest::addColumn<QString>("expectedTitle");
    QTest::newRow("fatal") << 0 << "Severe Error";
    QTest::newRow("error") << 1 << "Error";
    QTest::newRow("warning") << 2 << "Warning";
    QTest::newRow("information") << 3 << "Advisory";
    // 7 is no severity of the interface and is treated like 3.
    QTest::newRow("out of range is information") << 7 << "Advisory";
}

void tst_MessageHandler::displayInterfaceAlwaysShowsABox()
{
    QFETCH(int, severity);
    QFETCH(QString, expectedTitle);

    // Boxes are turned off on purpose: the box expected below then shows that this interface does
    // not follow the setting.
    MessageHandler::instance()->setMessageBoxVisibility(false);
    BoxWatcher watcher;
    // The call goes through the interface pointer, which selects the overload that takes a UTF-8
    // text and a numeric severity.
    zel::MessageDisplayItf* display = MessageHandler::instance();
    display->displayMessage("Überlauf", zel::MessageDisplayItf::Severity(severity), "");
    QVERIFY(watcher.answerer.answered());
    QCOMPARE(watcher.answerer.windowTitle(), expectedTitle);
    QCOMPARE(watcher.answerer.text(), QString::fromUtf8("Überlauf"));
}

ZEL_TEST_MAIN(tst_MessageHandler)
#include "tst_MessageHandler.moc"
