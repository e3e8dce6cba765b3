#pragma once

#include <QSizeF>
#include <QString>
#include <functional>

/**
 * The paper a printer takes by default, in points and portrait; empty when it is not known. The
 * canvas lays its pages out on it. Only the printing side of the program knows printers, so it
 * installs the lookup; without one (and for an unknown printer) pages are A4.
 */
namespace papersize
{
using Lookup = std::function<QSizeF(const QString& printerName)>;

/** The lookup in force; \a lookup may be empty. */
void install(Lookup lookup);
/** The paper of \a printerName ("": the default printer) in twips, portrait. */
QSizeF ofPrinter(const QString& printerName);
} // namespace papersize
