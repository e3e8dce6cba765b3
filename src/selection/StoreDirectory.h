#pragma once

#include <QString>

#include <functional>

class DbConnection;

/**
 * The stores a clerk chooses from, as the main window lists them and batch mode takes them: every
 * store outside zone "XXX", in one list by zone, list number and code when they fall into one
 * zone, else zone by zone (each zone a heading, its stores by list number and code). Codes, company
 * numbers and names come without the padding of fixed-length columns.
 */
namespace storedirectory
{

struct Sink {
    std::function<void(const QString& zone)> zone; // a zone's heading, before its stores; unset when flat
    std::function<void(const QString& storeId, const QString& compNo, const QString& name)> store;
};

/** Hands the stores to \a sink as they are read; throws on a database failure (what was handed stays). */
void read(DbConnection& connection, const Sink& sink);

} // namespace storedirectory
