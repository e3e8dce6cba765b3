#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

/**
 * The store list fgStore: five columns under one header row ("分店名" over column 0, "名稱"
 * over column 2), zone heading rows tagged "AREA" when the stores fall into several zones, and
 * store rows with the store ID, company number and store name in columns 0 to 2. The selection
 * is list-box style and kept here: a click toggles one row. Rows are counted from 0 over the
 * data rows.
 */
class StoreList : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 5;
    static constexpr int StoreIdCol = 0;
    static constexpr int CompNoCol = 1;
    static constexpr int StoreNameCol = 2;

    explicit StoreList(QObject* parent = nullptr);

    /** Down to the header row; the outline display off. */
    void clear();
    /** Shows zone headings as group headings over the stores that follow them. */
    void setOutline(bool outline);
    bool outline() const { return m_outline; }
    void addHeading(const QString& zone);
    void addStore(const QString& storeId, const QString& compNo, const QString& storeName);

    int rows() const { return static_cast<int>(m_rows.size()); }
    QString text(int row, int col) const;
    QString tag(int row) const;
    bool isHeading(int row) const;

    /** 選擇所有分店: every store row is shown selected, as every store is taken, and clicks
        change nothing until it is off again; the stores picked by hand come back then. */
    void setAllChosen(bool all);
    bool allChosen() const { return m_allChosen; }

    /** A click on \a row: a store row changes its selection, a heading row stays as it is. */
    void toggle(int row);
    void setSelected(int row, bool selected);
    bool isSelected(int row) const;

    /** The store IDs a command works on, in list order: every store row when \a selectAll, else
        the selected store rows; heading rows never. */
    QStringList SelectedStores(bool selectAll) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        QStringList cells;
        QString tag;
        bool selected = false;
    };
    void append(Row row);

    QVector<Row> m_rows;
    bool m_outline = false;
    bool m_allChosen = false;
};
