/*
 * Feeds command text to an in-process EngineModel and checks the three things that come back: the
 * error lines applyKsl returns, the object tree, and the recorded actions. Trees are compared as
 * text: dump() flattens one into lines, which the data rows spell out in full. Calls on one model
 * build on each other, so the order of the commands in a row or test matters; the tests share no
 * model. Further tests cover the numbering of change sets, the files that print writes, the
 * sessions that readsession pulls in, and the shape of the tree GeneratedModel builds.
 */
#include "TestMain.h"

#include "EngineModel.h"
#include "GeneratedModel.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>

using namespace zel::engine;

namespace {

// "path: name=SX;value ..." for every object in path order.
QString dump(const EngineTree& tree)
{
    // The root object has the empty path, so its line starts with a bare colon. That is why the
    // expected trees begin with ":" even when the root holds nothing.
    QStringList lines;
    for (const auto& [path, object] : tree.objectsByPath()) {
        QString line = path + QLatin1Char(':');
        for (const auto& [name, p] : object->params)
            line += QStringLiteral(" %1=%2%3;%4").arg(name, p.set ? "S" : "N", p.external ? "X" : "I", p.value);
        // An object without parameters still gets its line, "/B:b:", so the rows can tell an empty
        // object from a deleted one.
        lines << line;
    }
    return lines.join('\n');
}

// A small catalogue with an entry for a type and one for a single object. The fields are name,
// value, set and external, so the type's Length shows as "Length=NX;1" and its Id as "Id=SI;7".
// The entry for "/VECTOR:w" makes Length internal for that object alone, which lets a row see
// which of the two entries won.
ModelDefinition vectorCatalogue()
{
    ModelDefinition d;
    d.catalogue["VECTOR"] = {{"Length", "1", false, true}, {"Id", "7", true, false}};
    d.catalogue["/VECTOR:w"] = {{"Length", "5", false, false}};
    return d;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs before its namesake and
// fills the table, and the namesake then runs once per row.
class tst_EngineModel : public QObject
{
    Q_OBJECT

private slots:
    void applyKsl_data();
    void applyKsl();
    void printWritesAPlaceholderPicture();
    void printPlacesRelativeNamesInTheWorkingDirectory_data();
    void printPlacesRelativeNamesInTheWorkingDirectory();
    void readSessionAppliesTheFile();
    void normalizePath_data();
    void normalizePath();
    void changeSetsAreNumbered();
    void generatedModelHasWideBranches_data();
    void generatedModelHasWideBranches();
};

// A row holds command blocks applied in turn to one model, the tree expected after the last block,
// and the errors of the blocks joined in order. Line numbers in errors count from the start of
// their own block.
void tst_EngineModel::applyKsl_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("errors");

    // z comes after the last END, so it belongs to the root and shows on the first line.
    // Parameters unknown to the catalogue become set and external, SX.
    QTest::newRow("nested blocks and a root parameter")
        << QStringList{"A:a\n  x = 1\n  B:b\n    y = 2\n  END\nEND\nz = 3\n"}
        << ": z=SX;3\n/A:a: x=SX;1\n/A:a/B:b: y=SX;2" << QStringList();
    QTest::newRow("singleton written as X:X and X: is one object")
        << QStringList{"U:U\n  a = 1\nEND\n", "U:\n  b = 2\nEND\n"} << ":\n/U: a=SX;1 b=SX;2" << QStringList();
    QTest::newRow("a later value replaces the earlier")
        << QStringList{"A:a\n x = 1\nEND", "A:a\n x = 2\nEND"} << ":\n/A:a: x=SX;2" << QStringList();
    // Setting Id turns 7 into 9 but leaves it internal, and Length, which the block does not name,
    // keeps the catalogue's value and its N.
    QTest::newRow("catalogue parameters with their flags; set ones keep their kind")
        << QStringList{"VECTOR:v\n  Id = 9\nEND\n"} << ":\n/VECTOR:v: Id=SI;9 Length=NX;1" << QStringList();
    // Both objects set Length to 3. It stays internal in w, where the object's own entry applies,
    // and external in x, which has just the type's entry.
    QTest::newRow("an object's own parameters after its type's, winning over them")
        << QStringList{"VECTOR:w\n  Length = 3\nEND\nVECTOR:x\n  Length = 3\nEND\n"}
        << ":\n/VECTOR:w: Id=SI;7 Length=SI;3\n/VECTOR:x: Id=SI;7 Length=SX;3" << QStringList();
    QTest::newRow("delete parameters leaves a non-empty object")
        << QStringList{"A:a\n x = 1\n y = 2\nEND\n> delete /A:a/x"} << ":\n/A:a: y=SX;2" << QStringList();
    // Removing x empties C:c, whose removal empties B:b and then A:a. The root stays, so the tree
    // is a lone colon.
    QTest::newRow("deleting the last parameter prunes empty ancestors")
        << QStringList{"A:a\n B:b\n  C:c\n   x = 1\n  END\n END\nEND\n> delete /A:a/B:b/C:c/x"} << ":" << QStringList();
    QTest::newRow("deleting an object keeps a parent with parameters")
        << QStringList{"A:a\n p = 0\n B:b\n  x = 1\n END\nEND\n>delete /A:a/B:b"} << ":\n/A:a: p=SX;0" << QStringList();
    // Paths are separated by commas, and the absent /Z:z is no error. B:b is just as empty as the
    // others but stays, because nothing was deleted in it.
    QTest::newRow("deleting several objects and an absent one")
        << QStringList{"A:a\nEND\nB:b\nEND\nC:c\nEND\n>delete /A:a,/C:c,/Z:z"} << ":\n/B:b:" << QStringList();
    QTest::newRow("empty objects are kept until something is deleted in them")
        << QStringList{"A:a\n B:\n END\nEND"} << ":\n/A:a:\n/A:a/B:" << QStringList();
    // The stray END is reported with its line when it is met. The missing one shows up at the end
    // of the text, so its message counts open blocks and has no line.
    QTest::newRow("unclosed block and stray END are reported, the rest applied")
        << QStringList{"END\nA:a\n x = 1\n"} << ":\n/A:a: x=SX;1"
        << QStringList{"line 1: END without an open block", "1 block(s) not closed with END"};
    QTest::newRow("lines of a block whose object was deleted are reported, the rest applied")
        << QStringList{"A:a\n> delete /A:a\n x = 1\n B:b\n  y = 2\n END\nEND\nz = 3\n"} << ": z=SX;3"
        << QStringList{"line 3: the open object \"/A:a\" has been deleted",
                       "line 4: the open object \"/A:a\" has been deleted",
                       "line 5: the open object \"/A:a\" has been deleted"};
    QTest::newRow("deleting the last parameter of the open object deletes the object")
        << QStringList{"A:a\n p = 0\n B:b\n  x = 1\n  > delete /A:a/B:b/x\n  y = 2\n END\n w = 3\nEND\n"}
        << ":\n/A:a: p=SX;0 w=SX;3" << QStringList{"line 6: the open object \"/A:a/B:b\" has been deleted"};
    // deleteQXParam takes the bare name and removes the INPUT FIELD object of that name under
    // /PARAMETERIZATION. The unknown name Gone is no error, and the parent survives because Depth
    // is still in it.
    QTest::newRow("deleting a host parameter by its name")
        << QStringList{"PARAMETERIZATION:\n INPUT FIELD:Size\n  Method = Parameter\n END\n"
                       " INPUT FIELD:Depth\n  Method = Parameter\n END\nEND\n>deleteQXParam Size\n>deleteQXParam Gone\n"}
        << ":\n/PARAMETERIZATION:\n/PARAMETERIZATION/INPUT FIELD:Depth: Method=SX;Parameter" << QStringList();
    QTest::newRow("deleting the last host parameter prunes its parent")
        << QStringList{"PARAMETERIZATION:\n INPUT FIELD:Size\n  Method = Parameter\n END\nEND\n",
                       ">deleteQXParam Size\n"}
        << ":" << QStringList();
    // Replacing reaches one level down: p and B:b go because the block does not name them, but C:c
    // is opened as a plain block inside it, so its old y stays beside the new z.
    QTest::newRow("a replacing block drops the parameters and children it does not name")
        << QStringList{"A:a\n p = 0\n q = 1\n B:b\n  x = 1\n END\n C:c\n  y = 2\n END\nEND\n",
                       "&replace A: a\n q = 5\n C: c\n  z = 3\n END\nEND\n"}
        << ":\n/A:a: q=SX;5\n/A:a/C:c: y=SX;2 z=SX;3" << QStringList();
    // The outer block is a plain one, so p survives without being named, while x inside B:b does
    // not.
    QTest::newRow("a nested replacing block leaves its parent alone")
        << QStringList{"A:a\n p = 0\n B:b\n  x = 1\n  y = 2\n END\nEND\n", "A: a\n  &replace B: b\n    y = 3\n  END\nEND\n"}
        << ":\n/A:a: p=SX;0\n/A:a/B:b: y=SX;3" << QStringList();
    QTest::newRow("replacing keeps unset catalogue parameters")
        << QStringList{"VECTOR:v\n  Id = 9\nEND\n", "&replace VECTOR: v\n  Id = 8\nEND\n"}
        << ":\n/VECTOR:v: Id=SI;8 Length=NX;1" << QStringList();
    QTest::newRow("a replacing block of a new object creates it")
        << QStringList{"&replace A: a\n x = 1\nEND\n"} << ":\n/A:a: x=SX;1" << QStringList();
    // The delete happens inside A:a's own block. With no line between it and the END there is
    // nothing to report, and the second A:a starts without the old x.
    QTest::newRow("a deleted object opened again is new")
        << QStringList{"A:a\n x = 1\n> delete /A:a\nEND\nA:a\n y = 2\nEND\n"} << ":\n/A:a: y=SX;2"
        << QStringList();
    // The commands run in order: /A:c is copied before B:d is added to /A:a, so the copy has no
    // B:d. The empty singleton U is copied along with the rest.
    QTest::newRow("copying an object copies its parameters and subtree, both spellings")
        << QStringList{"A:a\n x = 1\n B:b\n  y = 2\n END\n U:\n END\nEND\n",
                       ">copy from=/A:a, to=/A:c\n> copy from=/A:a/B:b, to=/A:a/B:d\n"}
        << ":\n/A:a: x=SX;1\n/A:a/B:b: y=SX;2\n/A:a/B:d: y=SX;2\n/A:a/U:\n/A:c: x=SX;1\n/A:c/B:b: y=SX;2\n/A:c/U:"
        << QStringList();
    QTest::newRow("a copy under another parent keeps the source")
        << QStringList{"A:a\n x = 1\nEND\nP:p\n q = 0\nEND\n>copy from=/A:a, to=/P:p/A:a\n"}
        << ":\n/A:a: x=SX;1\n/P:p: q=SX;0\n/P:p/A:a: x=SX;1" << QStringList();
    QTest::newRow("copies that cannot be made change nothing")
        << QStringList{"A:a\n x = 1\nEND\nA:b\n y = 2\nEND\n"
                       ">copy from=/A:z, to=/A:c\n"          // no source
                       ">copy from=/A:a, to=/A:b\n"          // target taken
                       ">copy from=/A:a, to=/Q:q/A:c\n"      // no parent
                       ">copy from=/A:a, to=/A:a/A:c\n"      // inside the source
                       ">copy /A:a /A:c\n"}
        << ":\n/A:a: x=SX;1\n/A:b: y=SX;2"
        << QStringList{"line 7: cannot copy \"from=/A:z, to=/A:c\"", "line 8: cannot copy \"from=/A:a, to=/A:b\"",
                       "line 9: cannot copy \"from=/A:a, to=/Q:q/A:c\"",
                       "line 10: cannot copy \"from=/A:a, to=/A:a/A:c\"", "line 11: cannot copy \"/A:a /A:c\""};
}

void tst_EngineModel::applyKsl()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, tree);
    QFETCH(QStringList, errors);
    EngineModel model(vectorCatalogue());
    QStringList seen;
    for (const QString& c : commands)
        seen << model.applyKsl(c);
    // The errors are compared first. QCOMPARE leaves the function when it fails, so a wrong error
    // list hides the tree comparison.
    QCOMPARE(seen, errors);
    QCOMPARE(dump(model.tree()), tree);
}

// The expected values are the keys the tree uses: one leading slash, X:X shortened to X, and the
// empty string for the root.
void tst_EngineModel::normalizePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unchanged") << "/A:a/B:b" << "/A:a/B:b";
    QTest::newRow("X:X element") << "/A:a/B:B" << "/A:a/B";
    QTest::newRow("missing leading slash") << "A:a" << "/A:a";
    QTest::newRow("root") << "/" << "";
}

void tst_EngineModel::normalizePath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(EngineTree::normalizePath(path), expected);
}

// commit() closes the pending changes as a numbered set and returns the current number; with
// nothing pending the number stays as it was. Here it goes 0, 1, stays at 1 through the actions
// and script lines, and reaches 2 after the delete.
void tst_EngineModel::changeSetsAreNumbered()
{
    EngineModel model;
    QCOMPARE(model.tree().commit(), 0);
    model.applyKsl("A:a\n x = 1\nEND");
    QVERIFY(model.tree().hasPendingChanges());
    QCOMPARE(model.tree().commit(), 1);
    QCOMPARE(model.tree().commit(), 1); // nothing new
    model.applyKsl(">print\n>setPreferences a=b");
    QCOMPARE(model.tree().commit(), 1); // actions change no object
    QCOMPARE(model.actions(), (QStringList{">print", ">setPreferences a=b"}));
    // Lines starting with "!" are kept as actions without their indentation, even where they
    // contain "=" or ":", which would otherwise read as a parameter or an object. Reopening the
    // existing A:a adds nothing to the change set either.
    QVERIFY(model.applyKsl("!sub run\n  ! run( \"a = 1\", \"b:c\" );\nA:a\n !x( );\nEND").isEmpty());
    // The list of actions grows over the calls, so the first two entries, checked above, are
    // skipped.
    QCOMPARE(model.actions().mid(2), (QStringList{"!sub run", "! run( \"a = 1\", \"b:c\" );", "!x( );"}));
    QCOMPARE(model.tree().commit(), 1); // a script line sets no parameter and opens no object
    model.applyKsl("> delete /A:a/x");
    QCOMPARE(model.tree().commit(), 2);
}

void tst_EngineModel::printWritesAPlaceholderPicture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath("shot.png");
    EngineModel model;
    QCOMPARE(model.applyKsl(">print"), QStringList()); // no file name: nothing to write
    // print takes the file name from the /HARDCOPY object, so the block that sets it has to come
    // before ">print".
    QCOMPARE(model.applyKsl("HARDCOPY:\n  Hardcopy Filename = " + picture + "\nEND\n>print"), QStringList());
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // P6 is the binary PPM format, written whatever suffix the name has. The header is 3 + 4 + 4 =
    // 11 bytes, followed by 8 x 8 pixels of 3 bytes, 203 bytes in total.
    QVERIFY(written.startsWith("P6\n8 8\n255\n"));
    QCOMPARE(written.size(), 11 + 8 * 8 * 3);

    // The folder "missing" does not exist and print does not create it, so the write fails and the
    // error gives the line of ">print" within its block.
    const QString unwritable = dir.filePath("missing/shot.png");
    QCOMPARE(model.applyKsl("HARDCOPY:\n  Hardcopy Filename = " + unwritable + "\nEND\n>print"),
             QStringList{"line 4: cannot write the picture \"" + unwritable + "\""});
    // A relative name in a working directory that is not there: the error names the whole path.
    QCOMPARE(model.applyKsl("HARDCOPY:\n  Hardcopy Filename = shot.png\n  Working Directory = "
                            + dir.filePath("missing") + "\nEND\n>print"),
             QStringList{"line 5: cannot write the picture \"" + dir.filePath("missing/shot.png") + "\""});
    // A print is recorded as an action whether or not it wrote a picture: one had no name, one
    // succeeded and two failed.
    QCOMPARE(model.actions().count(">print"), 4);
}

void tst_EngineModel::printPlacesRelativeNamesInTheWorkingDirectory_data()
{
    // "ROOT" stands for a fresh folder holding "cwd" (the engine's current
    // directory), "work", "work/pictures" and "elsewhere".
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("written");
    QTest::newRow("relative name") << "shot.png" << "ROOT/work" << "work/shot.png";
    QTest::newRow("relative name with a folder") << "pictures/shot.png" << "ROOT/work" << "work/pictures/shot.png";
    QTest::newRow("absolute name") << "ROOT/elsewhere/shot.png" << "ROOT/work" << "elsewhere/shot.png";
    QTest::newRow("no working directory") << "shot.png" << "" << "cwd/shot.png";
}

// A relative picture name is taken in "/HARDCOPY"'s working directory, not
// in wherever the engine was started; without one, in the engine's own.
void tst_EngineModel::printPlacesRelativeNamesInTheWorkingDirectory()
{
    QFETCH(QString, fileName);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, written);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // mkpath creates parents too, so "work" comes along with "work/pictures".
    for (const char* folder : {"cwd", "work/pictures", "elsewhere"})
        QVERIFY(QDir(root.path()).mkpath(QLatin1String(folder)));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.filePath("cwd")));
    // The current directory belongs to the whole process, so it has to be put back even when a
    // check leaves the function early. Being declared after root, the guard runs before the
    // temporary folder is removed, and the process is no longer inside it by then.
    const auto restore = qScopeGuard([&previous] { QDir::setCurrent(previous); });
    // The folder's name is known only at run time, after the rows have been made, so the
    // placeholder is filled in here.
    fileName.replace("ROOT", root.path());
    workingDirectory.replace("ROOT", root.path());

    EngineModel model;
    QCOMPARE(model.applyKsl("HARDCOPY:\n  Hardcopy Filename = " + fileName + "\n  Working Directory = "
                            + workingDirectory + "\nEND\n>print"),
             QStringList());
    QFile file(root.filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    QVERIFY(file.readAll().startsWith("P6\n8 8\n255\n"));
    // entryList does not descend into subfolders, so "work/pictures" is listed by itself.
    // Comparing the whole list also catches a second copy written elsewhere.
    QStringList pictures; // every picture written anywhere in the folder
    for (const char* folder : {"cwd", "work", "work/pictures", "elsewhere"})
        for (const QString& name : QDir(root.filePath(folder)).entryList(QDir::Files))
            pictures << QLatin1String(folder) + QLatin1Char('/') + name;
    QCOMPARE(pictures, QStringList{written});
}

void tst_EngineModel::readSessionAppliesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The QFile is closed when the lambda returns, so the text is on disk before the model reads
    // it.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    };
    // The "#" lines produce neither errors nor actions.
    write("drop session.mcr", "# Macro Gui Begin\n# macro name = Drop\n# Macro Gui End\n"
                              "A:a\n  x = 1\nEND\n!sub run {\n!}\n");
    write("broken.mcr", "A:b\n  y = 2\nEND\nnot ksl\n");
    write("loop.mcr", "A:c\nEND\n>readsession filename=" + dir.filePath("loop.mcr").toUtf8() + "\n");

    EngineModel model;
    const QString session = dir.filePath("drop session.mcr");
    // The session is read while B:outer is open, yet its A:a lands at the root, and z after it
    // still goes to B:outer. The name runs to the end of the line, so the space in it needs no
    // quotes.
    QCOMPARE(model.applyKsl("B:outer\n>readsession filename=" + session + "\n  z = 3\nEND"), QStringList());
    QCOMPARE(dump(model.tree()), QString(":\n/A:a: x=SX;1\n/B:outer: z=SX;3"));
    // The session's own actions follow the readsession line that brought them in.
    QCOMPARE(model.actions(), (QStringList{">readsession filename=" + session, "!sub run {", "!}"}));

    const QString broken = dir.filePath("broken.mcr");
    // The line number counts within the session file, and the prefix names that file.
    QCOMPARE(model.applyKsl(">readsession filename=" + broken),
             QStringList{"session " + broken + ": line 4: cannot read \"not ksl\""});
    QVERIFY(model.tree().find("/A:b")); // the rest of the session is applied

    const QString missing = dir.filePath("missing.mcr");
    QCOMPARE(model.applyKsl("\n>readsession filename=" + missing),
             QStringList{"line 2: cannot read the session \"filename=" + missing + "\""});
    QCOMPARE(model.applyKsl(">readsession " + session), QStringList{"line 1: cannot read the session \"" + session + "\""});

    // A session that reads itself stops after a few levels.
    const QStringList errors = model.applyKsl(">readsession filename=" + dir.filePath("loop.mcr"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().endsWith("sessions nested too deep at \"" + dir.filePath("loop.mcr") + "\""),
             qPrintable(errors.first()));
    QVERIFY(model.tree().find("/A:c"));
}

// The case and the domains count as objects. 2002 is one case, one domain and 2000 boundaries, the
// full width; one object more needs a second domain, leaving 2003 - 3 = 2000 boundaries for the
// two. With 9000, five domains share 8994 boundaries: four get 1799 and one 1798.
void tst_EngineModel::generatedModelHasWideBranches_data()
{
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("domains");

    QTest::newRow("asked for none: the case") << 0 << 0;
    QTest::newRow("the case alone") << 1 << 0;
    QTest::newRow("one domain") << 10 << 1;
    QTest::newRow("one domain at full width") << 2002 << 1;
    QTest::newRow("one more: two domains") << 2003 << 2;
    QTest::newRow("several") << 9000 << 5;
}

// Every object asked for, in domains of at most the branch width, evenly
// filled; boundaries visible and hidden in turn.
void tst_EngineModel::generatedModelHasWideBranches()
{
    QFETCH(int, objects);
    QFETCH(int, domains);
    EngineModel model;
    GeneratedModel::build(model, objects);
    std::map<QString, int> widths; // domain -> boundaries
    int count = 0;
    for (const auto& [path, object] : model.tree().objectsByPath()) {
        if (path.isEmpty())
            continue; // the root
        ++count;
        if (!path.contains("/BOUNDARY:")) {
            QVERIFY2(path == "/CASE:Generated" || path.startsWith("/CASE:Generated/DOMAIN:d"), qPrintable(path));
            // Adding 0 creates the entry, so a domain without boundaries would still be counted,
            // with width 0.
            if (path != "/CASE:Generated")
                widths[path] += 0;
            continue;
        }
        // Sections 0 to 2 of "/CASE:Generated/DOMAIN:d1/BOUNDARY:b4" are the empty text before the
        // first slash, the case and the domain, which gives the domain's path. The text after ":b"
        // is the number 4, so this boundary must be "On".
        ++widths[path.section('/', 0, 2)];
        const int number = path.section(":b", 1).toInt();
        QCOMPARE(object->params.at("Visibility").value, number % 2 == 0 ? QStringLiteral("On") : QStringLiteral("Off"));
    }
    // The case is built even when no objects are asked for, so the count is at least 1.
    QCOMPARE(count, std::max(objects, 1));
    QCOMPARE(int(widths.size()), domains);
    // With no domains the map is empty, and minmax_element would return end iterators that must
    // not be dereferenced.
    if (domains == 0)
        return;
    const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end(),
                                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    QVERIFY(widest->second <= GeneratedModel::c_branchWidth);
    QVERIFY(widest->second - narrowest->second <= 1);
}

// The moc output is included here because the class with Q_OBJECT is defined in this .cpp and not
// in a header.
ZEL_TEST_GUILESS_MAIN(tst_EngineModel)
#include "tst_EngineModel.moc"
