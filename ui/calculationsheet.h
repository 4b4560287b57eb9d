#pragma once

#include <QDate>
#include <QString>

class QAbstractItemView;
class QPrinter;

namespace tessora {

// The printable calculation sheet "装配式建筑预制装配率计算书": the scheme,
// the statistics table with its bands and groups, the results with the rate
// in large type and the costs, and the date. Built from what the grids show.
struct CalculationSheet
{
    QString scheme;
    QString rate; // as the results grid shows it, e.g. "45.05%"
    const QAbstractItemView *statistics = nullptr;
    const QAbstractItemView *results = nullptr;
    QDate date = QDate::currentDate();

    static constexpr const char *kTitle = "装配式建筑预制装配率计算书";
    // The cost increments are per square metre of floor area.
    static constexpr const char *kCostUnit = "成本增量单位：元/㎡";

    QString html() const;
    // Lays the sheet out on one landscape A4 page of the printer.
    void print(QPrinter &printer) const;
};

} // namespace tessora
