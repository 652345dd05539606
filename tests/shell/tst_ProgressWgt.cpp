/*
 * Checks a progress display made of a label, a bar and an optional interrupt button, and then the
 * splash screen. The widgets are examined from outside, through child widgets found by type, text
 * or object name. initTestCase, which Qt Test runs first, creates the store and the icon files
 * that the button tests depend on. The tests with a _data companion run once per row, with the
 * expected numbers in the row itself.
 */
#include "TestMain.h"

#include "shell/SplashScreen.h"

#include <zel/ConfigStoreBase.h>
#include <zel/ProgressBarCustomisation.h>
#include <zel/ProgressWgt.h>
#include <zel/ZELFontMetrics.h>

#include <QtTest>

#include "TestApplication.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Compares the whole text, so leading and trailing blanks count. Gives the first match among the
// children at any depth, or nullptr, which lets the tests use it as a yes or no check too.
QLabel* labelShowing(const QWidget& parent, const QString& text)
{
    for (QLabel* label : parent.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

class tst_ProgressWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void progressFollowsTheScale_data();
    void progressFollowsTheScale();
    void busyTicksOnlyWhileBusy();
    void resetEmptiesTheDisplay();
    void interruptButtonIsCreatedOnce();
    void interruptButtonFollowsTheState();
    void widthsFromCustomisation_data();
    void widthsFromCustomisation();
    void negativeWidthsChangeNothing();

    void splashShowsVersionAndCopyright();
    void splashCommentGetsTrailingBlank();
    void splashFollowsEnvironment_data();
    void splashFollowsEnvironment();
    void splashWithoutPictureCentredByItsOwnSize();

private:
    QTemporaryDir m_icons;
    ConfigStoreBase* m_store = nullptr;
};

void tst_ProgressWgt::initTestCase()
{
    QVERIFY(m_icons.isValid());
    // Both images are the same plain red, so the tests tell the icons apart by cache key and not
    // by their pixels.
    for (const char* name : {"stopsign", "blank"}) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(m_icons.filePath(QString::fromLatin1(name) + ".png")));
    }
    m_store = new TestStore; // lives until the process ends
    // Has to be set before a test looks up an icon, since the path leads to the files just
    // written.
    m_store->setPixmapPath(m_icons.path());
}

// The bar's maximum is 100 times the scale and its value the percentage times the scale, as with
// 47 at scale 10, which gives 470 of 1000.
void tst_ProgressWgt::progressFollowsTheScale_data()
{
    QTest::addColumn<bool>("useScale");
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::newRow("no customisation") << false << 1.0f << 47 << 100 << 47;
    QTest::newRow("scale 10") << true << 10.0f << 47 << 1000 << 470;
    // 33 * 1.5 is 49.5 and is cut to 49; rounding would give 50.
    QTest::newRow("scale 1.5 truncates") << true << 1.5f << 33 << 150 << 49;
    // The scale of 10 counts only with its flag set, so the bar keeps the plain range of 100.
    QTest::newRow("scale flag clear ignores the value") << false << 10.0f << 47 << 100 << 47;
    QTest::newRow("complete") << true << 2.5f << 100 << 250 << 250;
    QTest::newRow("zero") << true << 2.5f << 0 << 250 << 0;
}

void tst_ProgressWgt::progressFollowsTheScale()
{
    QFETCH(bool, useScale);
    QFETCH(float, scale);
    QFETCH(int, percent);
    QFETCH(int, maximum);
    QFETCH(int, value);
    // Declared before the widget and therefore destroyed after it, so the pointer handed over
    // stays valid for the widget's whole life.
    ProgressBarCustomisation customisation;
    customisation.useScale = useScale;
    customisation.scale = scale;
    ProgressWgt progress(nullptr, &customisation, "progress");
    QCOMPARE(progress.objectName(), QString("progress"));

    progress.setProgress(percent, "Solving");
    auto* bar = progress.findChild<QProgressBar*>();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), value);
    QVERIFY(labelShowing(progress, "Solving"));
}

void tst_ProgressWgt::busyTicksOnlyWhileBusy()
{
    ProgressWgt progress;
    auto* bar = progress.findChild<QProgressBar*>();
    progress.setBusy("Loading");
    // A range of 0 to 0 is how QProgressBar is told to show a busy indicator instead of a
    // percentage.
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(bar->minimum(), 0);
    QVERIFY(labelShowing(progress, "Loading"));
    // The ticks are measured from whatever value the bar has on turning busy. Three ticks add 15,
    // so one tick moves it by 5.
    const int start = bar->value();
    progress.tickIfBusy();
    progress.tickIfBusy();
    progress.tickIfBusy();
    QCOMPARE(bar->value(), start + 15);

    progress.setProgress(30, "Solving");
    // setProgress has ended the busy state, so this tick must leave the 30 alone.
    progress.tickIfBusy();
    QCOMPARE(bar->value(), 30);
}

void tst_ProgressWgt::resetEmptiesTheDisplay()
{
    ProgressWgt progress;
    auto* bar = progress.findChild<QProgressBar*>();
    progress.setProgress(60, "Solving");
    progress.resetProgress();
    QCOMPARE(bar->value(), bar->minimum() - 1); // QProgressBar's reset state
    // Checks just that the old text is gone; what the label holds instead is left open.
    QVERIFY(!labelShowing(progress, "Solving"));
}

void tst_ProgressWgt::interruptButtonIsCreatedOnce()
{
    ProgressWgt progress;
    QVERIFY(!progress.findChild<QToolButton*>());
    // The returned text is the button's object name, which the next test uses to find it. A second
    // call returns the same name and adds no second button.
    QCOMPARE(progress.enableInterruptButton(), QString("Interrupt Button"));
    QCOMPARE(progress.enableInterruptButton(), QString("Interrupt Button"));
    QCOMPARE(progress.findChildren<QToolButton*>().size(), 1);
}

void tst_ProgressWgt::interruptButtonFollowsTheState()
{
    ProgressWgt progress;
    progress.setProgress(10, "Solving"); // no button yet: nothing to update
    progress.enableInterruptButton();
    auto* button = progress.findChild<QToolButton*>("Interrupt Button");
    QVERIFY(button);
    QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QVERIFY(!button->isEnabled()); // a new button is inactive whatever the state
    QVERIFY(button->autoRaise());
    // Copies of one QIcon share a cache key, so this compares the button's icon with the one the
    // store gives out.
    QCOMPARE(button->icon().cacheKey(), m_store->getIcon("blank.xpm").cacheKey());

    // The button takes on its active look only with a state change made after its creation; the
    // progress of 10 set earlier does not count.
    progress.setBusy("Loading");
    QVERIFY(button->isEnabled());
    QVERIFY(!button->autoRaise());
    QCOMPARE(button->icon().cacheKey(), m_store->getIcon("stopsign.xpm").cacheKey());

    // The click has to come while the button is enabled, because Qt ignores click() on a disabled
    // button and no signal would arrive.
    QSignalSpy interrupts(&progress, &ProgressWgt::interruptRequested);
    button->click();
    QCOMPARE(interrupts.count(), 1);

    progress.resetProgress();
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->icon().cacheKey(), m_store->getIcon("blank.xpm").cacheKey());
    // After a reset, plain progress enables the button again, just as the busy state did.
    progress.setProgress(5, "Solving");
    QVERIFY(button->isEnabled());
}

void tst_ProgressWgt::widthsFromCustomisation_data()
{
    // Label widths are given in characters, so the expected pixels are a multiple of this width.
    // It is cut to a whole number before multiplying, and the order matters for the result.
    const int character = int(ZELFontMetrics::maxWidth(QWidget().font()));
    QTest::addColumn<bool>("customised");
    QTest::addColumn<bool>("useBarWidth");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<bool>("useLabelWidth");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("expectedBar");   // -1: no fixed width
    QTest::addColumn<int>("expectedLabel"); // -1: no fixed width
    QTest::newRow("defaults") << false << false << 0 << false << 0 << 175 << 17 * character;
    // Widths of 300 and 4 are given, but without their flags the defaults of 175 pixels and 17
    // characters remain.
    QTest::newRow("flags clear") << true << false << 300 << false << 4 << 175 << 17 * character;
    QTest::newRow("own widths") << true << true << 300 << true << 4 << 300 << 4 * character;
    // With the flag set, a negative width also replaces the default: the widget ends up with no
    // fixed width at all, not with 175 or 17 characters.
    QTest::newRow("negative widths stay free") << true << true << -1 << true << -1 << -1 << -1;
}

void tst_ProgressWgt::widthsFromCustomisation()
{
    QFETCH(bool, customised);
    QFETCH(bool, useBarWidth);
    QFETCH(int, barWidth);
    QFETCH(bool, useLabelWidth);
    QFETCH(int, labelWidth);
    QFETCH(int, expectedBar);
    QFETCH(int, expectedLabel);
    ProgressBarCustomisation customisation;
    customisation.useBarWidth = useBarWidth;
    customisation.barWidth = barWidth;
    customisation.useLabelWidth = useLabelWidth;
    customisation.labelWidth = labelWidth;
    // Without customisation the widget gets a null pointer and must fall back on its defaults.
    ProgressWgt progress(nullptr, customised ? &customisation : nullptr);

    const auto* bar = progress.findChild<QProgressBar*>();
    const auto* label = progress.findChild<QLabel*>();
    // A fixed width shows as equal minimum and maximum. Where they differ, -1 is compared instead,
    // matching the mark in the data rows.
    const bool barFixed = bar->minimumWidth() == bar->maximumWidth();
    const bool labelFixed = label->minimumWidth() == label->maximumWidth();
    QCOMPARE(barFixed ? bar->maximumWidth() : -1, expectedBar);
    QCOMPARE(labelFixed ? label->maximumWidth() : -1, expectedLabel);
}

// Unlike a negative width in the customisation, which leaves the widget free, a negative value
// passed to a setter keeps the width already in force.
void tst_ProgressWgt::negativeWidthsChangeNothing()
{
    ProgressWgt progress;
    const auto* label = progress.findChild<QLabel*>();
    const auto* bar = progress.findChild<QProgressBar*>();
    const int labelWidth = label->maximumWidth();
    progress.setLabelWidth(-1);
    progress.setBarWidth(-1);
    progress.setExtensionWidth(-1);
    QCOMPARE(label->maximumWidth(), labelWidth);
    QCOMPARE(bar->maximumWidth(), 175);

    // The label's setter counts in characters and the bar's in pixels, so 2 becomes twice the
    // character width while 80 stays 80.
    progress.setLabelWidth(2);
    QCOMPARE(label->maximumWidth(), 2 * int(ZELFontMetrics::maxWidth(progress.font())));
    progress.setBarWidth(80);
    QCOMPARE(bar->maximumWidth(), 80);
}

void tst_ProgressWgt::splashShowsVersionAndCopyright()
{
    SplashScreen splash;
    QVERIFY(splash.windowFlags().testFlag(Qt::SplashScreen));
    QCOMPARE(splash.font().pointSize(), 8);
    // The leading blank is part of the label's text and is needed for the match.
    QVERIFY(labelShowing(splash, " Version 13.0 2010.10.01-23.02"));
    QVERIFY(labelShowing(splash, "Copyright (c) 1996-2010 Tarvo. All rights reserved."));

    QPixmap picture(300, 120);
    picture.fill(Qt::blue);
    splash.setPixmap(picture);
    QVERIFY(splash.width() >= 300);
    // The picture does not fill the window: at least 22 pixels must be left over in height, which
    // makes 142 for this picture.
    QVERIFY(splash.height() >= 120 + 18 + 4);
}

void tst_ProgressWgt::splashCommentGetsTrailingBlank()
{
    SplashScreen splash;
    splash.setComment("Loading");
    // The search includes the added blank, so a comment shown exactly as passed in would not be
    // found.
    QLabel* comment = labelShowing(splash, "Loading ");
    QVERIFY(comment);
    QCOMPARE(comment->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

void tst_ProgressWgt::splashFollowsEnvironment_data()
{
    QTest::addColumn<QByteArray>("noSplash");
    QTest::addColumn<bool>("shown");
    QTest::newRow("unset") << QByteArray() << true;
    // QByteArray("") is empty but not null, which separates a variable set to nothing from one
    // that is not set. Being set is what counts, so even 0 hides the splash.
    QTest::newRow("empty value") << QByteArray("") << false;
    QTest::newRow("1") << QByteArray("1") << false;
    QTest::newRow("0 also switches it off") << QByteArray("0") << false;
}

void tst_ProgressWgt::splashFollowsEnvironment()
{
    QFETCH(QByteArray, noSplash);
    QFETCH(bool, shown);
    // isNull() and not isEmpty(), or the row with the empty value would be treated as unset. The
    // variable is settled before the splash is built, so it holds whenever the splash reads it.
    if (noSplash.isNull())
        qunsetenv("TARVO_NO_SPLASH");
    else
        qputenv("TARVO_NO_SPLASH", noSplash);

    SplashScreen splash;
    QPixmap picture(200, 100);
    picture.fill(Qt::blue);
    splash.setPixmap(picture);
    splash.show();
    // Cleared ahead of the checks, since a failing QCOMPARE returns at once and would leave the
    // variable set for later tests.
    qunsetenv("TARVO_NO_SPLASH");

    QCOMPARE(splash.isVisible(), shown);
    // The window's own rectangle is centred (pos() is where the window system places it).
    if (shown)
        QCOMPARE(splash.pos() + splash.rect().center(), QGuiApplication::primaryScreen()->geometry().center());
}

// Without a picture nothing sizes the splash before it shows: a top-level
// window is 640x480 until its layout shrinks it.
void tst_ProgressWgt::splashWithoutPictureCentredByItsOwnSize()
{
    qunsetenv("TARVO_NO_SPLASH");
    SplashScreen splash;
    splash.show();
    // The size is settled only once the window is on screen, so the checks wait for that.
    QVERIFY(zel::test::waitForWindowExposed(&splash));
    QCOMPARE(splash.size(), splash.sizeHint());
    // Centring by the early 640x480 would miss: for a final size of 200x100 the centre would lie
    // 220 pixels too far left and 190 too high.
    QCOMPARE(splash.pos() + splash.rect().center(), QGuiApplication::primaryScreen()->geometry().center());
}

ZEL_TEST_MAIN(tst_ProgressWgt)
#include "tst_ProgressWgt.moc"
