/*
 * Implements the fixture shared by the note tests. It points the global calendar format and
 * error-log path at test values, builds a TestDatabase with the main schema, opens its connection,
 * and swaps notePreviewFactory for one that records every canvas and counts shows. Destruction
 * restores the factory first, then drops the database and restores the globals. Helpers insert
 * MatList, MATORDER and xxPARAM rows, build a default selection, and flatten pages into strings
 * for comparison.
 */
#include "NotesFixture.h"

#include "app/globals.h"

#include <QFile>

namespace
{
// Shares its canvas with the fixture's list, so the document can still be read after the command
// destroys the preview. show only bumps the fixture's counter through a reference, so the fixture
// must outlive it.
class CapturedPreview : public NotePreview
{
public:
    CapturedPreview(std::shared_ptr<PrintCanvas> canvas, int& shows)
        : m_canvas(std::move(canvas)), m_shows(shows)
    {
    }
    PrintCanvas& vsp() override { return *m_canvas; }
    void show() override { ++m_shows; }

private:
    std::shared_ptr<PrintCanvas> m_canvas;
    int& m_shows;
};
} // namespace

NotesFixture::NotesFixture(Backend backend)
{
    // The previous globals are saved so the destructor can put them back for later tests.
    m_previousCalendar = Calendar;
    m_previousErrPath = ErrPath;
    Calendar = QStringLiteral("YYYY/MM/DD");
    // Sends the commands' error log into the test installation's log directory, where errorLog
    // reads it.
    ErrPath = m_installation.log() + QStringLiteral("/DPX703.ERR");
    m_db = std::make_unique<TestDatabase>(backend);
    m_db->applySchema(QStringLiteral("main"));
    m_db->openDBConn();
    m_previousFactory = notePreviewFactory();
    // The factory captures this, so the destructor must restore the previous factory before the
    // fixture goes away.
    notePreviewFactory() = [this] {
        m_canvases.push_back(std::make_shared<PrintCanvas>());
        return std::unique_ptr<NotePreview>(std::make_unique<CapturedPreview>(m_canvases.back(), m_shows));
    };
}

NotesFixture::~NotesFixture()
{
    notePreviewFactory() = m_previousFactory;
    m_db.reset();
    Calendar = m_previousCalendar;
    ErrPath = m_previousErrPath;
}

void NotesFixture::material(const QString& no, const QString& name, const QString& type, const QString& unit,
                            const QVariant& price, const QVariant& remark)
{
    m_db->insert(QStringLiteral("MatList"), {{"MatNo", no},
                                             {"MatName", name},
                                             {"MatType", type},
                                             {"MatUnit", unit},
                                             {"MatPrice", price},
                                             {"Remark", remark}});
}

void NotesFixture::order(const QString& store, const QString& matName, const QVariant& qty,
                         const QString& orderNo, const QVariant& matNo, const QString& date)
{
    m_db->insert(QStringLiteral("MATORDER"), {{"StoreID", store},
                                              {"OrderDate", date},
                                              {"OrderNo", orderNo},
                                              {"MatNo", matNo},
                                              {"MatName", matName},
                                              {"Qty", qty}});
}

void NotesFixture::param(const QString& id, const QString& value)
{
    m_db->insert(QStringLiteral("xxPARAM"), {{"ParamID", id}, {"ParamValue", value}});
}

// Only the order date and stores are set; every other field keeps its default, which tests change
// as needed.
Selection NotesFixture::selection(const QStringList& stores)
{
    Selection s;
    s.orderDate = QStringLiteral("2024/05/17");
    s.stores = stores;
    return s;
}

const PrintDocumentModel& NotesFixture::document() const
{
    // Returns the newest canvas's document, or a static empty one before any preview, so tests can
    // ask pageCount without a guard.
    static const PrintDocumentModel empty;
    return m_canvases.empty() ? empty : m_canvases.back()->document();
}

QString NotesFixture::errorLog() const
{
    // Read as CP950 when the file exists; no file gives an empty string, which tests take as no
    // errors.
    return QFile::exists(ErrPath) ? readCp950(ErrPath) : QString();
}

// One string per row with cells joined by '|', so a row of eight empty cells becomes seven
// separators.
QStringList rowTexts(const PrintPage& page)
{
    QStringList out;
    for (const PrintRow& row : page.rows) {
        QStringList cells;
        for (const PrintCell& cell : row.cells)
            cells << cell.text;
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList placedTexts(const PrintPage& page)
{
    QStringList out;
    for (const PrintText& text : page.texts)
        out << text.text;
    return out;
}

// Counts whole rows whose joined text equals the given string exactly.
int countRows(const PrintPage& page, const QString& text)
{
    return static_cast<int>(rowTexts(page).count(text));
}
