#include "TestMain.h"

#include "ChildRun.h"
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "UserInput.h"

#include <zel/FileDialogRemoteExtension.h>
#include <zel/FileLineEdit.h>
#include <zel/FileSelectionModeObserver.h>
#include <zel/FileSysControl.h>
#include <zel/FindChildren.h>
#include <zel/InternalQFileDialogWidgets.h>
#include <zel/PreferencesIF.h>
#include <zel/RemoteFileMappingControl.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString s_workDir = QStringLiteral("/engine/work");

// A widget-based file dialog on an empty folder, its inner widgets and, once
// added, an extension whose option boxes sit in the dialog's grid.
struct Dialog
{
    // The order matters: a native dialog has no Qt child widgets to find, so the option is set
    // before the inner widgets are looked up. The completer is noted before an extension can take
    // it away, which lets state() tell whether the same one was put back.
    Dialog()
    {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(folder.path());
        widgets = std::make_unique<InternalQFileDialogWidgets>(&dialog);
        ownCompleter = widgets->getLineEdit()->completer();
    }

    // Takes ownership of the extension; null is accepted and leaves the dialog without option
    // boxes. The boxes have to be laid out here, since the clicks in play() need them at a place
    // of their own.
    void setExtension(zel::FileDialogExtension* created)
    {
        extension.reset(created);
        if (!created)
            return;
        auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        QVERIFY(grid);
        // rowCount() is the first row after those in use, and a column span of -1 stretches a box
        // to the right edge of the grid.
        const int row = grid->rowCount();
        grid->addWidget(created->getRemoteOptionButton(), row, 0, 1, -1);
        grid->addWidget(created->getMappingOptionButton(), row + 1, 0, 1, -1);
    }

    bool show()
    {
        dialog.show();
        return zel::test::waitForWindowExposed(&dialog);
    }

    QLineEdit* field() const { return widgets->getLineEdit(); }

    // "enabled", "disabled" or "mixed", over every widget that browses the local files.
    QString browsing() const
    {
        // With four widgets, a count of 4 gives "enabled", 0 gives "disabled" and 1 to 3 give
        // "mixed". An empty list would read as "enabled", because the first comparison then finds
        // 0 equal to 0.
        int enabled = 0;
        const QList<QWidget*> browsingWidgets = widgets->getLocalBrowsingWidgets();
        for (QWidget* widget : browsingWidgets)
            enabled += widget->isEnabled() ? 1 : 0;
        return QLatin1String(enabled == browsingWidgets.size() ? "enabled" : enabled == 0 ? "disabled" : "mixed");
    }

    QString state() const
    {
        const QCompleter* completer = field()->completer();
        const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        const auto box = [&](QAbstractButton* button) {
            return flag(button->isChecked()) + QLatin1String(button->isHidden() ? " hidden" : "");
        };
        // The first arg() fills %1 with the mode. The second call replaces %2 to %7 in a single
        // pass, so a percent sign in the file name is not taken for a placeholder. A ticked
        // mapping box after "M" reads "mode=2 selected=1 remote=0 mapping=1".
        return QStringLiteral("mode=%1 selected=%2 remote=%3 mapping=%4 browsing=%5 field=%6 completer=%7")
            .arg(extension->getLocationMode())
            .arg(flag(extension->isExtensionSelected()), box(extension->getRemoteOptionButton()),
                 box(extension->getMappingOptionButton()), browsing(), field()->text(),
                 QLatin1String(completer == ownCompleter ? "own" : completer ? "other" : "none"));
    }

    // R, M: a click on the remote-path or the mapping box; F: a refresh before
    // a run; H, S: the options hidden, shown.
    void play(const QString& steps)
    {
        // An empty string plays nothing. A letter other than R, M, F or H ends in the last branch
        // and shows the options, so a typing error in a table acts like S.
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("R"))
                clickCheckBox(extension->getRemoteOptionButton());
            else if (step == QLatin1String("M"))
                clickCheckBox(extension->getMappingOptionButton());
            else if (step == QLatin1String("F"))
                extension->refreshSelectionMode();
            else
                extension->hideOptions(step == QLatin1String("H"));
        }
    }

    // Members are destroyed in reverse order: the extension goes first, then the widget lookup it
    // was given, then the dialog both refer to, and the folder last. Reordering them would leave
    // pointers to destroyed objects.
    QTemporaryDir folder;
    QFileDialog dialog;
    std::unique_ptr<InternalQFileDialogWidgets> widgets;
    std::unique_ptr<zel::FileDialogExtension> extension;
    QCompleter* ownCompleter = nullptr;
};

// The stand-in engine, answering the working directory when given one.
struct Engine : TracedEngine
{
    // An empty directory passes no prepared answer at all, which differs from answering with an
    // empty line.
    explicit Engine(const QString& workingDirectory = QString())
        : TracedEngine("[KSL]\n", workingDirectory.isEmpty()
                                      ? QByteArray()
                                      : "query engine working directory\n" + workingDirectory.toUtf8() + "\nend\n")
    {
    }
};

} // namespace

class tst_FileDialogRemoteExtension : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findsTheDialogsWidgets();
    void programmingErrorsAreFatal_data();
    void programmingErrorsAreFatal();
    void optionBoxes_data();
    void optionBoxes();
    void ticking_data();
    void ticking();
    void selectedFiles_data();
    void selectedFiles();
    void remoteRootFromTheEngine_data();
    void remoteRootFromTheEngine();
    void createsByIdAndAsksOnce_data();
    void createsByIdAndAsksOnce();

private:
    QTemporaryDir m_configHome;
};

void tst_FileDialogRemoteExtension::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // Set before the preferences are first requested, so that configuration found through
    // XDG_CONFIG_HOME comes from the temporary directory and the user's own settings stay out of
    // the results.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::PostProcessing);
    // One mapping pair, number 1: a local file /local/a.res corresponds to /remote/a.res.
    // selectedFiles() relies on these two directories.
    preferences->setPrefValue(QStringLiteral("Enable Directory Mapping 1"), true);
    preferences->setPrefValue(QStringLiteral("Local Directory 1"), QStringLiteral("/local"));
    preferences->setPrefValue(QStringLiteral("Remote Directory 1"), QStringLiteral("/remote"));
}

void tst_FileDialogRemoteExtension::findsTheDialogsWidgets()
{
    Dialog d;
    QCOMPARE(d.field(), d.dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
    QVERIFY(d.ownCompleter);

    // List views first, then tree views, tool buttons and combo boxes, none missing.
    const QList<QWidget*> browsing = d.widgets->getLocalBrowsingWidgets();
    // Built kind by kind in the order the lookup has to keep; comparing lists checks the order as
    // well as the members.
    QList<QWidget*> expected;
    zel::FindChildren<QListView>::append(&d.dialog, expected);
    zel::FindChildren<QTreeView>::append(&d.dialog, expected);
    zel::FindChildren<QToolButton>::append(&d.dialog, expected);
    zel::FindChildren<QComboBox>::append(&d.dialog, expected);
    QCOMPARE(browsing, expected);
    // Both lists would still be equal if a kind were missing from the dialog, so its presence is
    // checked separately. inherits() also accepts subclasses of the named class.
    for (const char* kind : {"QListView", "QTreeView", "QToolButton", "QComboBox"})
        QVERIFY2(std::any_of(browsing.begin(), browsing.end(), [&](QWidget* w) { return w->inherits(kind); }), kind);
    QVERIFY(qobject_cast<QListView*>(browsing.first()));
    QVERIFY(qobject_cast<QComboBox*>(browsing.last()));

    // A start name is shown selected; resetting clears the name and the file list's selection.
    QVERIFY(d.show());
    d.widgets->setFileName(QStringLiteral("proposed été.res"));
    QCOMPARE(d.field()->text(), QStringLiteral("proposed été.res"));
    QCOMPARE(d.field()->selectedText(), d.field()->text());
    QFile file(d.folder.filePath(QStringLiteral("a.res")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto* list = d.dialog.findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(list);
    // The file system model notices the new file asynchronously, so the row count is polled
    // instead of read once. One row is enough because the folder started out empty.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
    // The model spans more than this folder, so the row is taken relative to the view's root
    // index.
    const QModelIndex entry = list->model()->index(0, 0, list->rootIndex());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(entry).center());
    // Makes sure there is a selection to clear; otherwise the check after resetSelection() would
    // pass without proving anything.
    QVERIFY(list->selectionModel()->hasSelection());
    d.widgets->resetSelection();
    QVERIFY(!list->selectionModel()->hasSelection());
    QCOMPARE(d.field()->text(), QString());
}

void tst_FileDialogRemoteExtension::programmingErrorsAreFatal_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no dialog") << 0 << QByteArray("ASSERTION FAILED: m_fileDialog (");
    QTest::newRow("no file-name field") << 1 << QByteArray("ASSERTION FAILED: m_lineEdit (");
    QTest::newRow("no parent to search") << 2 << QByteArray("ASSERTION FAILED: p_parent (");
}

void tst_FileDialogRemoteExtension::programmingErrorsAreFatal()
{
    QFETCH(int, error);
    QFETCH(QByteArray, message);
    // Bundles the three misuses so that one statement can be handed to the child process, where
    // the failed assertion ends the child and not the test run. The number from the table picks
    // the misuse.
    const auto fail = [error] {
        QList<QWidget*> found;
        switch (error) {
        case 0: InternalQFileDialogWidgets(nullptr); break;
        case 1: zel::FileLineEdit(nullptr); break;
        default: zel::FindChildren<QListView, QComboBox>::append(static_cast<QObject*>(nullptr), found); break;
        }
    };
    ZEL_VERIFY_CHILD_DIES(fail(), message);
}

void tst_FileDialogRemoteExtension::optionBoxes_data()
{
    QTest::addColumn<bool>("mapping");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("slot");
    QTest::newRow("remote path") << false << "Specifying Remote Server Path" << "setRemoteMode";
    QTest::newRow("directory mappings") << true << "Use Directory Mappings in Options" << "setMappingMode";
}

void tst_FileDialogRemoteExtension::optionBoxes()
{
    QFETCH(bool, mapping);
    QFETCH(QString, text);
    QFETCH(QString, slot);

    // Records which of its slots a control calls.
    struct Observer : FileSelectionModeObserver
    {
        // Overriding the virtual functions is enough to receive the calls; a local class could not
        // carry Q_OBJECT. Both functions write to one list, so a control that notified the wrong
        // one would show up in the comparison.
        void setRemoteMode(int state) override { calls << QStringLiteral("setRemoteMode %1").arg(state); }
        void setMappingMode(int state) override { calls << QStringLiteral("setMappingMode %1").arg(state); }
        QStringList calls;
    } observer;

    QWidget parent;
    // The two control classes meet in QObject, and the cast gives both branches of the conditional
    // that type. Declared after the observer and the parent, the control is destroyed before them.
    std::unique_ptr<QObject> control(mapping ? static_cast<QObject*>(new RemoteFileMappingControl(&parent))
                                             : new FileSysControl(&parent));
    auto* mode = qobject_cast<zel::FileSelectionModeControl*>(control.get());
    QVERIFY(mode);
    QAbstractButton* box = mode->getWidget();
    QCOMPARE(box->parent(), &parent);
    QCOMPARE(box->text(), text);
    QVERIFY(!box->isChecked());
    QVERIFY(!mode->isSelected());

    mode->connectObserver(&observer);
    parent.show();
    QVERIFY(zel::test::waitForWindowExposed(&parent));
    clickCheckBox(box);
    QVERIFY(mode->isSelected());
    clickCheckBox(box);
    QVERIFY(!mode->isSelected());
    // 2 is Qt::Checked and 0 is Qt::Unchecked: ticking and unticking lead to exactly one call
    // apiece, in that order.
    QCOMPARE(observer.calls, QStringList({slot + " 2", slot + " 0"}));

    // The box belongs to the parent; the control outlives it safely.
    box->setChecked(true);
    // The box is ticked at this point, so the false from isSelected() below comes from the missing
    // box and not from its state. Deleting a child also takes it off its parent's list, so the
    // parent will not delete it again.
    delete box;
    QVERIFY(!mode->isSelected());
    QVERIFY(!mode->getWidget());
}

void tst_FileDialogRemoteExtension::ticking_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("state");

    // The start name set in ticking() is still in the field and the dialog's own completer is in
    // place.
    const QString local = "mode=0 selected=0 remote=0 mapping=0 browsing=enabled field=start.txt completer=own";
    // Ticking the remote box replaces the start name with the working directory plus a slash,
    // disables local browsing and removes the completer, which would offer local names.
    const QString remote = "mode=1 selected=1 remote=1 mapping=0 browsing=disabled field=/engine/work/ completer=none";
    // Differs from the local state in the field alone: leaving the remote mode clears the path and
    // does not bring start.txt back.
    const QString emptied = "mode=0 selected=0 remote=0 mapping=0 browsing=enabled field= completer=own";
    QTest::newRow("nothing ticked") << "" << local;
    QTest::newRow("a refresh keeps the start name") << "F F" << local;
    QTest::newRow("remote path") << "R" << remote;
    QTest::newRow("remote path survives a refresh") << "R F" << remote;
    QTest::newRow("remote path unticked") << "R R" << emptied;
    QTest::newRow("remote path over several runs") << "R F F R" << emptied;
    QTest::newRow("retyping after unticking") << "R R R" << remote;
    QTest::newRow("mapping") << "M"
                             << "mode=2 selected=1 remote=0 mapping=1 browsing=enabled field=start.txt completer=own";
    QTest::newRow("mapping unticked") << "M M" << local;
    // The field is empty here but keeps start.txt after a plain "M", because the remote mode has
    // replaced the name before the mapping takes over.
    QTest::newRow("mapping unticks the remote path")
        << "R M" << "mode=2 selected=1 remote=0 mapping=1 browsing=enabled field= completer=own";
    QTest::newRow("remote path unticks the mapping") << "M R" << remote;
    QTest::newRow("hidden while ticked")
        << "R H" << "mode=0 selected=0 remote=0 hidden mapping=0 hidden browsing=enabled field= completer=own";
    QTest::newRow("hidden mapping") << "M H"
                                    << "mode=0 selected=0 remote=0 hidden mapping=0 hidden browsing=enabled "
                                       "field=start.txt completer=own";
    // Hiding unticks the boxes, and showing them again does not restore the tick.
    QTest::newRow("shown again") << "R H S" << emptied;
}

void tst_FileDialogRemoteExtension::ticking()
{
    QFETCH(QString, steps);
    QFETCH(QString, state);

    Dialog d;
    d.setExtension(new zel::FileDialogRemoteExtension(d.widgets.get(), s_workDir, &d.dialog));
    QVERIFY(d.show());
    // Follows the creation of the extension and the showing of the dialog, so the steps start from
    // a known name in the field.
    d.widgets->setFileName(QStringLiteral("start.txt"));
    d.play(steps);
    QCOMPARE(d.state(), state);
}

void tst_FileDialogRemoteExtension::selectedFiles_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("selected");

    QTest::newRow("typed remote path") << "R" << "case été.res" << QStringList{"/engine/work/case été.res"};
    QTest::newRow("mapped selection") << "M" << "" << QStringList{"/remote/a.res", "/remote/sub/c.res"};
    // The typed "x" must not appear in the result: with mapping on, the files handed over by the
    // dialog count and the field does not.
    QTest::newRow("mapping after the remote path") << "R M" << "x" << QStringList{"/remote/a.res", "/remote/sub/c.res"};
    QTest::newRow("local: the field") << "" << "typed.res" << QStringList{"typed.res"};
}

void tst_FileDialogRemoteExtension::selectedFiles()
{
    QFETCH(QString, steps);
    QFETCH(QString, typed);
    QFETCH(QStringList, selected);

    Dialog d;
    d.setExtension(new zel::FileDialogRemoteExtension(d.widgets.get(), s_workDir, &d.dialog));
    QVERIFY(d.show());
    d.play(steps);
    // Moves the cursor behind the preset root without selecting, so typing appends:
    // "/engine/work/" and "case été.res" give "/engine/work/case été.res".
    d.field()->end(false);
    typeText(d.field(), typed);
    // The same three files are offered in each row. Mapping turns /local/a.res into /remote/a.res
    // and drops /elsewhere/b.res, which lies outside the mapped directory; the remote and local
    // modes ignore the list and return the field.
    QCOMPARE(d.extension->getSelectedFiles({"/local/a.res", "/elsewhere/b.res", "/local/sub/c.res"}), selected);
}

void tst_FileDialogRemoteExtension::remoteRootFromTheEngine_data()
{
    QTest::addColumn<QString>("answer"); // empty: the engine's own directory
    QTest::addColumn<QString>("root");
    QTest::newRow("the engine's own directory") << "" << QDir::currentPath() + '/';
    // Backslashes become slashes and one is added at the end, while the next row, which already
    // ends in a slash, gets no second one.
    QTest::newRow("backslashes") << "C:\\runs\\case" << "C:/runs/case/";
    QTest::newRow("trailing slash kept single") << "/home/u/run/" << "/home/u/run/";
    QTest::newRow("non-ASCII directory") << "/home/u/données" << "/home/u/données/";
}

void tst_FileDialogRemoteExtension::remoteRootFromTheEngine()
{
    QFETCH(QString, answer);
    QFETCH(QString, root);

    Engine engine(answer);
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    Dialog d;
    // Counted before the extension exists, so requests from setting up the connection stay out of
    // the comparison.
    const int before = engine.requests().size();
    d.setExtension(createFileDialogExtension(zel::FileDialogExtension::RemoteFileExtension, d.widgets.get(), f.engine,
                                             &d.dialog));
    QVERIFY(d.show());
    d.play(QStringLiteral("R"));
    QCOMPARE(d.field()->text(), root);
    // Starts with the box ticked: refresh, untick, refresh, tick. The root has to return after the
    // untick has cleared the field.
    d.play(QStringLiteral("F R F R"));
    QCOMPARE(d.field()->text(), root);
    // One request for all the steps above: the answer is kept and reused, not fetched again on a
    // refresh or a new tick.
    QCOMPARE(requestsBeforeSentinel(engine, f.engine, before), QStringList{"QURY engine working directory"});
}

void tst_FileDialogRemoteExtension::createsByIdAndAsksOnce_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("created");
    QTest::newRow("remote extension") << int(zel::FileDialogExtension::RemoteFileExtension) << true;
    QTest::newRow("no extension") << int(zel::FileDialogExtension::NoExtension) << false;
    // A number outside the ids used above, cast to the enumeration, has to give null like
    // NoExtension.
    QTest::newRow("unknown id") << 7 << false;
}

void tst_FileDialogRemoteExtension::createsByIdAndAsksOnce()
{
    QFETCH(int, id);
    QFETCH(bool, created);

    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    Dialog d;
    // Taken before creation because the dialog may own check boxes itself; the difference of 2 is
    // then the remote and the mapping box.
    const int boxes = d.dialog.findChildren<QCheckBox*>().size();
    const int before = engine.requests().size();
    // Held here and not passed to setExtension(), as no box is clicked. Being declared after the
    // dialog, it is destroyed first.
    std::unique_ptr<zel::FileDialogExtension> extension(createFileDialogExtension(
        zel::FileDialogExtension::FileDialogExtensionID(id), d.widgets.get(), f.engine, &d.dialog));
    QCOMPARE(extension != nullptr, created);
    QCOMPARE(d.dialog.findChildren<QCheckBox*>().size(), boxes + (created ? 2 : 0));
    // The engine is asked on creation, before a box is ticked, and not at all when no extension
    // results.
    const QStringList asked = created ? QStringList{"QURY engine working directory"} : QStringList();
    QCOMPARE(requestsBeforeSentinel(engine, f.engine, before), asked);
}

ZEL_TEST_MAIN(tst_FileDialogRemoteExtension)
#include "tst_FileDialogRemoteExtension.moc"
