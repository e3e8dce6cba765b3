#pragma once

#include <QLayout>
#include <QList>

/**
 * Lays its items out left to right and starts a new row where the next one would pass the right
 * edge, so a row of buttons wider than its window wraps instead of running off the screen. An
 * item wider than a whole row is narrowed to it. Its height follows its width.
 */
class FlowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 4);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    /** Places the items in \a rect (or only measures, when \a place is false); the height used. */
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
};
