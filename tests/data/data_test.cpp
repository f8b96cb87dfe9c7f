// Field references with a fixed clock, CSV/TSV/SQLite sources, the side file, records that are
// left out and why.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <fstream>

#include "data/FieldTemplate.h"
#include "data/MergeOutput.h"
#include "data/SourceFile.h"
#include "model/ElementFactory.h"
#include "model/TextCodec.h"
#include "render/SymbolCache.h"

namespace etiqo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const QDateTime kNow(QDate(2026, 1, 31), QTime(9, 5, 7));

TEST(FieldSyntax, ExpandsEveryReference) {
    const std::unordered_map<std::string, int> columns{{"name", 0}, {"价格", 1}, {"a:b", 2}};
    const std::vector<std::string> values{"Tee, \"green\"", "12,50", "x"};
    const struct {
        const char* name;
        const char* content;
        const char* expanded;
    } cases[] = {
        {"plain", "no fields", "no fields"},
        {"column", "${name}!", "Tee, \"green\"!"},
        {"chinese column", "¥${价格}", "¥12,50"},
        {"colon in a column name", "${a:b}", "x"},
        {"missing column", "[${gone}]", "[]"},
        {"date", "${date}", "2026-01-31"},
        {"best before +30d", "BB ${date:+30d:%Y-%m-%d}", "BB 2026-03-02"},
        {"month end kept", "${date:+1m:%d.%m.%Y}", "28.02.2026"},
        {"chained offset", "${date:+1y-1d}", "2027-01-30"},
        {"weeks", "${date:-2w:%j %a}", "017 Sat"},
        {"time", "${time}", "09:05:07"},
        {"time offset", "${time:+90min:%H%M}", "1035"},
        {"datetime", "${datetime}", "2026-01-31 09:05"},
        {"datetime hours", "${datetime:+16h:%d %H}", "01 01"},
        {"record and copy", "${record}/${copy}", "42/3"},
        {"escape", "$${name} = ${name}", "${name} = Tee, \"green\""},
        {"unclosed", "${name", "${name"},
        {"empty", "${}", "${}"},
        {"bad offset", "${date:+3q}", "${date:+3q}"},
        {"built-in with argument", "${record:5}", "${record:5}"},
        {"lone dollar", "$5 ${name", "$5 ${name"},
    };
    for (const auto& c : cases) {
        const FieldTemplate parsed = FieldTemplate::Parse(c.content);
        EXPECT_EQ(parsed.Expand({&columns, &values, 42, 3, kNow}), c.expanded) << c.name;
        EXPECT_EQ(parsed.HasFields(), std::string(c.content) != c.expanded) << c.name;
    }
    EXPECT_EQ(FieldTemplate::Parse("${b}${a}${b}${date}").Columns(), (std::vector<std::string>{"b", "a"}));
}

Rows ReadAll(DataSource& source) {
    Rows rows{source.Columns()};
    std::vector<std::string> values;
    while (source.Next(values)) {
        rows.push_back(values);
    }
    EXPECT_EQ(source.Error(), "");
    return rows;
}

TEST(Sources, ReadFilesAsWritten) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        Rows rows;
    } cases[] = {
        {"quotes, commas, CRLF, line break in quotes",
         "a.csv",
         "id,text\r\n1,\"a, \"\"b\"\"\"\r\n2,\"two\nlines\"\r\n3, spaced \r\n",
         {{"id", "text"}, {"1", "a, \"b\""}, {"2", "two\nlines"}, {"3", " spaced "}}},
        {"BOM, no final newline, short row, blank line",
         "b.csv",
         "\xEF\xBB\xBFk,v\n\nx\ny,z",
         {{"k", "v"}, {"x", ""}, {"y", "z"}}},
        {"GB18030", "c.csv", Gb18030FromUtf8("名称,价\n苹果,\"5,0\"\n"), {{"名称", "价"}, {"苹果", "5,0"}}},
        {"TSV", "d.tsv", "a\tb\nx,y\t\"q\"\n", {{"a", "b"}, {"x,y", "q"}}},
        {"header only", "e.csv", "a,b\n", {{"a", "b"}}},
    };
    for (const auto& c : cases) {
        const std::string path = dir.filePath(c.file).toStdString();
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        const auto source = OpenDataSource(SourceChoiceFor(path), error);
        ASSERT_TRUE(source) << c.name << ": " << error;
        EXPECT_EQ(ReadAll(*source), c.rows) << c.name;
    }
    std::string error;
    EXPECT_FALSE(OpenDataSource(SourceChoiceFor(dir.filePath("none.csv").toStdString()), error));
    EXPECT_NE(error.find("none.csv"), std::string::npos) << error;
    std::ofstream(dir.filePath("empty.csv").toStdString());
    EXPECT_FALSE(OpenDataSource(SourceChoiceFor(dir.filePath("empty.csv").toStdString()), error));
    EXPECT_NE(error.find("header"), std::string::npos) << error;
}

TEST(Sources, SqliteTableQueryAndTheDriversReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE \"my items\"(sku TEXT, qty INTEGER, note TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO \"my items\" VALUES ('A-1', 2, '甲'), ('B-2', 0, NULL)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    SourceChoice choice = SourceChoiceFor(path.toStdString());
    ASSERT_EQ(choice.kind, SourceKind::Sqlite);
    choice.table = "my items";
    std::string error;
    auto source = OpenDataSource(choice, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(ReadAll(*source), (Rows{{"sku", "qty", "note"}, {"A-1", "2", "甲"}, {"B-2", "0", ""}}));
    choice.query = "SELECT sku || '!' AS s FROM \"my items\" WHERE qty > 0";
    source = OpenDataSource(choice, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(ReadAll(*source), (Rows{{"s"}, {"A-1!"}}));
    choice.query = "SELECT nope FROM \"my items\"";
    EXPECT_FALSE(OpenDataSource(choice, error));
    EXPECT_NE(error.find("no such column: nope"), std::string::npos) << error;
    choice.location = dir.filePath(QStringLiteral("gone.db")).toStdString();
    EXPECT_FALSE(OpenDataSource(choice, error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.db"))));  // never created
    source.reset();
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList());
}

TEST(Sources, SideFileKeepsTheSourceButNoPassword) {
    QTemporaryDir dir;
    const std::string label = dir.filePath("shop/tag.lab").toStdString();
    QDir(dir.path()).mkpath("shop/data");
    SourceChoice csv{SourceKind::Csv, dir.filePath("shop/data/items.csv").toStdString(), "", "", "qty", 1};
    ASSERT_TRUE(WriteSourceFile(label, csv));
    QFile side(QString::fromStdString(label + ".data"));
    ASSERT_TRUE(side.open(QIODevice::ReadOnly));
    EXPECT_TRUE(side.readAll().contains("location=data/items.csv"));
    std::optional<SourceChoice> read = ReadSourceFile(label);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->location, csv.location);
    EXPECT_EQ(read->quantityColumn, "qty");
    const SourceChoice server{
        SourceKind::Sql, "postgresql://clerk:secret@db.example/stock", "", "SELECT *\nFROM t", "", 2};
    ASSERT_TRUE(WriteSourceFile(label, server));
    read = ReadSourceFile(label);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->location, "postgresql://clerk@db.example/stock");
    EXPECT_EQ(read->query, server.query);
    EXPECT_EQ(read->copies, 2);
    EXPECT_TRUE(read->quantityColumn.empty());
    EXPECT_TRUE(RemoveSourceFile(label));
    EXPECT_FALSE(ReadSourceFile(label));
}

TEST(Merge, LeavesOutBadRecordsAndCountsSerialsAcrossRecords) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("m.csv").toStdString();
    std::ofstream(path) << "code,n,qty\n400638133393,x,2\n"
                        << std::string(300, '4') << ",y,1\n1,z,0\n2,w,-1\n978020137962,\"\",1\n12AB,v,1\n";
    Label label;
    label.Append(MakeTextElement(0, 0, "${n} 0007")).nSerialMode = kSerialIncrement;
    label.Append(MakeBarcodeElement(0, 40, "${code}")).nSymbology = 13;  // EAN
    label.Append(MakeTextElement(0, 90, "#${record}.${copy}"));
    label.Append(MakeBarcodeElement(0, 140, "S-01")).nSerialMode = kSerialIncrement;
    SymbolCache symbols;
    SourceChoice choice = SourceChoiceFor(path);
    choice.quantityColumn = "qty";
    std::string error;
    auto source = OpenForLabel(label, choice, error);
    ASSERT_TRUE(source) << error;
    RecordMerge merge(label, *source, symbols, SettingsFor(choice, {}, kNow));
    std::vector<std::string> pages;
    Label page;
    while (merge.NextPage(page)) {
        std::string line;
        for (const ElementPtr& e : page.m_elements) {
            line += ContentUtf8(*e) + "|";
        }
        pages.push_back(line);
        ++page.m_elements[3]->str[3];  // as drawing steps a serial number: carried to the label
        merge.PageDone(page);
    }
    EXPECT_EQ(pages,
              (std::vector<std::string>{"x 0007|400638133393|#1.1|S-01|", "x 0008|400638133393|#1.2|S-02|",
                                        " 0009|978020137962|#5.1|S-03|"}));
    EXPECT_EQ(ContentUtf8(*label.m_elements[0]), "${n} 0010");
    EXPECT_EQ(ContentUtf8(*label.m_elements[1]), "${code}");
    ASSERT_EQ(merge.Problems().size(), 3U);
    EXPECT_EQ(DescribeProblem(merge.Problems()[0]),
              "record 2 skipped, element 1: the content is longer than 255 bytes");
    EXPECT_EQ(DescribeProblem(merge.Problems()[1]),
              "record 4 skipped: the quantity \"-1\" is not a whole number of 0 or more");
    EXPECT_EQ(merge.Problems()[2].record, 6);
    EXPECT_EQ(merge.Problems()[2].element, 1);  // letters in an EAN
    EXPECT_NE(merge.Problems()[2].reason, "");
    EXPECT_EQ(symbols.Size(), 0U);

    label.Append(MakeTextElement(0, 0, "${colour}${n}${size}"));
    choice.quantityColumn = "many";
    EXPECT_FALSE(OpenForLabel(label, choice, error));
    EXPECT_EQ(error, "the data source has no column named colour, size, many");
    EXPECT_EQ(ParseRecordRange("10-250")->last, 250);
    EXPECT_EQ(ParseRecordRange("7-")->first, 7);
    EXPECT_FALSE(ParseRecordRange("0-3") || ParseRecordRange("5-4") || ParseRecordRange("x"));
}

}  // namespace
}  // namespace etiqo
