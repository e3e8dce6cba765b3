#pragma once

#include <QSize>
#include <QString>

class QScreen;
class QWidget;

/**
 * Where a preview window opens: on the screen the program works on, inside that screen's
 * available area, maximised or at the size the clerk left it, as it was left. Each kind of
 * preview remembers its own in the per-user settings store (application DPX, section DPX703,
 * keys <name>Size and <name>Maximized); a remembered size larger than the screen is clamped.
 */
class PreviewPlacement
{
public:
    /** \a name tells the kinds of preview apart in the store ("ReportPreview", "NotePreview"). */
    PreviewPlacement(QWidget& window, const QString& name);

    /** Sets the window's screen, size, place and state for its next show; shows nothing itself. */
    void prepare();
    /** Keeps the size and state when the clerk changed them since prepare(); a window that
        was never prepared, or is as it was placed, writes nothing. */
    void remember();

    /** The screen the program works on: that of \a window's parent, else of the main window. */
    static QScreen* workScreen(const QWidget& window);
    /** \a size made to fit, with a frame of \a frame around it, into \a room. */
    static QSize clamped(const QSize& size, const QSize& frame, const QSize& room);
    /** "WIDTHxHEIGHT" as stored; an invalid size for anything else. */
    static QSize sizeFromText(const QString& stored);
    static QString sizeText(const QSize& size);

private:
    /** The room a window frame takes around the client area: the window's own while it is
        shown and not maximised, else an allowance for a common title bar and borders. */
    QSize frameAllowance() const;

    QWidget& m_window;
    QString m_name;
    bool m_prepared = false;
    bool m_placedMaximized = true;
    QSize m_placedSize;
};
