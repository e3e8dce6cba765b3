#pragma once

#include "support/Installation.h"
#include "support/RecordingUi.h"

#include <QTemporaryDir>
#include <memory>

/**
 * What a database test runs in: a throw-away installation (program folder, DAT, LOG) with its
 * configuration read, a private per-user settings store, and recorded message boxes.
 */
class DbTestEnvironment
{
public:
    explicit DbTestEnvironment(const QString& ini = QString());
    ~DbTestEnvironment();

    Installation& installation() { return *m_installation; }
    RecordingUi& ui() { return *m_ui; }
    /** The error log's records, decoded. */
    QString errorLog() const;
    QString traceLog() const;
    /** Number of error records in the error log. */
    int errorRecords() const;

private:
    QTemporaryDir m_settings;
    QByteArray m_previousSettings;
    std::unique_ptr<Installation> m_installation;
    ScopedRecordingUi m_ui;
};
