/*
 * Checks the update text that describes how an object tree changed since a given change id. Each
 * row applies its commands to a fresh EngineModel, commits after each one, and compares the
 * complete text, so the order of sections and entries counts too.
 */
#include "TestMain.h"

#include "EngineModel.h"
#include "UpdateTextWriter.h"

#include <QtTest>

using namespace zel::engine;

class tst_UpdateTextWriter : public QObject
{
    Q_OBJECT

private slots:
    void changesSince_data();
    void changesSince();
};

void tst_UpdateTextWriter::changesSince_data()
{
    QTest::addColumn<QStringList>("commands"); // each one change set
    QTest::addColumn<int>("since");
    QTest::addColumn<QString>("expected");

    const QString build = "A:a\n  x = 1\n  B:\n  END\nEND\nz = 0\n";
    QTest::newRow("empty tree, first request") << QStringList() << 0 << "0\n[RESET]";
    QTest::newRow("full state: root parameters first, singleton as TYPE:, no trailing line feed")
        << QStringList{build} << 0 << "1\n[RESET]\n[STATE]\nz=SX;0\nA:a\nx=SX;1\nB:\nEND\nEND";
    QTest::newRow("unknown id gives the full state")
        << QStringList{build} << 7 << "1\n[RESET]\n[STATE]\nz=SX;0\nA:a\nx=SX;1\nB:\nEND\nEND";
    QTest::newRow("up to date: the id alone") << QStringList{build} << 1 << "1";
    QTest::newRow("only what changed, with its enclosing blocks")
        << QStringList{build, "A:a\n  B:\n    y = 2\n  END\nEND\nC:c\nEND\n"} << 1
        << "2\n[STATE]\nA:a\nB:\ny=SX;2\nEND\nEND\nC:c\nEND";
    // By then A:a has lost both x and B, and it is listed as deleted as well, after its child.
    QTest::newRow("deleted parameters and objects")
        << QStringList{build, "> delete /A:a/x,/z\n>delete /A:a/B"} << 1
        << "2\n[DEL OBJS]\n/A:a/B\n/A:a\n[DEL PARAMS]\n/A:a/x\n/z";
    QTest::newRow("deleted then created again: deletion first, then the whole object")
        << QStringList{build, ">delete /A:a", "A:a\n  w = 5\nEND"} << 1
        << "3\n[DEL OBJS]\n/A:a\n[STATE]\nA:a\nw=SX;5\nEND";
    QTest::newRow("flags of not-set and internal parameters")
        << QStringList{"VECTOR:v\nEND"} << 0 << "1\n[RESET]\n[STATE]\nVECTOR:v\nId=SI;7\nLength=NX;\nEND";
}

void tst_UpdateTextWriter::changesSince()
{
    QFETCH(QStringList, commands);
    QFETCH(int, since);
    QFETCH(QString, expected);
    ModelDefinition d;
    // The third field set gives "I" in the text, the fourth gives "N" in place of "S": Id becomes
    // SI;7 and Length becomes NX; with no value.
    d.catalogue["VECTOR"] = {{"Length", "", false, true}, {"Id", "7", true, false}};
    EngineModel model(d);
    for (const QString& c : commands) {
        QCOMPARE(model.applyKsl(c), QStringList());
        // Each commit raises the id by one, so a row with two commands expects a text that starts
        // with "2".
        model.tree().commit();
    }
    QCOMPARE(UpdateTextWriter::changesSince(model.tree(), since), expected);
}

ZEL_TEST_GUILESS_MAIN(tst_UpdateTextWriter)
#include "tst_UpdateTextWriter.moc"
