#include "targetcheck.h"

#include "resultstable.h"

namespace tessora {

TargetCheck::TargetCheck(ResultsTable &results, QWidget *parent)
    : QLabel(parent), m_results(results)
{
    setObjectName(QStringLiteral("targetCheck"));
    setWordWrap(true);
    m_results.addObserver(this);
    refresh();
}

TargetCheck::~TargetCheck()
{
    m_results.removeObserver(this);
}

void TargetCheck::setTarget(double target)
{
    m_target = target;
    refresh();
}

void TargetCheck::cellsChanged(std::span<const CellRange> ranges)
{
    for (const CellRange &r : ranges) {
        if (r.firstRow <= ResultsTable::Totals && ResultsTable::Totals <= r.lastRow &&
            r.firstItem <= ResultsTable::Weighted && ResultsTable::Weighted <= r.lastItem) {
            refresh();
            return;
        }
    }
}

void TargetCheck::refresh()
{
    const CellValue &rate = m_results.cell(ResultsTable::Totals, ResultsTable::Weighted);
    setText(QString::fromStdString(targetCheckText(m_target, rate)));
    QString sheet;
    switch (targetState(m_target, rate)) {
    case TargetState::Met:
        sheet = QStringLiteral("color: #1b7d2a;");
        break;
    case TargetState::Missed:
        sheet = QStringLiteral("color: #c0261d;");
        break;
    case TargetState::NotComputed:
        break;
    }
    // Setting a style sheet re-polishes the label even when it is the same
    // one, which costs more than the rest of a level click's work together.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

} // namespace tessora
