#pragma once

#include "frontierchartmodule.h"
#include "optimiser.h"

#include <QDialog>

#include <memory>

class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tessora {

struct Assessment;
class RowLimitsModel;
class SchemesModel;

// "达标方案": the cheapest selections that reach a target rate, with what
// each row may do, the thin rows the cheapest leans on, and the chart of
// rate against cost. "应用" hands the chosen scheme to the window.
class OptimiserDialog : public QDialog
{
    Q_OBJECT

public:
    OptimiserDialog(const Assessment &assessment, double target, QWidget *parent = nullptr);
    ~OptimiserDialog() override;

    const OptimiserResult &result() const { return m_result; }
    const FrontierChartData &chartData() const { return m_chartData; }

signals:
    void applyRequested(const tessora::SchemeRatios &ratios);

private:
    // New limits or step: a new search, its frontier; then the target's answer.
    void rebuild();
    void answer();
    void showChosen();
    void showThinRows();
    void apply();
    OptimiserLimits limits() const;
    template <typename Work> bool guarded(Work &&work);

    const Assessment &m_assessment;
    std::unique_ptr<Optimiser> m_optimiser;
    OptimiserResult m_result;
    FrontierChartData m_chartData;

    QDoubleSpinBox *m_target = nullptr;
    QSpinBox *m_step = nullptr;
    RowLimitsModel *m_limits = nullptr;
    SchemesModel *m_schemes = nullptr;
    QTableView *m_limitsView = nullptr;
    QTableView *m_schemesView = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_thinNote = nullptr;
    QHBoxLayout *m_thinButtons = nullptr;
    FrontierChartView *m_chart = nullptr; // none when the chart module is missing
    QPushButton *m_apply = nullptr;
};

} // namespace tessora
