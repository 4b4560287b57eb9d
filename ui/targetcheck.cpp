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

void TargetCheck::cellsChanged(int firstRow, int lastRow, int firstItem, int lastItem)
{
    if (firstRow <= ResultsTable::Totals && ResultsTable::Totals <= lastRow &&
        firstItem <= ResultsTable::Weighted && ResultsTable::Weighted <= lastItem)
        refresh();
}

void TargetCheck::refresh()
{
    const CellValue &rate = m_results.cell(ResultsTable::Totals, ResultsTable::Weighted);
    setText(QString::fromStdString(targetCheckText(m_target, rate)));
    switch (targetState(m_target, rate)) {
    case TargetState::Met:
        setStyleSheet(QStringLiteral("color: #1b7d2a;"));
        break;
    case TargetState::Missed:
        setStyleSheet(QStringLiteral("color: #c0261d;"));
        break;
    case TargetState::NotComputed:
        setStyleSheet(QString());
        break;
    }
}

} // namespace tessora
