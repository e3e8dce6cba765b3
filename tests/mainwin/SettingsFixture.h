#pragma once

#include <QByteArray>
#include <QTemporaryDir>

/** Points the per-user settings store at a throw-away folder for the life of the object. */
class ScopedSettingsDir
{
public:
    ScopedSettingsDir()
    {
        m_previous = qgetenv("DPX_SETTINGS_DIR");
        m_had = qEnvironmentVariableIsSet("DPX_SETTINGS_DIR");
        qputenv("DPX_SETTINGS_DIR", m_dir.path().toLocal8Bit());
    }
    ~ScopedSettingsDir()
    {
        if (m_had)
            qputenv("DPX_SETTINGS_DIR", m_previous);
        else
            qunsetenv("DPX_SETTINGS_DIR");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_had = false;
};
