#pragma once

#include "assessment.h"
#include "project.h"

#include <functional>

#include <QLocale>
#include <QWidget>

class QAbstractItemView;
class QAction;
class QButtonGroup;
class QPagedPaintDevice;
class QFrame;
class QGroupBox;
class QLabel;
class QTableView;
class QTreeView;

namespace tessora {

class CalculationSheet;
class CellDelegate;
class ExportActions;
class ProjectController;
class MergedCellsTableView;
class EntryTableView;
class UndoController;
class ResultsModel;
class SelectionModel;
class StatisticsModel;
class TargetCheck;

namespace detail {
// The assessment lives in a base built before the widget and destroyed after
// it, so the grids, their adapters and any open editor or tip are gone before
// the tables they read.
struct AssessmentOwner
{
    Assessment m_assessment;
};

class FormBase : protected AssessmentOwner, public QWidget
{
public:
    using QWidget::QWidget;
};
} // namespace detail

// The main form: the three grids over the assessment's tables and the two
// scheme controls. Its handlers connect the user's actions to the model's
// operations; the calculation itself lives in the model.
class TForm_ZPS : public detail::FormBase
{
    Q_OBJECT

public:
    explicit TForm_ZPS(QWidget *parent = nullptr);

    Assessment &assessment() { return m_assessment; }
    ProjectController &project() { return *m_project; }
    ExportActions &exports() { return *m_exports; }
    UndoController &undoSteps() { return *m_undo; }
    QAction *printAction() const { return m_printAction; }
    QAction *optimiseAction() const { return m_optimiseAction; }

    // What the scheme controls show; setting them raises no handler and
    // touches no table.
    SchemeControls schemeControls() const;
    void setSchemeControls(const SchemeControls &controls);
    // Posts a value still being typed, as leaving the cell would; false when
    // a refused one keeps its editor open.
    bool commitEdits();
    // Drops every open editor without posting it.
    void closeEditors();
    // Runs an operation on the assessment; a failure is shown and false.
    bool perform(const std::function<void()> &operation);
    // 复制 / 复制全部表格 of the grid that has the focus (else the statistics grid).
    void copyCurrentGrid(bool all);
    // The locale of the currency format (the system's by default).
    void setDisplayLocale(const QLocale &locale);
    // The rate the project must reach (50 % until it names its own).
    void setTarget(double target);
    // "达标方案…": the cheapest schemes reaching the target; "应用" switches
    // to manual configuration and writes the chosen one.
    void showOptimiser();

    // Handlers, named after the component and the event that raises them.
    void FormCreate();
    void FormShow();
    void cxRadioGroup_AUTOPropertiesChange();
#ifndef Q_MOC_RUN
    void 推荐装配式比例PropertiesEditValueChanged();
#endif
    void cxGrid2TableView1Column3PropertiesChange();
    void cxGrid2TableView1Column4PropertiesEditValueChanged();
    void cxGrid1BandedTableView1Column4PropertiesEditValueChanged();
    // A part total, coefficient or price difference committed in the statistics grid.
    void dataValueEdited();

    // The calculation sheet of what the window shows, on a printer (or PDF).
    CalculationSheet calculationSheet() const;
    void printCalculationSheet(QPagedPaintDevice &device) const;
    // How the current selection was made, as the sheet names it.
    QString schemeText() const
    {
        return m_scheme;
    }
    // Ctrl+P: the print preview of the calculation sheet.
    void showPrintPreview();
    // Ctrl+C: the selected cells of a grid, or all of it, to the clipboard.
    static void copyGrid(const QAbstractItemView &view, bool all);

    static constexpr int kClientWidth = 1304;
    static constexpr int kClientHeight = 627;

signals:
    // The user changed the assessment or the scheme controls.
    void userChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *createTitlePanel(QWidget *parent);
    QWidget *createConfigurationPanel(QWidget *parent);
    QWidget *createCentrePanel(QWidget *parent);
    QGroupBox *createRadioGroup(const QString &name, const QString &caption,
                                const QStringList &items, int columns, QButtonGroup *group,
                                QWidget *parent);
    void setUpStatisticsView();
    void setUpSelectionView();
    void setUpResultsView();
    void applyFont();
    void addGridActions(QAbstractItemView *view);

    // Runs a handler's work; a failure is shown in a message box and the
    // program goes on.
    template <typename Work> void guarded(Work &&work);
    void showError(const QString &message);

    bool m_shown = false;
    QString m_scheme; // how the current selection was made, for the printed sheet
    QAction *m_printAction = nullptr;
    ProjectController *m_project = nullptr;
    ExportActions *m_exports = nullptr;
    UndoController *m_undo = nullptr;
    QAction *m_optimiseAction = nullptr;
    TargetCheck *m_targetCheck = nullptr;

    StatisticsModel *m_statisticsModel = nullptr;
    SelectionModel *m_selectionModel = nullptr;
    ResultsModel *m_resultsModel = nullptr;
    CellDelegate *m_statisticsDelegate = nullptr;
    CellDelegate *m_selectionDelegate = nullptr;

    QButtonGroup *m_schemeMode = nullptr;
    QButtonGroup *m_levels = nullptr;
    QGroupBox *m_levelGroup = nullptr;
    QTreeView *m_statisticsView = nullptr;
    EntryTableView *m_selectionView = nullptr;
    QTableView *m_resultsView = nullptr;
};

} // namespace tessora
