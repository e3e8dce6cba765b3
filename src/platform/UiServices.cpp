/*
 * Keeps one process-wide UiServices in a function-local static that starts as HeadlessUi. ui()
 * hands out that object, and installUi() swaps it for another, so every caller reaches whichever
 * implementation was installed last.
 */
#include "platform/UiServices.h"

#include <cstdio>

namespace {
std::unique_ptr<UiServices>& current()
{
    static std::unique_ptr<UiServices> services = std::make_unique<HeadlessUi>();
    return services;
}
} // namespace

UiServices& ui()
{
    return *current();
}

std::unique_ptr<UiServices> installUi(std::unique_ptr<UiServices> services)
{
    std::unique_ptr<UiServices> previous = std::move(current());
    // A null argument puts a fresh HeadlessUi in place, so ui() never dereferences an empty
    // pointer.
    current() = services ? std::move(services) : std::make_unique<HeadlessUi>();
    return previous;
}

int HeadlessUi::cautiousAnswer(Buttons buttons)
{
    switch (buttons) {
    case OkOnly:
        return Ok;
    case OkCancel:
    case RetryCancel:
    case YesNoCancel:
        return Cancel;
    case YesNo:
        return No;
    case AbortRetryIgnore:
        return Abort;
    }
    // Reached only for a value outside the enum, which falls back to Cancel.
    return Cancel;
}

int HeadlessUi::messageBox(const QString& text, const QString& title, Icon, Buttons buttons)
{
    const QString line = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return cautiousAnswer(buttons);
}
