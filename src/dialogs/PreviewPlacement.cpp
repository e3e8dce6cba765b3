#include "dialogs/PreviewPlacement.h"

#include "platform/SettingsStore.h"
#include "ui/MainForm.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

namespace
{
// The program's remembered options live in this application's fixed section of the store.
const QString Application = QStringLiteral("DPX");
const QString Section = QStringLiteral("DPX703");
// A title bar and borders as common window managers draw them, until a window shows its own.
const QSize FrameGuess(16, 48);
// Below this a remembered size is a tampered one.
constexpr int LeastSide = 200;
} // namespace

PreviewPlacement::PreviewPlacement(QWidget& window, const QString& name) : m_window(window), m_name(name) {}

QScreen* PreviewPlacement::workScreen(const QWidget& window)
{
    if (const QWidget* parent = window.parentWidget(); parent && parent->screen())
        return parent->screen();
    if (MainForm && MainForm->screen())
        return MainForm->screen();
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

QSize PreviewPlacement::clamped(const QSize& size, const QSize& frame, const QSize& room)
{
    return size.boundedTo(room - frame).expandedTo(QSize(1, 1));
}

QSize PreviewPlacement::sizeFromText(const QString& stored)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,5})x(\d{1,5})\s*$)"));
    const auto m = form.match(stored);
    if (!m.hasMatch())
        return QSize();
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    return size.width() >= LeastSide && size.height() >= LeastSide ? size : QSize();
}

QString PreviewPlacement::sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QSize PreviewPlacement::frameAllowance() const
{
    // A maximised window's frame has no borders: it tells only of the title bar.
    const auto frameOf = [](const QWidget* w) {
        return w && w->isVisible() && !w->isMaximized() ? w->frameGeometry().size() - w->size() : QSize();
    };
    const QSize own = frameOf(&m_window);
    if (own.isValid() && !own.isNull())
        return own;
    const QSize main = frameOf(MainForm);
    return main.isValid() ? FrameGuess.expandedTo(main) : FrameGuess;
}

void PreviewPlacement::prepare()
{
    QScreen* screen = workScreen(m_window);
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QSize size = sizeFromText(settings::get(Application, Section, m_name + QStringLiteral("Size")));
    if (!size.isValid())
        size = m_window.size();
    const bool maximized =
        settings::get(Application, Section, m_name + QStringLiteral("Maximized")) != QStringLiteral("N");
    const QSize frame = frameAllowance();
    size = clamped(size, frame, room.size());

    // The normal place is set even for a maximised window: it is maximised on the screen it is
    // on, and goes back there when the clerk restores it. A window shown before is taken out of
    // its maximised state first, so it is maximised again on this screen, not the last one.
    m_window.setScreen(screen);
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    const QSize outer = size + frame;
    m_window.setGeometry(QRect(
        room.topLeft() + QPoint((room.width() - outer.width()) / 2, (room.height() - outer.height()) / 2) +
            QPoint(frame.width() / 2, frame.height() - frame.width() / 2),
        size));
    if (maximized)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    m_prepared = true;
    m_placedMaximized = maximized;
    m_placedSize = size;
}

void PreviewPlacement::remember()
{
    if (!m_prepared)
        return;
    const bool maximized = m_window.isMaximized();
    const QSize size = maximized ? m_window.normalGeometry().size() : m_window.size();
    if (maximized == m_placedMaximized && (maximized || size == m_placedSize))
        return;
    m_placedMaximized = maximized;
    m_placedSize = size;
    // A size that cannot be kept only means the next preview opens as this one did.
    try {
        if (size.isValid())
            settings::save(Application, Section, m_name + QStringLiteral("Size"), sizeText(size));
        settings::save(Application, Section, m_name + QStringLiteral("Maximized"),
                       maximized ? QStringLiteral("Y") : QStringLiteral("N"));
    } catch (...) {
    }
}
