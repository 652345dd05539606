#include "TestMain.h"

// The text viewer's wheel on a real X server: a notch comes as the window
// system sends it, to the viewport first and on to the widgets around it for
// as long as none accepts it, which the offscreen platform does not show.
#include "ChildRun.h"
#include "VirtualDisplay.h"

#include <zel/FileTextProvider.h>
#include <zel/TextView.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Notes each wheel event that the named widgets receive.
class WheelRecorder : public QObject
{
public:
    explicit WheelRecorder(const QHash<QWidget*, QString>& names)
        : m_names(names)
    {
        for (QWidget* widget : names.keys())
            widget->installEventFilter(this);
    }

    QStringList deliveries; // "name delta", in the order received

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            deliveries << QStringLiteral("%1 %2").arg(m_names.value(static_cast<QWidget*>(watched))).arg(delta);
        }
        return false;
    }

private:
    QHash<QWidget*, QString> m_names;
};

} // namespace

// Runs the notches in a child process on a virtual X server of its own. All
// rows share the one child: a process of its own for each would take seconds apiece.
class tst_TextViewWheel : public QObject
{
    Q_OBJECT

private slots:
    void notchesOnAnXServer();
};

// The notches themselves, in the child.
class TextViewWheelOnX : public QObject
{
    Q_OBJECT

private slots:
    void notchScrollsFourLinesOnce_data();
    void notchScrollsFourLinesOnce();
};

void tst_TextViewWheel::notchesOnAnXServer()
{
    VirtualDisplay display;
    QVERIFY2(display.start(), qPrintable(display.error()));
    const ChildRun child =
        ChildRun::run("notchScrollsFourLinesOnce", display.environment(), {QStringLiteral("WAYLAND_DISPLAY")});
    const bool passed = child.finished && !child.died();
    if (!passed)
        qInfo("%s", child.output().constData()); // whole: a failure message is cut short
    QVERIFY2(passed, "the notches failed in the child; its output is above");
}

void TextViewWheelOnX::notchScrollsFourLinesOnce_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("button"); // X's wheel buttons: 4 turns up, 5 down
    QTest::addColumn<int>("expectedTop");
    QTest::newRow("down from the top") << 0 << 5 << 4;
    QTest::newRow("down from the middle") << 100 << 5 << 104;
    QTest::newRow("up from the middle") << 100 << 4 << 96;
    QTest::newRow("up at the top stays") << 0 << 4 << 0;
}

void TextViewWheelOnX::notchScrollsFourLinesOnce()
{
    QFETCH(int, top);
    QFETCH(int, button);
    QFETCH(int, expectedTop);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("numbered.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int line = 0; line < 300; ++line)
        file.write("line " + QByteArray::number(line) + '\n');
    file.close();

    TextView view(nullptr, false);
    view.setTextProvider(new FileTextProvider(file.fileName().toStdString()));
    view.resize(400, 300);
    view.show();
    view.activateWindow(); // no window manager gives it the focus
    QVERIFY(zel::test::waitForWindowActive(&view));
    auto* textArea = view.findChild<QTextEdit*>(QStringLiteral("text area"));
    QVERIFY(textArea);
    if (top == 0)
        QTest::keyClick(textArea, Qt::Key_Home);
    else
        view.setView(top, -1);
    QCOMPARE(view.getViewTop(), top);

    QWidget* viewport = textArea->viewport();
    WheelRecorder recorder({{viewport, QStringLiteral("viewport")},
                            {textArea, QStringLiteral("text area")},
                            {&view, QStringLiteral("viewer")}});
    // The server takes the move before the click. No --sync: it waits for a
    // move that never comes when the pointer is there already.
    const QPoint centre = viewport->mapToGlobal(viewport->rect().center());
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                   QStringLiteral("click"), QString::number(button)});
    // The viewer keeps taking the pointer's events meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 5000);
    QVERIFY2(xdotool.error() != QProcess::FailedToStart, "xdotool could not be started (Debian package xdotool)");
    QVERIFY2(xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0,
             xdotool.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.deliveries.isEmpty(), 5000);

    QCOMPARE(view.getViewTop(), expectedTop);
    QCOMPARE(textArea->document()->firstBlock().text(), QStringLiteral("line %1").arg(expectedTop));
    // One notch of 120, taken by the viewport: the widgets around it never see it.
    QCOMPARE(recorder.deliveries.join(QStringLiteral(", ")),
             QStringLiteral("viewport %1").arg(button == 4 ? 120 : -120));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (ChildRun::isChild())
        return zel::test::runTests<TextViewWheelOnX>(argc, argv);
    return zel::test::runTests<tst_TextViewWheel>(argc, argv);
}

#include "tst_TextViewWheel.moc"
