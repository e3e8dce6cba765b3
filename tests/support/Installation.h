#pragma once

#include <QString>
#include <QTemporaryDir>

/**
 * A throw-away installation: <root>/BIN as the program folder with the siblings DAT and LOG,
 * made the program folder and name of this process for its life.
 */
class Installation {
public:
    explicit Installation(bool withLogFolder = true, const QString& programName = QStringLiteral("DPX703"));
    ~Installation();

    QString root() const { return m_dir.path(); }
    QString bin() const { return m_dir.path() + QStringLiteral("/BIN"); }
    QString dat() const { return m_dir.path() + QStringLiteral("/DAT"); }
    QString log() const { return m_dir.path() + QStringLiteral("/LOG"); }

    /** Writes \a text to DAT/\a name in CP950 with CR LF line ends. */
    void writeIni(const QString& text, const QString& name = QStringLiteral("IDPARAM.INI")) const;

private:
    QTemporaryDir m_dir;
    QString m_previousCwd;
};

/** The whole file decoded from CP950. */
QString readCp950(const QString& path);
/** The whole file's bytes; empty when it cannot be read. */
QByteArray bytesOf(const QString& path);
