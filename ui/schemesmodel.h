#pragma once

#include "optimiser.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace tessora {

struct Assessment;

// The optimiser's schemes as a grid, cheapest first: rate, margin over the
// target, direct and total cost, the rows used and what applying changes.
// When the cheapest leans on thin rows, the cheapest without them follows.
class SchemesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Title,
        Rate,
        Margin,
        DirectCost,
        TotalCost,
        Used,
        Changes,
        ColumnCount
    };

    explicit SchemesModel(QObject *parent = nullptr);

    void setResult(const Assessment &assessment, const OptimiserResult &result);
    // The scheme of a row, or null.
    const RatedScheme *scheme(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        RatedScheme scheme;
        QStringList texts; // one per column
    };
    std::vector<Row> m_rows;
};

} // namespace tessora
