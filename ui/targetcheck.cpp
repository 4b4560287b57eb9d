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
    const TargetState state = targetState(m_target, rate);
    if (state == m_shownState)
        return;
    m_shownState = state;
    // The verdict's colour through the palette: a style sheet would be parsed
    // and the label re-polished on every change, at a cost above the rest of
    // a level click's work together.
    QPalette colours;
    switch (state) {
    case TargetState::Met:
        colours.setColor(QPalette::WindowText, QColor(0x1b, 0x7d, 0x2a));
        break;
    case TargetState::Missed:
        colours.setColor(QPalette::WindowText, QColor(0xc0, 0x26, 0x1d));
        break;
    case TargetState::NotComputed:
        break;
    }
    setPalette(state == TargetState::NotComputed ? QPalette() : colours);
}

} // namespace tessora
