#pragma once

#include "app/Selection.h"
#include "deliverynotes/NotePreview.h"
#include "print/PrintCanvas.h"
#include "support/Installation.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingUi.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Readable failures: gtest prints Qt texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(Backend backend, std::ostream* os)
{
    *os << testdb::name(backend).toStdString();
}

/**
 * A fresh main database on one backend as DBConn, a throw-away installation for the error log,
 * a recording UI and notifier, and the note commands' previews captured for reading.
 */
class NotesFixture
{
public:
    explicit NotesFixture(Backend backend);
    ~NotesFixture();

    void material(const QString& no, const QString& name, const QString& type, const QString& unit,
                  const QVariant& price, const QVariant& remark = QVariant());
    /** A head-office delivery order of \a store on the fixture's date. */
    void order(const QString& store, const QString& matName, const QVariant& qty,
               const QString& orderNo = QStringLiteral("DPX"), const QVariant& matNo = QVariant(),
               const QString& date = QStringLiteral("2024/05/17"));
    void param(const QString& id, const QString& value);

    /** A selection of \a stores on 2024/05/17, no types, no shift. */
    static Selection selection(const QStringList& stores);

    /** The document of the last note run (a blank one before any). */
    const PrintDocumentModel& document() const;
    /** The canvas of the last note run; a run must have made one. */
    PrintCanvas& canvas() { return *m_canvases.back(); }
    int shows() const { return m_shows; }
    int previewsMade() const { return static_cast<int>(m_canvases.size()); }
    /** The error log's text. */
    QString errorLog() const;

    TestDatabase& db() { return *m_db; }
    RecordingNotifier notifier;
    ScopedRecordingUi ui;

private:
    Installation m_installation;
    std::unique_ptr<TestDatabase> m_db;
    std::vector<std::shared_ptr<PrintCanvas>> m_canvases;
    int m_shows = 0;
    NotePreviewFactory m_previousFactory;
    QString m_previousCalendar;
    QString m_previousErrPath;
};

/** Each row of \a page as its cell texts joined by "|", in the order drawn. */
QStringList rowTexts(const PrintPage& page);
/** The texts (paragraphs and placed texts) of \a page. */
QStringList placedTexts(const PrintPage& page);
/** Rows of \a page whose text equals \a text. */
int countRows(const PrintPage& page, const QString& text);
