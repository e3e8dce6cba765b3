#include "XlrdReader.h"

#include "app/ReportPreview.h"
#include "app/globals.h"
#include "reports/ReportExport.h"
#include "support/Installation.h"
#include "support/RecordingUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

/** An RFC 4180 reader: quoted fields may hold commas, doubled quotes and line breaks. */
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

/** The cells of a sheet as texts; every cell must be a text cell or an empty one. */
QList<QStringList> sheetTexts(const QJsonObject& sheet)
{
    QList<QStringList> rows;
    for (const QJsonValue& r : sheet.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : r.toArray()) {
            const int type = cell.toArray().at(0).toInt();
            EXPECT_TRUE(type == 0 || type == 1 || type == 6) << "cell type " << type; // empty, text, blank
            cells << cell.toArray().at(1).toString();
        }
        rows << cells;
    }
    return rows;
}

QJsonObject sheetNamed(const QJsonDocument& book, const QString& name)
{
    for (const QJsonValue& s : book.object().value("sheets").toArray())
        if (s.toObject().value("name").toString() == name)
            return s.toObject();
    return {};
}

/**
 * Makes \a path a target that cannot be written: a read-only file holding "keep", or where
 * permissions do not bind (running as root) a folder of that name.
 */
void lock(const QString& path)
{
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkpath(path));
        return;
    }
    writeBytes(path, "keep");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
}

bool untouched(const QString& path)
{
    return QFileInfo(path).isDir() || bytesOf(path) == QByteArray("keep");
}

class ReportExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ErrPath = m_inst.log() + QStringLiteral("/DPX703.ERR");
        m_report.vsp().setTableSeparators(QStringLiteral("|;"));
        m_report.ResetPage(4);
        m_report.vsp().setTableSeparators(QStringLiteral("|;"));
        m_report.fvHeader = QStringLiteral("分店配送表-2021/03/05");
        for (const QString& line : lines())
            m_report.AddFGLine(line);
        m_sure = [this](const QString& text) { m_sures << text; };
    }

    static QStringList lines()
    {
        return {QStringLiteral("分店配送統計表"), QStringLiteral("料號|物料品稱|總計|單位;"),
                QStringLiteral("M006|Joe's \"Best\", tea\nnew|1|包;"), QStringLiteral(" M001 |鮮奶|17|瓶"),
                QStringLiteral("總金額:2,214")};
    }
    /** The grid as the spreadsheet holds it: every cell trimmed. */
    static QList<QStringList> trimmedRows()
    {
        return {{"分店配送統計表", "", "", ""},
                {"料號", "物料品稱", "總計", "單位"},
                {"M006", "Joe's \"Best\", tea\nnew", "1", "包"},
                {"M001", "鮮奶", "17", "瓶"},
                {"總金額:2,214", "", "", ""}};
    }
    QString out(const QString& name) const { return m_inst.root() + QLatin1Char('/') + name; }
    void useTemplate(const QString& fixture)
    {
        ASSERT_TRUE(QFile::copy(reportsData(fixture), ReportExport::templatePath()));
    }

    Installation m_inst;
    ScopedRecordingUi m_ui;
    ReportPreview m_report;
    QStringList m_sures;
    ReportExport::SureDialog m_sure;
};

TEST_F(ReportExportTest, ProposesTheTitleWithItsSlashesReplacedOrTheProgramName)
{
    ReportExport::cmdSaveDoc(m_report);
    m_report.fvHeader.clear();
    ReportExport::cmdSaveXLS(m_report, m_sure);
    EXPECT_EQ(m_ui->saveProposals, (QStringList{"分店配送表-2021-03-05", "DPX703報表輸出"}));
    // Cancelled both times: nothing written, nothing said.
    EXPECT_TRUE(m_ui->boxes.isEmpty());
    EXPECT_TRUE(m_sures.isEmpty());
    EXPECT_FALSE(QFile::exists(ErrPath));
    EXPECT_EQ(m_report.fvHeader, QString());
}

TEST_F(ReportExportTest, CsvHoldsEveryRowWithAllCellsAsTheyWere)
{
    writeBytes(out("report.csv"), "old content");
    m_ui->saveAnswers << out("report"); // the suffix is added
    ReportExport::cmdSaveDoc(m_report);
    const QByteArray bytes = bytesOf(out("report.csv"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QList<QStringList> expected = trimmedRows();
    expected[3][0] = QStringLiteral(" M001 "); // the CSV keeps spaces
    EXPECT_EQ(parseCsv(QString::fromUtf8(bytes.mid(3))), expected);
    EXPECT_TRUE(bytes.contains("\"Joe's \"\"Best\"\", tea\nnew\""));
    EXPECT_TRUE(bytes.endsWith("\"總金額:2,214\",,,\r\n"));
    EXPECT_TRUE(m_ui->boxes.isEmpty());
}

TEST_F(ReportExportTest, CsvThatCannotBeWrittenIsLoggedAndLeftAlone)
{
    lock(out("locked.csv"));
    m_ui->saveAnswers << out("locked.csv");
    ReportExport::cmdSaveDoc(m_report);
    EXPECT_TRUE(untouched(out("locked.csv")));
    EXPECT_EQ(m_ui->boxes.size(), 1);
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("frmPrint_cmdSaveDoc_Click")));
}

TEST_F(ReportExportTest, NewWorkbookHasTheNameRowAndTrimmedTexts)
{
    writeBytes(out("report.xls"), "old content");
    m_ui->saveAnswers << out("report.xls");
    ReportExport::cmdSaveXLS(m_report, m_sure);
    QString error;
    const QJsonDocument book = readWorkbook(out("report.xls"), &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    ASSERT_EQ(book.object().value("sheets").toArray().size(), 1);
    QList<QStringList> expected{{"F0", "F1", "F2", "F3"}};
    expected += trimmedRows();
    EXPECT_EQ(sheetTexts(sheetNamed(book, "REPORT")), expected);
    EXPECT_TRUE(m_sures.isEmpty());
}

TEST_F(ReportExportTest, EmptyGridGivesNameRowOnlyAndAnEmptyCsv)
{
    m_report.ResetPage(3);
    m_ui->saveAnswers << out("empty.xls") << out("empty.csv");
    ReportExport::cmdSaveXLS(m_report, m_sure);
    ReportExport::cmdSaveDoc(m_report);
    const QJsonDocument book = readWorkbook(out("empty.xls"));
    EXPECT_EQ(sheetTexts(sheetNamed(book, "REPORT")), (QList<QStringList>{{"F0", "F1", "F2"}}));
    EXPECT_EQ(bytesOf(out("empty.csv")), QByteArray("\xEF\xBB\xBF"));
}

TEST_F(ReportExportTest, TemplateCopyGetsTheRowsBelowItsOwnAndKeepsTheRest)
{
    useTemplate(QStringLiteral("Report.xls"));
    const QByteArray templateBytes = bytesOf(ReportExport::templatePath());
    writeBytes(out("fromtemplate.xls"), "old content");
    m_ui->saveAnswers << out("fromtemplate.xls");
    ReportExport::cmdSaveXLS(m_report, m_sure);
    EXPECT_EQ(bytesOf(ReportExport::templatePath()), templateBytes);

    QString error;
    const QJsonDocument book = readWorkbook(out("fromtemplate.xls"), &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonObject report = sheetNamed(book, "REPORT");
    const QList<QStringList> rows = sheetTexts(report);
    ASSERT_EQ(rows.size(), 2 + 5);
    EXPECT_EQ(rows.at(0).at(0), QStringLiteral("分店配送統計表"));
    EXPECT_EQ(rows.at(1).mid(0, 2), (QStringList{"公司：", "範例連鎖店"}));
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(rows.at(2 + r).mid(0, 4), trimmedRows().at(r)) << "row " << r;
    EXPECT_TRUE(report.value("bold").toArray().contains(QJsonArray{0, 0}));
    EXPECT_FALSE(sheetNamed(book, QStringLiteral("說明")).isEmpty());
    EXPECT_TRUE(m_sures.isEmpty());
}

TEST_F(ReportExportTest, UnusableTemplateOrTargetGivesTheCannotOpenDialogAndWritesNothing)
{
    struct Case {
        QString templateFixture; // "" = no template; "garbage" = not a workbook
        bool lockedTarget;
    };
    const QList<Case> cases{
        {"garbage", false}, {"NoReportSheet.xls", false}, {"", true}, {"Report.xls", true}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateFixture.toStdString());
        QFile::remove(ReportExport::templatePath());
        if (c.templateFixture == QStringLiteral("garbage"))
            writeBytes(ReportExport::templatePath(), "this is not a workbook");
        else if (!c.templateFixture.isEmpty())
            useTemplate(c.templateFixture);
        const QString target = out(QStringLiteral("t%1.xls").arg(i++));
        if (c.lockedTarget)
            lock(target);
        m_sures.clear();
        m_ui->saveAnswers << target;
        ReportExport::cmdSaveXLS(m_report, m_sure);
        EXPECT_EQ(m_sures, QStringList{QStringLiteral("無法開啟輸出檔:") + target});
        if (c.lockedTarget)
            EXPECT_TRUE(untouched(target));
        else
            EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_TRUE(m_ui->boxes.isEmpty());
}

} // namespace
