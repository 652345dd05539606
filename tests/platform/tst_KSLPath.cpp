#include "TestMain.h"

#include <zel/KSLPath.h>

#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

class tst_KSLPath : public QObject
{
    Q_OBJECT

private slots:
    void parsesAndNormalises_data();
    void parsesAndNormalises();
    void componentsAndParents();
    void singletonsAndTypePath();
    void subPathsClipToThePath();
    void isParentMeansAnAncestor_data();
    void isParentMeansAnAncestor();
    void pushAndPop();
    void objectsSortBeforeTheirDescendants();
};

void tst_KSLPath::parsesAndNormalises_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fullPath");
    QTest::addColumn<int>("size");

    QTest::newRow("empty is the root") << "" << "/" << 0;
    QTest::newRow("slash is the root") << "/" << "/" << 0;
    QTest::newRow("one object") << "/PART:wall" << "/PART:wall" << 1;
    QTest::newRow("nested") << "/A:x/B:y z" << "/A:x/B:y z" << 2;
    QTest::newRow("doubled and trailing slashes") << "//A:x//B:y/" << "/A:x/B:y" << 2;
    QTest::newRow("singleton") << "/UNIT SYSTEM" << "/UNIT SYSTEM" << 1;
    QTest::newRow("name equal to type prints bare") << "/UNIT SYSTEM:UNIT SYSTEM" << "/UNIT SYSTEM" << 1;
    QTest::newRow("colon inside a name") << "/A:x:y" << "/A:x:y" << 1;
    QTest::newRow("UTF-8 name") << QString::fromUtf8("/A:w\xc3\xa4nd") << QString::fromUtf8("/A:w\xc3\xa4nd") << 1;
    QTest::newRow("no leading slash") << "A:x/B:y" << "/A:x/B:y" << 2;
    QTest::newRow("one trailing slash") << "/A:x/" << "/A:x" << 1;
    QTest::newRow("doubled slash inside") << "/A:x//B:y" << "/A:x/B:y" << 2;
    QTest::newRow("repeated singleton below an object") << "/A:x/B:B" << "/A:x/B" << 2;
    QTest::newRow("empty name") << "/A:" << "/A:" << 1;
    QTest::newRow("empty type") << "/:x" << "/:x" << 1;
}

void tst_KSLPath::parsesAndNormalises()
{
    QFETCH(QString, path);
    QFETCH(QString, fullPath);
    QFETCH(int, size);

    const zel::KSLPath parsed(path.toStdString());
    QCOMPARE(text(parsed.getFullPath()), fullPath);
    QCOMPARE(int(parsed.size()), size);
    QCOMPARE(int(parsed.numComponent()), size);
    QCOMPARE(parsed.isRoot(), size == 0);
    QCOMPARE(zel::KSLPath(parsed.getFullPath()), parsed);

    // Built as its parent's child from the last component's text, it is the same path.
    if (!parsed.isRoot()) {
        const zel::KSLPath child(parsed.getParentObject(), text(parsed.getFullPath()).section('/', -1).toStdString());
        QCOMPARE(text(child.getFullPath()), fullPath);
        QCOMPARE(int(child.size()), size);
        QCOMPARE(child.getLastType(), parsed.getLastType());
        QCOMPARE(child.getLastName(), parsed.getLastName());
        QVERIFY(!(child < parsed) && !(parsed < child));
    }
}

void tst_KSLPath::componentsAndParents()
{
    const zel::KSLPath path("/LIBRARY/MATERIAL:steel/LAYER:top");
    QCOMPARE(text(path.getType(0)), QString("LIBRARY"));
    QCOMPARE(text(path.getName(0)), QString("LIBRARY"));
    QCOMPARE(text(path.getType(1)), QString("MATERIAL"));
    QCOMPARE(text(path.getName(1)), QString("steel"));
    QCOMPARE(text(path.getLastType()), QString("LAYER"));
    QCOMPARE(text(path.getLastName()), QString("top"));
    QCOMPARE(text(path.getType(7)), QString());
    QCOMPARE(text(path.getParentPath()), QString("/LIBRARY/MATERIAL:steel"));
    QCOMPARE(text(path.getParentObject().getParentPath()), QString("/LIBRARY"));

    const zel::KSLPath root;
    QCOMPARE(text(root.getLastType()), QString());
    QCOMPARE(text(root.getLastName()), QString());
    QCOMPARE(text(root.getParentPath()), QString("/"));
    QVERIFY(!root.isSingleton());
}

void tst_KSLPath::singletonsAndTypePath()
{
    QVERIFY(zel::KSLPath("/UNIT SYSTEM").isSingleton());
    QVERIFY(!zel::KSLPath("/UNIT SYSTEM/UNIT:m").isSingleton());
    QCOMPARE(text(zel::KSLPath("/A:x/B/C:z").getTypePath()), QString("/A/B/C"));
    QCOMPARE(text(zel::KSLPath("/").getTypePath()), QString("/"));
}

void tst_KSLPath::subPathsClipToThePath()
{
    const zel::KSLPath path("/A:x/B:y/C:z");
    QCOMPARE(text(path.getSubPath(0, 0)), QString("/"));
    QCOMPARE(text(path.getSubPath(0, 2)), QString("/A:x/B:y"));
    QCOMPARE(text(path.getSubPath(1, 5)), QString("/B:y/C:z"));
    QCOMPARE(text(path.getSubPath(9, 1)), QString("/"));
    QCOMPARE(path.getSubObject(0, 1), zel::KSLPath("/A:x"));
}

void tst_KSLPath::isParentMeansAnAncestor_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("isParent");

    QTest::newRow("parent") << "/A:x/B:y" << "/A:x" << true;
    QTest::newRow("grand parent") << "/A:x/B:y/C:z" << "/A:x" << true;
    QTest::newRow("root above all") << "/A:x" << "/" << true;
    QTest::newRow("itself") << "/A:x" << "/A:x" << false;
    QTest::newRow("child") << "/A:x" << "/A:x/B:y" << false;
    QTest::newRow("text prefix only") << "/A:xy/B:y" << "/A:x" << false;
    QTest::newRow("sibling") << "/A:x/B:y" << "/A:z" << false;
}

void tst_KSLPath::isParentMeansAnAncestor()
{
    QFETCH(QString, path);
    QFETCH(QString, other);
    QFETCH(bool, isParent);
    QCOMPARE(zel::KSLPath(path.toStdString()).isParent(zel::KSLPath(other.toStdString())), isParent);
}

void tst_KSLPath::pushAndPop()
{
    zel::KSLPath path;
    path.push_back("PARAMETERIZATION", "PARAMETERIZATION");
    path.push_back("INPUT FIELD", "width");
    QCOMPARE(text(path.getFullPath()), QString("/PARAMETERIZATION/INPUT FIELD:width"));
    path.push_back("PARAM:depth");
    QCOMPARE(text(path.getLastName()), QString("depth"));
    path.pop_back();
    path.pop_back();
    path.pop_back();
    QVERIFY(path.isRoot());
    path.pop_back();
    QCOMPARE(text(path.getFullPath()), QString("/"));
}

void tst_KSLPath::objectsSortBeforeTheirDescendants()
{
    // Plain text order would put "/A:x y" between "/A:x" and "/A:x/B:z".
    std::vector<zel::KSLPath> paths = {zel::KSLPath("/A:x y"), zel::KSLPath("/A:x/B:z"), zel::KSLPath("/B:a"),
                                       zel::KSLPath("/A:x"), zel::KSLPath("/"), zel::KSLPath("/A:x/A:z")};
    std::sort(paths.begin(), paths.end());
    QStringList sorted;
    for (const zel::KSLPath& path : paths)
        sorted << text(path.getFullPath());
    QCOMPARE(sorted, QStringList({"/", "/A:x", "/A:x/A:z", "/A:x/B:z", "/A:x y", "/B:a"}));
    QVERIFY(!(paths[1] < paths[1]));
    QVERIFY(paths[1] <= paths[1]);
}

ZEL_TEST_APPLESS_MAIN(tst_KSLPath)
#include "tst_KSLPath.moc"
