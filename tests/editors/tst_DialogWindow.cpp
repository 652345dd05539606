/*
 * Checks how DialogWindow sizes itself, holds its content, asks for help and closes, with short
 * checks of BrowserDialog and PrintEditor. Small subclasses serve as content: one answers whether
 * it is ready, one counts how often it is applied, one carries its own help topic. The tests press
 * the dialog's own buttons, found by object name, and read the outcome from the dialog, the
 * counter or the log of a help server process. Sizes are set in characters and lines, so the
 * expected pixels are worked out from the font in force.
 */
#include "TestMain.h"

#include <zel/BrowserDialog.h>
#include <zel/DialogWindow.h>
#include <zel/JavaHelpServer.h>
#include <zel/KSLObjectEditor.h>
#include <zel/PrintEditor.h>
#include <zel/SimpleHelpLinkedDialog.h>
#include <zel/ZELFontMetrics.h>

#include <zel/MessageHandler.h>

#include <QPushButton>
#include <QtTest>

#include "ModalAnswerer.h"
#include "SilentEngine.h"
#include "TestApplication.h"

namespace {

// Object content whose readiness the test decides.
class GatedWidget : public KSLObjectWidget
{
public:
    // Returned as it stands when asked, so a test can set it at any time before OK is pressed.
    bool ready = true;
    bool isReadyToApply() override { return ready; }

protected:
    void doUpdateKSL() override {}
};

class CountingEditor : public KSLObjectEditor
{
public:
    int applied = 0;

protected:
    using KSLObjectEditor::applyState;
    // Counts without calling the base, so the base's own work is not done. The using line keeps
    // base overloads of applyState() visible, which this override would otherwise hide.
    void applyState() override { ++applied; }
};

// A main window whose help goes to the stand-in help server.
class HelpWindow : public TestWindow
{
public:
    HelpWindow() { initializeHelp(QStringLiteral("Tarvo-Pre")); }
    void quitApplication() override {}
};

class HelpLinkedWidget : public QWidget, public HelpLink
{
public:
    explicit HelpLinkedWidget(const QString& id) : HelpLink(id) {}
};

} // namespace

// QtTest runs the private slots in the order declared here, and a test once for each row of the
// function that has its name plus _data.
class tst_DialogWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void widthInCharacters_data();
    void widthInCharacters();
    void zeroWidthFreesTheDialog();
    void heightInLines();
    void readyGate_data();
    void readyGate();
    void okAppliesEditorContent();
    void setWidgetReplacesAndOwns();
    void f1AsksForTheContentsTopic_data();
    void f1AsksForTheContentsTopic();
    void fontChangeResizesAndReshows();
    void fontChangeKeepsModalDialogOpen();
    void fontChangeWithoutSizesLeavesSize();
    void browserWithInvalidSizeOpens600Square();
    void printEditorPath();

private:
    QStringList helpServerLines() const;

    QTemporaryDir m_dir;
};

void tst_DialogWindow::initTestCase()
{
    SilentEngine::ensureRegistered(); // editors connect to the engine's notify()
}

void tst_DialogWindow::cleanup()
{
}

QStringList tst_DialogWindow::helpServerLines() const
{
    QFile file(m_dir.filePath(QStringLiteral("help.log")));
    // The log may not exist until the help server has written to it. The empty list then lets a
    // polling caller try again, and each call reads the whole file anew.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList received;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("TARVOPRE:")))
            received << line;
    }
    return received;
}

void tst_DialogWindow::widthInCharacters_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("pointSize");

    QTest::newRow("40 characters") << 40 << 10;
    QTest::newRow("one character") << 1 << 10;
    QTest::newRow("40 characters, larger font") << 40 << 20;
}

void tst_DialogWindow::widthInCharacters()
{
    QFETCH(int, characters);
    QFETCH(int, pointSize);
    DialogWindow dialog;
    QFont font = dialog.font();
    font.setPointSize(pointSize);
    dialog.setFont(font);
    dialog.setCharWidth(characters);
    // The widest character is cut to whole pixels before multiplying: at 12.7 pixels, 40
    // characters give 40 * 12 + 70 = 550, not 578. Minimum and maximum must both equal this, which
    // fixes the width.
    const int expected = characters * int(ZELFontMetrics::maxWidth(dialog.font())) + 70;
    QCOMPARE(dialog.width(), expected);
    QCOMPARE(dialog.minimumWidth(), expected);
    QCOMPARE(dialog.maximumWidth(), expected);
}

void tst_DialogWindow::zeroWidthFreesTheDialog()
{
    DialogWindow dialog;
    dialog.setCharWidth(40);
    // Zero is not a width but lifts the limits: the minimum returns to 0 and the maximum to
    // QWIDGETSIZE_MAX, the value Qt uses for no limit.
    dialog.setCharWidth(0);
    QCOMPARE(dialog.minimumWidth(), 0);
    QCOMPARE(dialog.maximumWidth(), QWIDGETSIZE_MAX);
}

void tst_DialogWindow::heightInLines()
{
    DialogWindow dialog;
    dialog.setCharHeight(20);
    // Unlike the width, the height gets no extra margin: 20 lines of 15 pixels are 300.
    QCOMPARE(dialog.height(), 20 * QFontMetrics(dialog.font()).height());
}

void tst_DialogWindow::readyGate_data()
{
    QTest::addColumn<bool>("ready");
    QTest::newRow("ready content accepts") << true;
    QTest::newRow("unready content keeps the dialog open") << false;
}

void tst_DialogWindow::readyGate()
{
    QFETCH(bool, ready);
    DialogWindow dialog;
    auto* content = new GatedWidget;
    content->ready = ready;
    dialog.setWidget(content);
    dialog.show();

    // Holds the dialog's result as it was during each dialogAccepted. One Accepted entry shows
    // that the result was set before the signal and that the signal came once; unready content
    // must leave the list empty.
    QList<int> resultAtSignal;
    connect(&dialog, &DialogWindow::dialogAccepted, this, [&] { resultAtSignal.append(dialog.result()); });
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();

    QCOMPARE(dialog.isVisible(), !ready);
    QCOMPARE(finished.count(), ready ? 1 : 0);
    // Accepted first, then the signal.
    QCOMPARE(resultAtSignal, ready ? QList<int>{QDialog::Accepted} : QList<int>{});
}

void tst_DialogWindow::okAppliesEditorContent()
{
    DialogWindow dialog;
    auto* editor = new CountingEditor;
    dialog.setWidget(editor);
    dialog.show();
    // Cancel closes the dialog without applying, so it has to be shown again before OK can be
    // tried on the same editor.
    dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    QCOMPARE(editor->applied, 0);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    QCOMPARE(editor->applied, 1);
}

void tst_DialogWindow::setWidgetReplacesAndOwns()
{
    DialogWindow dialog;
    // A QPointer turns null when its widget is deleted. The checks follow setWidget() with no
    // event loop between, so the old content must be deleted at once and not through
    // deleteLater().
    QPointer<QWidget> first = new QWidget;
    dialog.setWidget(first);
    QCOMPARE(first->parentWidget(), &dialog);
    dialog.setWidget(first); // the same widget stays
    QVERIFY(first);
    QPointer<QWidget> second = new QWidget;
    dialog.setWidget(second);
    QVERIFY(!first);
    QCOMPARE(dialog.getWidget(), second.data());
    dialog.setWidget(nullptr);
    QVERIFY(!second);
    QCOMPARE(dialog.getWidget(), nullptr);
}

void tst_DialogWindow::f1AsksForTheContentsTopic_data()
{
    QTest::addColumn<bool>("contentIsHelpLink");
    QTest::addColumn<QString>("topic");
    QTest::newRow("content with help link") << true << "Content Topic";
    QTest::newRow("plain content") << false << "Dialog Topic";
}

void tst_DialogWindow::f1AsksForTheContentsTopic()
{
    QFETCH(bool, contentIsHelpLink);
    QFETCH(QString, topic);
    QVERIFY(m_dir.isValid());
    // Both rows share the directory, so a line left by the first would make two in the second, and
    // the comparison allows exactly one.
    QFile::remove(m_dir.filePath(QStringLiteral("help.log")));
    // The variables are set before HelpWindow is built, since its constructor sets up the help and
    // a child process gets the environment as it is at its start.
    qputenv("TARVO5JAVA", ZEL_HELPSERVER_EXE);
    qputenv("ZEL_HELPSERVER_LOG", QFile::encodeName(m_dir.filePath(QStringLiteral("help.log"))));
    MessageHandler::instance()->setMessageBoxVisibility(false);
    static TestStore* s_store = new TestStore; // lives until the process ends, like an application's store
    Q_UNUSED(s_store);
    HelpWindow window;

    DialogWindow dialog;
    // The dialog's own topic is expected only if the content has none; content with a HelpLink
    // takes precedence.
    dialog.setHelpId(QStringLiteral("Dialog Topic"));
    dialog.setWidget(contentIsHelpLink ? static_cast<QWidget*>(new HelpLinkedWidget(QStringLiteral("Content Topic")))
                                       : new QWidget);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    // The request passes through another process, so the log is polled until the line appears or
    // the time runs out.
    QTRY_COMPARE(helpServerLines(), QStringList{QStringLiteral("TARVOPRE:") + topic});
    QVERIFY(dialog.isVisible());
}

void tst_DialogWindow::fontChangeResizesAndReshows()
{
    DialogWindow dialog;
    dialog.setCharWidth(30);
    dialog.setCharHeight(10);
    dialog.show();
    QFont font = dialog.font();
    font.setPointSize(font.pointSize() * 2);
    dialog.setFont(font);
    QVERIFY(dialog.isVisible());
    // The new size must follow from the 30 characters and 10 lines set before the font changed, so
    // the dialog has to remember these counts and not just the pixels.
    QCOMPARE(dialog.width(), 30 * int(ZELFontMetrics::maxWidth(font)) + 70);
    QCOMPARE(dialog.height(), 10 * QFontMetrics(font).height());

    dialog.hide();
    font.setPointSize(font.pointSize() + 3);
    dialog.setFont(font);
    QVERIFY(dialog.isHidden()); // a hidden dialog stays hidden
    dialog.setCharHeight(12);
    QVERIFY(dialog.isHidden());
}

void tst_DialogWindow::fontChangeKeepsModalDialogOpen()
{
    DialogWindow dialog(nullptr, QStringLiteral("Save Picture"), true);
    dialog.setObjectName(QStringLiteral("sizedDialog"));
    dialog.setCharWidth(30);
    bool stillOpen = false;
    // Runs inside exec(). Hiding a QDialog ends its exec() loop as rejected, so a resize that hid
    // and reshowed the dialog would return before OK is pressed; the Accepted result below rules
    // that out.
    ModalAnswerer answerer(QStringLiteral("sizedDialog"), [&](QWidget*) {
        QFont font = dialog.font();
        font.setPointSize(font.pointSize() + 4);
        dialog.setFont(font);
        stillOpen = dialog.isVisible();
        dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answerer.answered());
    QVERIFY(stillOpen);
}

void tst_DialogWindow::fontChangeWithoutSizesLeavesSize()
{
    DialogWindow dialog;
    // No character or line count is set, so there is nothing to work out again and the plain pixel
    // size must outlast the larger font.
    dialog.resize(321, 123);
    dialog.show();
    QFont font = dialog.font();
    font.setPointSize(font.pointSize() + 6);
    dialog.setFont(font);
    QCOMPARE(dialog.size(), QSize(321, 123));
    QVERIFY(dialog.isVisible());
}

void tst_DialogWindow::browserWithInvalidSizeOpens600Square()
{
    QSize seen;
    QString title;
    ModalAnswerer answerer(QStringLiteral("browser"), [&](QWidget* dialog) {
        seen = dialog->size();
        title = dialog->windowTitle();
        ModalAnswerer::clickButton(QStringLiteral("okButton"))(dialog);
    });
    // A QSize with one negative side is invalid as a whole, so the height of 400 is dropped too
    // and 600 x 600 is used. The size is recorded in the callback, while the dialog is still open.
    BrowserDialog::viewText(QStringLiteral("<b>Notes</b>"), QStringLiteral("Release Notes"), nullptr, "browser",
                            QSize(-1, 400));
    QVERIFY(answerer.answered());
    QCOMPARE(seen, QSize(600, 600));
    QCOMPARE(title, QStringLiteral("Release Notes"));
}

void tst_DialogWindow::printEditorPath()
{
    PrintEditor editor;
    QCOMPARE(editor.getPath(), QStringLiteral("/HARDCOPY"));
    // superClass() names the direct base, which inherits() alone would not prove. It also needs
    // PrintEditor to have a meta-object of its own; otherwise metaObject() would already be that
    // of KSLObjectEditor.
    QCOMPARE(editor.metaObject()->superClass()->className(), "KSLObjectEditor");
    QVERIFY(editor.inherits("KSLObjectEditor"));
}

ZEL_TEST_MAIN(tst_DialogWindow)
#include "tst_DialogWindow.moc"
