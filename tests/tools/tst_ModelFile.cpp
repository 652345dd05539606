/*
 * Checks the reader of the engine's model files, from a single parameter template up to a whole
 * file. A template line has the form name=FLAGS;value, where the first flag tells set (S) from not
 * set (N) and the second external (X) from internal (I). parseFile() reads one text with six kinds
 * of section and looks at the resulting model; errors() feeds texts with one mistake each and
 * expects one message with its line number.
 */
#include "TestMain.h"

#include "ModelFile.h"

#include <QtTest>

using namespace zel::engine;

class tst_ModelFile : public QObject
{
    Q_OBJECT

private slots:
    void parseTemplate_data();
    void parseTemplate();
    void parseFile();
    void errors_data();
    void errors();
};

void tst_ModelFile::parseTemplate_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("external");
    QTest::newRow("set external") << "x=SX;1" << true << "x" << "1" << true << true;
    QTest::newRow("not set internal, empty value") << "Id=NI;" << true << "Id" << "" << false << false;
    // The value begins after the first semicolon, so a;b=c is kept whole.
    QTest::newRow("value with ; and =") << "E=SX;a;b=c" << true << "E" << "a;b=c" << true << true;
    QTest::newRow("name with blanks") << "Line Width=NX;2" << true << "Line Width" << "2" << false << true;
    QTest::newRow("bad set flag") << "x=QX;1" << false << "" << "" << false << false;
    QTest::newRow("bad kind flag") << "x=SQ;1" << false << "" << "" << false << false;
    QTest::newRow("no semicolon") << "x=SX1" << false << "" << "" << false << false;
    QTest::newRow("flags cut short") << "x=SX" << false << "" << "" << false << false;
    QTest::newRow("no name") << "=SX;1" << false << "" << "" << false << false;
}

void tst_ModelFile::parseTemplate()
{
    QFETCH(QString, line);
    QFETCH(bool, ok);
    ParamTemplate t;
    QCOMPARE(ModelFileParser::parseTemplate(line, &t), ok);
    // A refused line has no template to compare, so the remaining columns of such rows are only
    // fillers.
    if (!ok)
        return;
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, set);
    QFETCH(bool, external);
    QCOMPARE(t, (ParamTemplate{name, value, set, external}));
}

void tst_ModelFile::parseFile()
{
    const QString text = "# demo model\n[CATEGORIES]\nvariable;VARIABLE, USER VARIABLE\n\n"
                         "selectable;PART\n[TYPE VECTOR]\nLength=NX;1\nId=SI;0\n"
                         "[OBJECT /VECTOR:v]\nLength=NI;4\n"
                         "[EXPRESSION CONSTANTS]\npi = 3.14159\n# comment\ng=9.81 [m s^-2]\n"
                         "[EXPRESSION FUNCTIONS]\nsin = 1\nmax = 2\n"
                         "[KSL]\nVECTOR:v\n  Length = 2\nEND\n";
    const ModelFileParser::Result r = ModelFileParser::parse(text);
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.model.typesByCategory.size(), std::size_t(2));
    QCOMPARE(r.model.typesByCategory.at("variable"), (QStringList{"VARIABLE", "USER VARIABLE"}));
    QCOMPARE(r.model.typesByCategory.at("selectable"), QStringList{"PART"});
    // Type sections are filed under the type name and object sections under the path with its
    // leading slash, so both kinds share one catalogue.
    const std::vector<ParamTemplate> vector{{"Length", "1", false, true}, {"Id", "0", true, false}};
    QVERIFY(r.model.catalogue.at("VECTOR") == vector);
    QVERIFY(r.model.catalogue.at("/VECTOR:v") == (std::vector<ParamTemplate>{{"Length", "4", false, false}}));
    // The KSL text keeps its indentation and ends with one newline more than the input.
    QCOMPARE(r.model.ksl, QString("VECTOR:v\n  Length = 2\nEND\n\n"));
    QVERIFY(r.model.findTemplate("VECTOR", "Id"));
    QVERIFY(!r.model.findTemplate("VECTOR", "Other"));
    // PART is listed in a category but has no template section, so the lookup finds nothing.
    QVERIFY(!r.model.findTemplate("PART", "Id"));
    using Pairs = std::vector<std::pair<QString, QString>>;
    // Pairs keep the order of the file. The comment between them is skipped, blanks around = are
    // optional, and units stay in the value text.
    QVERIFY(r.model.expressionConstants == (Pairs{{"pi", "3.14159"}, {"g", "9.81 [m s^-2]"}}));
    QVERIFY(r.model.expressionFunctions == (Pairs{{"sin", "1"}, {"max", "2"}}));
}

void tst_ModelFile::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("text before any section") << "x=SX;1" << "line 1: text outside a section";
    QTest::newRow("unknown section") << "[OBJECTS]" << "line 1: unknown section \"OBJECTS\"";
    // The path must start with a slash, otherwise the whole header is reported as unknown.
    QTest::newRow("an object section names a path") << "[OBJECT VECTOR:v]" << "line 1: unknown section \"OBJECT VECTOR:v\"";
    QTest::newRow("category without types part") << "[CATEGORIES]\nvariable" << "line 2: expected \"category;TYPE1,TYPE2\"";
    QTest::newRow("bad template") << "[TYPE T]\nx = 1"
                                  << "line 2: expected \"name=FLAGS;value\" with FLAGS SX, SI, NX or NI";
    QTest::newRow("constant without value part") << "[EXPRESSION CONSTANTS]\npi"
                                                 << "line 2: expected \"name = value\"";
    QTest::newRow("function whose count is no number") << "[EXPRESSION FUNCTIONS]\nsin = one"
                                                       << "line 2: expected \"name = argument count\"";
}

void tst_ModelFile::errors()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    // The expected list has exactly one entry, so a follow-up message for the same text would fail
    // the test.
    QCOMPARE(ModelFileParser::parse(text).errors, QStringList{error});
}

ZEL_TEST_GUILESS_MAIN(tst_ModelFile)
#include "tst_ModelFile.moc"
