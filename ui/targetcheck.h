#pragma once

#include "table.h"
#include "targetstatus.h"

#include <QLabel>

namespace tessora {

class ResultsTable;

// "目标 50.00%：满足，余量 0.15%" beside the results: whether the exact rate in
// the results table reaches the target, updated whenever the table changes.
// Green when met, red when not.
class TargetCheck : public QLabel, private TableObserver
{
    Q_OBJECT

public:
    TargetCheck(ResultsTable &results, QWidget *parent = nullptr);
    ~TargetCheck() override;

    double target() const { return m_target; }
    void setTarget(double target);

private:
    void cellsChanged(std::span<const CellRange> ranges) override;
    void refresh();

    ResultsTable &m_results;
    double m_target = kDefaultTarget;
    TargetState m_shownState = TargetState::NotComputed; // the label's colour
};

} // namespace tessora
