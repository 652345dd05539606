/*
 * Tests free functions that find free object names, ask the user for one, judge paths by type and
 * convert paths between a model's internal and external form. No engine is involved: a recording
 * validator holds an object tree and notes each question, and a small model answers conversions
 * with a set number of paths. The dialog tests arm an answerer before calling the helper, because
 * the call does not return until the dialog is closed. Many checks compare the questions asked,
 * not just the name returned, since these show under which parent a name was judged.
 */
#include "TestMain.h"

#include "CerrCapture.h"
#include "ModalAnswerer.h"

#include <zel/NameValidatorIF.h>
#include <zel/StandardTreeActionHelper.h>
#include <zel/TreeAndLeafReadModel.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace helper = zel::StandardTreeActionHelper;

namespace {

// An object tree as full paths. A name is taken when an object of that name
// already sits under the same parent, whatever its type (the name dialog asks
// with the type as it shows it). Records every question with its full path.
class RecordingValidator : public zel::NameValidatorIF
{
public:
    // Without objects, no name is taken.
    explicit RecordingValidator(QStringList objects = {})
        : objects(std::move(objects))
    {
    }

    // Recorded with a prefix of its own, so a test that expects nothing but "free" questions
    // notices when validity was asked as well.
    bool isValidPath(const zel::KSLPath& path) const override
    {
        asked << "valid " + QString::fromStdString(path.getFullPath());
        return true;
    }
    // The question is noted before the verdict, so refused names appear in the record too. Parent
    // and last name are compared and the type is left out: "/P:p/X:Object 1" makes "/P:p/:Object
    // 1" unavailable.
    bool isPathAvailable(const zel::KSLPath& path) const override
    {
        asked << "free " + QString::fromStdString(path.getFullPath());
        for (const QString& object : objects) {
            const zel::KSLPath existing(object.toStdString());
            if (existing.getParentObject() == path.getParentObject() && existing.getLastName() == path.getLastName())
                return false;
        }
        return true;
    }

    QStringList objects;
    // Mutable because the validator's questions are const, yet have to be recorded.
    mutable QStringList asked;
};

// A model whose external paths are its internal ones with "ext" put in front,
// answering with as many paths as it is told to.
class ConvertingModel : public zel::TreeAndLeafReadModel
{
public:
    using TreeAndLeafReadModel::getParameterValue;
    using TreeAndLeafReadModel::hasParameter;
    // The conversions below are what the tests use; the queries from here on give fixed or empty
    // answers.
    bool hasObject(const zel::KSLPath&) const override { return true; }
    void getChildObjectPaths(const zel::KSLPath&, PathVector&) const override {}
    void getChildObjectNamesByType(const zel::KSLPath&, const std::string&, std::vector<std::string>&) const override {}
    void getChildObjectPathsByType(const zel::KSLPath&, const std::string&, PathVector&) const override {}
    bool hasParameter(const zel::KSLPath&, const std::string&) const override { return false; }
    std::string getParameterValue(const zel::KSLPath&, const std::string&) const override { return {}; }
    void getParameterNames(const zel::KSLPath&, std::vector<std::string>&) const override {}
    // Builds its answers from the first path and ignores the end of the range, so the number of
    // answers can differ from the number of paths passed in. "/DOMAIN:d" becomes
    // "/EXT:ext/DOMAIN:d".
    void intToExtObjectPaths(PathVector::const_iterator first, PathVector::const_iterator, PathInserter out) const override
    {
        for (int i = 0; i < answers; ++i)
            *out++ = zel::KSLPath("/EXT:ext" + first->getFullPath());
    }
    // Undoes the other conversion by leaving out the first component: "/EXT:ext/DOMAIN:d" gives
    // "/DOMAIN:d". The path needs that extra component in front, or its own first one would be
    // lost.
    void extToIntObjectPaths(PathVector::const_iterator first, PathVector::const_iterator, PathInserter out) const override
    {
        for (int i = 0; i < answers; ++i)
            *out++ = first->getSubObject(1, first->size() - 1);
    }

    // One is the regular case; zero and two make the helper deal with a wrong number of results.
    int answers = 1;
};

QLineEdit* nameEdit(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("name edit"));
}

void click(QWidget* dialog, const char* button)
{
    dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

// Types a name into the open name dialog and presses OK; a refusal (the
// "name taken" box) is answered and the dialog cancelled.
struct DialogAnswer
{
    QString typed; // empty: cancel at once
    QString title;
    QString proposal;
    bool refused = false;

    // The returned callback captures this, so the answer must stay alive and in place while the
    // dialog is open. Title and proposal are read first, before typing overwrites the field or a
    // button closes the dialog.
    ModalAnswerer::Action action()
    {
        return [this](QWidget* dialog) {
            title = dialog->windowTitle();
            proposal = nameEdit(dialog)->text();
            if (typed.isEmpty()) {
                click(dialog, "cancel button");
                return;
            }
            nameEdit(dialog)->setText(typed);
            // Armed before OK is pressed, because the box opens and closes within that click.
            // Whether this callback ran is how a refusal is told from an accepted name.
            ModalAnswerer box(QStringLiteral("name taken box"), [this](QWidget* shown) {
                refused = true;
                static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok)->click();
            });
            click(dialog, "ok button");
            // An accepted dialog has already closed. After a refusal it stays open for another
            // try, and without this cancel the helper under test would never return.
            if (dialog->isVisible())
                click(dialog, "cancel button");
        };
    }
};

// "in" exists below D but not beside it, and D2 beside D but not below it. Whether such a name is
// refused therefore tells which parent it was judged under.
const QStringList c_tree = {"/FLOW:F", "/FLOW:F/DOMAIN:D", "/FLOW:F/DOMAIN:D2", "/FLOW:F/DOMAIN:D/BOUNDARY:in"};

} // namespace

class tst_StandardTreeActionHelper : public QObject
{
    Q_OBJECT

private slots:
    void uniqueNameForType_data();
    void uniqueNameForType();
    void insertDialog_data();
    void insertDialog();
    void copyNameDialogJudgesAmongSiblings_data();
    void copyNameDialogJudgesAmongSiblings();
    void pathsOfTypes_data();
    void pathsOfTypes();
    void pathConversion_data();
    void pathConversion();
};

void tst_StandardTreeActionHelper::uniqueNameForType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<bool>("tryBaseName");
    QTest::addColumn<QStringList>("objects");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("asked"); // first questions only

    // An empty type leaves nothing before the colon in the question. "Object 1" is taken by an
    // object of type X, so the count goes on to "Object 2".
    QTest::newRow("no type, no base: Object numbered from 1")
        << "" << "" << false << QStringList{"/P:p/X:Object 1"} << "Object 2"
        << QStringList{"free /P:p/:Object 1", "free /P:p/:Object 2"};
    // "CLIP PLANE" turns into "Clip Plane" for the name but stays as it is in the path. The same
    // name under "/Q:q" does not count, so number 1 is free.
    QTest::newRow("title-cased type, taken elsewhere only")
        << "CLIP PLANE" << "" << false << QStringList{"/Q:q/CLIP PLANE:Clip Plane 1"} << "Clip Plane 1"
        << QStringList{"free /P:p/CLIP PLANE:Clip Plane 1"};
    QTest::newRow("base name tried bare when asked to")
        << "DOMAIN" << "Inlet" << true << QStringList() << "Inlet" << QStringList{"free /P:p/DOMAIN:Inlet"};
    // The bare name is asked first and numbering then starts at 1, so the second "Inlet" is called
    // "Inlet 1".
    QTest::newRow("base name taken: numbered")
        << "DOMAIN" << "Inlet" << true << QStringList{"/P:p/DOMAIN:Inlet"} << "Inlet 1"
        << QStringList{"free /P:p/DOMAIN:Inlet", "free /P:p/DOMAIN:Inlet 1"};
    QTest::newRow("base name not tried bare unless asked")
        << "DOMAIN" << "Inlet" << false << QStringList() << "Inlet 1" << QStringList{"free /P:p/DOMAIN:Inlet 1"};
}

// Only availability is asked, under the given parent; the first free candidate wins.
void tst_StandardTreeActionHelper::uniqueNameForType()
{
    QFETCH(QString, type);
    QFETCH(QString, baseName);
    QFETCH(bool, tryBaseName);
    QFETCH(QStringList, objects);
    QFETCH(QString, expected);
    QFETCH(QStringList, asked);

    RecordingValidator validator(objects);
    // Starts as false, so the check below proves that the helper set it.
    bool found = false;
    // The format does not hold the proposals back: "Object 2" does not match "[A-Z]*" in full and
    // is returned all the same.
    const std::string name = helper::getUniqueNameForType("/P:p", type.toStdString(), &validator, "[A-Z]*", found,
                                                          baseName.toStdString(), tryBaseName);
    QCOMPARE(QString::fromStdString(name), expected);
    QVERIFY(found);
    // Compares the complete record, so a question after the first free name, or one about
    // validity, would fail here.
    QCOMPARE(validator.asked, asked);
}

void tst_StandardTreeActionHelper::insertDialog_data()
{
    QTest::addColumn<bool>("withoutProposal");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("refused");

    // The dialog itself would propose "Domain 1": the base name shows whose proposal it is.
    QTest::newRow("proposes the first free name") << false << "Inlet 2" << "Inlet 2" << "Inlet 2" << false;
    // "Inlet 1" is in the tree, which makes "Inlet 2" the proposal. Typing the taken name brings
    // up the box, and the cancel that follows leaves an empty result.
    QTest::newRow("a taken name is refused") << false << "Inlet 1" << "Inlet 2" << "" << true;
    QTest::newRow("without a proposal the field starts empty") << true << "Wall" << "" << "Wall" << false;
    // A cancelled dialog returns an empty name even though a free one had been proposed.
    QTest::newRow("cancelled") << false << "" << "Inlet 2" << "" << false;
}

void tst_StandardTreeActionHelper::insertDialog()
{
    QFETCH(bool, withoutProposal);
    QFETCH(QString, typed);
    QFETCH(QString, proposal);
    QFETCH(QString, expected);
    QFETCH(bool, refused);

    RecordingValidator validator({"/FLOW:F/DOMAIN:Inlet 1"});
    DialogAnswer answer{typed, {}, {}, false};
    QStringList askedBeforeDialog;
    // The record is saved as soon as the dialog is up. Typing and pressing OK can add questions,
    // and afterwards these could not be told from the ones asked for the proposal.
    ModalAnswerer dialog(QString(), [&](QWidget* shown) {
        askedBeforeDialog = validator.asked;
        answer.action()(shown);
    });
    // Starts as the opposite of the expected outcome, so the flag cannot come out right unless the
    // helper writes it.
    bool ok = expected.isEmpty();
    const std::string name = helper::getUniqueNameForTypeFromUser("/FLOW:F", "DOMAIN", &validator, std::string(),
                                                                  nullptr, ok, "Inlet", false, withoutProposal);
    QVERIFY(dialog.answered());
    QCOMPARE(answer.title, QStringLiteral("Insert Domain"));
    QCOMPARE(answer.proposal, proposal);
    QCOMPARE(answer.refused, refused);
    QCOMPARE(QString::fromStdString(name), expected);
    QCOMPARE(ok, !expected.isEmpty());
    // Without a proposal nothing is asked before the user types.
    QCOMPARE(askedBeforeDialog.isEmpty(), withoutProposal);
    // Cutting the five characters of "free " leaves the path. Two components mean that the name
    // was judged directly under "/FLOW:F" and not deeper, for instance under an existing domain.
    for (const QString& question : validator.asked)
        QVERIFY2(question.startsWith(QLatin1String("free /FLOW:F/")) && zel::KSLPath(question.mid(5).toStdString()).size() == 2,
                 qPrintable(question));
}

void tst_StandardTreeActionHelper::copyNameDialogJudgesAmongSiblings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("lastQuestion");

    // A rename of D, or a duplicate beside it.
    QTest::newRow("a sibling's name is refused")
        << "/FLOW:F/DOMAIN:D" << "Rename" << "Domain" << "D2" << true << "free /FLOW:F/Domain:D2";
    // "in" exists below D itself. Were the name judged under the object instead of beside it, this
    // row would be refused.
    QTest::newRow("a child's name is free among the siblings")
        << "/FLOW:F/DOMAIN:D" << "Duplicate" << "Domain" << "in" << false << "free /FLOW:F/Domain:in";
    // A paste names the path the copy would take under its target.
    QTest::newRow("a paste target's child's name is refused")
        << "/FLOW:F/DOMAIN:D/BOUNDARY:in" << "Paste" << "Boundary" << "in" << true
        << "free /FLOW:F/DOMAIN:D/Boundary:in";
    // The counterpart to the row above: "in" is taken below D, while D2 has no children.
    QTest::newRow("a name taken under another parent is free under the target")
        << "/FLOW:F/DOMAIN:D2/BOUNDARY:in" << "Paste" << "Boundary" << "in" << false
        << "free /FLOW:F/DOMAIN:D2/Boundary:in";
    // The parent of "/FLOW:F" is the root, where no "D" exists; the one inside F does not count.
    QTest::newRow("a top-level object is judged at the root")
        << "/FLOW:F" << "Rename" << "Flow" << "D" << false << "free /Flow:D";
}

// The new name joins the siblings of the path: it is asked under the path's
// parent, never under the object itself.
void tst_StandardTreeActionHelper::copyNameDialogJudgesAmongSiblings()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, proposal);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, lastQuestion);

    RecordingValidator validator(c_tree);
    DialogAnswer answer{typed, {}, {}, false};
    ModalAnswerer dialog(QString(), answer.action());
    // Set to the opposite of what is expected, so that a flag left untouched is noticed.
    bool ok = !refused;
    const std::string name = helper::getUniqueCopyOfNameForPathFromUser(path.toStdString(), &validator, std::string(),
                                                                        title.toStdString(), nullptr, ok);
    QVERIFY(dialog.answered());
    // The caller's title is followed by the object's present name, as in "Rename D", while the
    // field proposes the type's name, "Domain".
    QCOMPARE(answer.title, title + " " + QString::fromStdString(zel::KSLPath(path.toStdString()).getLastName()));
    QCOMPARE(answer.proposal, proposal);
    QCOMPARE(answer.refused, refused);
    QCOMPARE(ok, !refused);
    QCOMPARE(QString::fromStdString(name), refused ? QString() : typed);
    // The last question is the one about the typed name. What is asked before it, while the dialog
    // opens, is left open here.
    QCOMPARE(validator.asked.last(), lastQuestion);
}

void tst_StandardTreeActionHelper::pathsOfTypes_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("ofType"); // DOMAIN
    QTest::addColumn<bool>("ofTypes"); // DOMAIN or BOUNDARY

    // An empty list counts as not valid, although it holds no path of a wrong type.
    QTest::newRow("empty list") << QStringList() << false << false;
    QTest::newRow("the root") << QStringList{"/"} << false << false;
    QTest::newRow("all of the type") << QStringList{"/F:f/DOMAIN:a", "/DOMAIN:b"} << true << true;
    QTest::newRow("one of the other type") << QStringList{"/F:f/DOMAIN:a", "/F:f/DOMAIN:a/BOUNDARY:b"} << false << true;
    // The last component decides: a PATCH below a DOMAIN is not a DOMAIN.
    QTest::newRow("the type above, not last") << QStringList{"/DOMAIN:a/PATCH:p"} << false << false;
    // The root has no type, so a single root spoils a list that would otherwise pass.
    QTest::newRow("the root among objects") << QStringList{"/DOMAIN:a", "/"} << false << false;
}

void tst_StandardTreeActionHelper::pathsOfTypes()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, ofType);
    QFETCH(bool, ofTypes);
    std::vector<zel::KSLPath> list;
    for (const QString& path : paths)
        list.emplace_back(path.toStdString());
    QCOMPARE(helper::isValidPathForObjectType(list, "DOMAIN"), ofType);
    QCOMPARE(helper::isValidPathForObjectTypes(list, {"DOMAIN", "BOUNDARY"}), ofTypes);
}

void tst_StandardTreeActionHelper::pathConversion_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("external");
    QTest::addColumn<bool>("reported");

    QTest::newRow("one answer") << 1 << "/EXT:ext/DOMAIN:d" << false;
    QTest::newRow("two answers: the first, reported") << 2 << "/EXT:ext/DOMAIN:d" << true;
    // With nothing to choose from, the helper hands back the path it was given, so its caller
    // still gets a usable path.
    QTest::newRow("no answer: the path itself, reported") << 0 << "/DOMAIN:d" << true;
}

void tst_StandardTreeActionHelper::pathConversion()
{
    QFETCH(int, answers);
    QFETCH(QString, external);
    QFETCH(bool, reported);
    ConvertingModel model;
    model.answers = answers;
    // Set up before the first conversion, so it catches what both directions write to the error
    // stream.
    CerrCapture errors;
    const zel::KSLPath ext = helper::intToExtObjectPath(zel::KSLPath("/DOMAIN:d"), &model);
    QCOMPARE(QString::fromStdString(ext.getFullPath()), external);
    // With no answers, the first call returned "/DOMAIN:d" unchanged and the way back does the
    // same. Otherwise the "ext" component is added and removed again, and the first answer is used
    // even when there are two.
    QCOMPARE(QString::fromStdString(helper::extToIntObjectPath(ext, &model).getFullPath()),
             answers == 0 ? external : QStringLiteral("/DOMAIN:d"));
    // Searches for the message within the text, since both conversions may report and the rest of
    // the output is not fixed here. With exactly one answer it must not appear.
    QCOMPARE(QString::fromStdString(errors.text()).contains(QStringLiteral("Expectation failed: out.size() == 1")),
             reported);
}

ZEL_TEST_MAIN(tst_StandardTreeActionHelper)

#include "tst_StandardTreeActionHelper.moc"
