#pragma once

#include "print/PrintPage.h"

#include <QByteArray>

/**
 * A finished page in a few bytes a cell: texts, cells, rows and their measures exactly as laid out,
 * pictures left out (they are shared images and stay with the caller). A document of tens of
 * thousands of pages is held this way and opened a page at a time.
 */
namespace pagepacking
{
/** \a page without its pictures. */
QByteArray pack(const PrintPage& page);
/** The page \a packed holds, with no pictures. */
PrintPage unpack(const QByteArray& packed);
/** About how many bytes \a page holds in memory, its pictures' pixels aside. */
size_t weight(const PrintPage& page);
} // namespace pagepacking
