#pragma once

#include <QHeaderView>

namespace tessora {

// A horizontal header of two rows: the upper one shows bands spanning their
// columns, the lower one each column's own caption. The band of a column is
// the model's BandCaptionRole header data: neighbouring visible columns with
// the same band caption share one band.
class BandedHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit BandedHeaderView(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The band of a logical column: its caption and the viewport rectangle it
    // spans (upper row); an empty rectangle when the column has no band.
    QString bandCaption(int logicalIndex) const;
    QRect bandRect(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int bandHeight() const;
};

} // namespace tessora
