/*
 * Lays out the optimiser dialog and runs its searches. A change of limits or step builds a new
 * Optimiser and its frontier; a change of target only asks the existing one for a new answer. Each
 * answer refreshes the schemes table, summary, thin-row notes, Apply button and chart. The work
 * runs inside guarded, which turns a thrown std::exception into an empty result and a message
 * while the dialog stays open. m_chartData collects the current scheme, frontier, levels, target
 * and chosen scheme, and is pushed to the chart only when the chart module loaded.
 */
#include "optimiserdialog.h"

#include "assessment.h"
#include "featuremodules.h"
#include "optimiserreport.h"
#include "rowlimitsmodel.h"
#include "schemesmodel.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tessora {
namespace {

// Shared setup for both tables: no row numbers, one whole row selected at a time, editing on
// double-click, the edit key or typing, and rows 8 pixels taller than the font's height.
QTableView *grid(const QString &name, QAbstractItemModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    return view;
}

} // namespace

OptimiserDialog::OptimiserDialog(const Assessment &assessment, double target, QWidget *parent)
    : QDialog(parent), m_assessment(assessment)
{
    setObjectName(QStringLiteral("optimiserDialog"));
    setWindowTitle(QStringLiteral("达标方案"));
    resize(1200, 820);

    m_target = new QDoubleSpinBox(this);
    m_target->setObjectName(QStringLiteral("targetSpin"));
    m_target->setRange(0.0, 100.0);
    m_target->setDecimals(2);
    m_target->setSuffix(QStringLiteral("%"));
    // The starting target is set before valueChanged is connected further down, so setting it does
    // not run answer() by itself.
    m_target->setValue(target);
    m_step = new QSpinBox(this);
    m_step->setObjectName(QStringLiteral("stepSpin"));
    // No setValue follows, so setRange pulls the spin box's value into the range and the step
    // starts at its minimum of 1.
    m_step->setRange(1, 50);
    m_step->setSuffix(QStringLiteral("%"));
    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("目标预制装配率："), this));
    controls->addWidget(m_target);
    controls->addSpacing(16);
    controls->addWidget(new QLabel(QStringLiteral("比例步长："), this));
    controls->addWidget(m_step);
    controls->addStretch(1);

    m_limits = new RowLimitsModel(assessment, this);
    m_limits->setObjectName(QStringLiteral("rowLimitsModel"));
    m_limitsView = grid(QStringLiteral("rowLimitsView"), m_limits, this);
    // Cells of the limits table are edited in place, but no row is ever highlighted.
    m_limitsView->setSelectionMode(QAbstractItemView::NoSelection);
    // Wide enough for every column, so the boxes and caps are in reach.
    m_limitsView->resizeColumnsToContents();
    // The minimum width is the header's length, plus the frame on both sides, plus a vertical
    // scroll bar: for example 640 + 2 × 1 + 17 = 659 pixels.
    m_limitsView->setMinimumWidth(m_limitsView->horizontalHeader()->length() +
                                  2 * m_limitsView->frameWidth() +
                                  m_limitsView->verticalScrollBar()->sizeHint().width());
    auto *top = new QHBoxLayout;
    // The table gets stretch 0 and the chart (or its placeholder) stretch 1, so all spare width
    // goes to the chart.
    top->addWidget(m_limitsView, 0);
    QString chartError;
    // frontierChart returns null and fills chartError when the module cannot be loaded. The label
    // then takes the chart's place and m_chart stays null, which showChosen checks before pushing
    // data.
    if (FrontierChartModule *charts = featureModules::frontierChart(&chartError)) {
        m_chart = charts->createView(this);
        top->addWidget(m_chart->widget(), 1);
    } else {
        auto *missing = new QLabel(QStringLiteral("无法显示图表：") + chartError, this);
        missing->setObjectName(QStringLiteral("chartMissing"));
        missing->setWordWrap(true);
        top->addWidget(missing, 1);
    }

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    m_schemes = new SchemesModel(this);
    m_schemes->setObjectName(QStringLiteral("schemesModel"));
    m_schemesView = grid(QStringLiteral("schemesView"), m_schemes, this);
    m_schemesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_schemesView->horizontalHeader()->setStretchLastSection(true);
    m_thinNote = new QLabel(this);
    m_thinNote->setObjectName(QStringLiteral("thinRowNote"));
    m_thinNote->setWordWrap(true);
    m_thinNote->setStyleSheet(QStringLiteral("color: #9a5b00;"));
    m_thinButtons = new QHBoxLayout;

    auto *buttons = new QDialogButtonBox(this);
    // The box's accepted signal is never connected, so this AcceptRole button closes the dialog
    // only through apply(), and only once a scheme is found.
    m_apply = buttons->addButton(QStringLiteral("应用"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_apply->setToolTip(QStringLiteral("切换为手动配置，写入所选方案的选用比例"));
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("closeButton"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    // Of the spare height, the limits and chart row gets three parts and the schemes table two.
    layout->addLayout(top, 3);
    layout->addWidget(m_summary);
    layout->addWidget(m_schemesView, 2);
    layout->addWidget(m_thinNote);
    layout->addLayout(m_thinButtons);
    layout->addWidget(buttons);

    // The current scheme is stored before the first rebuild, so the first data pushed to the chart
    // already includes it.
    m_chartData.current = currentScheme(assessment);
    // Limits and step change the search itself and need a rebuild. The target only needs a new
    // answer from the frontier that already exists.
    connect(m_limits, &RowLimitsModel::limitsChanged, this, &OptimiserDialog::rebuild);
    connect(m_step, &QSpinBox::valueChanged, this, &OptimiserDialog::rebuild);
    connect(m_target, &QDoubleSpinBox::valueChanged, this, &OptimiserDialog::answer);
    connect(m_schemesView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OptimiserDialog::showChosen);
    connect(m_apply, &QPushButton::clicked, this, &OptimiserDialog::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first search runs only after all connections are made, so the table, summary and chart
    // are filled before the dialog is shown.
    rebuild();
}

OptimiserDialog::~OptimiserDialog() = default;

OptimiserLimits OptimiserDialog::limits() const
{
    // The step from the spin box replaces whatever step the limits model holds.
    OptimiserLimits limits = m_limits->limits();
    limits.step = m_step->value();
    return limits;
}

// A calculation that fails on the building's data is reported in the dialog,
// which stays open.
template <typename Work> bool OptimiserDialog::guarded(Work &&work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        // An empty result replaces the previous one in the schemes table, so no earlier scheme is
        // left to apply, and Apply is disabled.
        m_result = OptimiserResult{};
        m_schemes->setResult(m_assessment, m_result);
        m_summary->setText(QStringLiteral("无法计算：") + QString::fromUtf8(e.what()));
        m_apply->setEnabled(false);
        return false;
    }
}

void OptimiserDialog::rebuild()
{
    const bool done = guarded([this] {
        // If the construction throws, the assignment never happens and m_optimiser keeps its
        // earlier value.
        m_optimiser = std::make_unique<Optimiser>(m_assessment, limits());
        m_chartData.frontier = m_optimiser->frontier();
        m_chartData.levels = m_optimiser->levels();
    });
    // The target is answered only after a successful rebuild, so the answer always comes from the
    // new frontier.
    if (done)
        answer();
}

void OptimiserDialog::answer()
{
    const double target = m_target->value();
    if (!guarded([&] { m_result = m_optimiser->optimise(target); }))
        return;
    // The chart's target is recorded only after optimise succeeded.
    m_chartData.target = target;
    m_schemes->setResult(m_assessment, m_result);
    m_schemesView->resizeColumnsToContents();
    // The Used column is capped at 380 pixels so long text cannot push the other columns out of
    // view; the stretched last section takes the remaining width.
    m_schemesView->setColumnWidth(SchemesModel::Used,
                                  std::min(m_schemesView->columnWidth(SchemesModel::Used), 380));
    m_summary->setText(QString::fromStdString(optimiserSummaryText(m_assessment, m_result)));
    // Apply is enabled only for a reachable target.
    m_apply->setEnabled(m_result.reachable());
    showThinRows();
    if (m_result.reachable())
        m_schemesView->selectRow(0);
    // selectRow(0) reaches showChosen through currentRowChanged only when the current row actually
    // changes. The direct call covers the case where row 0 was already current and the case where
    // nothing is reachable.
    showChosen();
}

void OptimiserDialog::showChosen()
{
    // Without a current row, row 0 is used. scheme() gives null for an empty table, and the chosen
    // scheme is then cleared from the chart.
    const int row =
        m_schemesView->currentIndex().isValid() ? m_schemesView->currentIndex().row() : 0;
    const RatedScheme *scheme = m_schemes->scheme(row);
    m_chartData.chosen = scheme ? std::optional<RatedScheme>(*scheme) : std::nullopt;
    if (m_chart)
        m_chart->setData(m_chartData);
}

// Each thin row the cheapest scheme uses: why it is cheap, and a button that
// takes it out of the search.
void OptimiserDialog::showThinRows()
{
    // A button may be the one whose click got here: it goes once that is over.
    while (QLayoutItem *item = m_thinButtons->takeAt(0)) {
        // Earlier calls left buttons and a trailing stretch in this layout; only the buttons have
        // a widget, which is hidden at once.
        if (QWidget *button = item->widget()) {
            button->hide();
            button->deleteLater();
        }
        // takeAt hands the QLayoutItem wrapper to the caller, so it is deleted here for buttons
        // and the stretch alike.
        delete item;
    }
    QStringList notes;
    for (const ThinRow &thin : m_result.thinRows) {
        notes << QStringLiteral("注意：") + QString::fromStdString(thinRowText(m_assessment, thin));
        auto *exclude = new QPushButton(
            QStringLiteral("排除") + QString::fromStdString(rowListText(m_assessment, {thin.row})),
            this);
        exclude->setObjectName(QStringLiteral("excludeThinRow"));
        // The row is captured by value. Setting it to Excluded emits limitsChanged, which runs
        // rebuild, answer and then this method again, all during this button's own click.
        connect(exclude, &QPushButton::clicked, this,
                [this, row = thin.row] { m_limits->setRule(row, RowRule::Excluded); });
        m_thinButtons->addWidget(exclude);
    }
    // The closing line either names the schemes-table row that holds the cheapest scheme without
    // thin rows, or says the target cannot be reached without them.
    if (!m_result.thinRows.empty())
        notes << (m_result.withoutThinRows
                      ? QStringLiteral("不用它们的最低成本方案见表中“%1”一行。")
                            .arg(QString::fromStdString(
                                withoutThinRowsTitle(m_assessment, m_result)))
                      : QStringLiteral("不用它们则达不到目标。"));
    // A new stretch after the buttons keeps them packed to the left.
    m_thinButtons->addStretch(1);
    m_thinNote->setText(notes.join(QLatin1Char('\n')));
    // The note is hidden when no thin rows were reported.
    m_thinNote->setVisible(!notes.isEmpty());
}

void OptimiserDialog::apply()
{
    const QModelIndex current = m_schemesView->currentIndex();
    // Row 0 is the fallback, as in showChosen; with an empty table nothing is emitted and the
    // dialog stays open.
    const RatedScheme *scheme = m_schemes->scheme(current.isValid() ? current.row() : 0);
    if (!scheme)
        return;
    // The ratios are sent before accept() closes the dialog.
    emit applyRequested(scheme->ratios);
    accept();
}

} // namespace tessora
