/*
 * Builds the assessment window: a title strip, a fixed-width configuration column with the scheme
 * mode, the recommended levels and the selection grid, and a centre with the statistics tree above
 * the results grid and the target check. Each grid is a model over one table of m_assessment,
 * edited through a CellDelegate. The delegates' commit and toggle signals and the two radio groups
 * run the operations on the assessment through guarded or perform, which show a thrown
 * std::exception in a message box. SelectionFeedback and UndoController are made after those
 * connections, so they see each operation done. Printing and the optimiser commit open edits
 * before they read the figures.
 */
#include "uform_zps.h"

#include "accessiblegrid.h"
#include "bandedheaderview.h"
#include "calculationsheet.h"
#include "celldelegate.h"
#include "closecommitter.h"
#include "entrytableview.h"
#include "exportactions.h"
#include "featuremodules.h"
#include "formulatips.h"
#include "frontierchartdata.h"
#include "gridcolumn.h"
#include "gridexport.h"
#include "groupbox.h"
#include "itemroles.h"
#include "keyboardnavigation.h"
#include "layoutfence.h"
#include "mainmenu.h"
#include "mergedcellstableview.h"
#include "messagebox.h"
#include "optimiserdialog.h"
#include "projectcontroller.h"
#include "radiobutton.h"
#include "recalculate.h"
#include "resultsmodel.h"
#include "scheme.h"
#include "screenfit.h"
#include "selectionfeedback.h"
#include "selectionmodel.h"
#include "statisticsmodel.h"
#include "targetcheck.h"
#include "undocontroller.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tessora {
namespace {

// The optimiser's button beside the results, and its action in the menu.
QString optimiseCaption()
{
    return QStringLiteral("达标方案…");
}

// Pixels at 96 dpi; Qt scales them with the monitor.
constexpr int kTitleHeight = 57;
constexpr int kConfigurationWidth = 353;
constexpr int kSchemeModeHeight = 39;
constexpr int kLevelsHeight = 72;
constexpr int kResultsHeight = 184;
constexpr int kResultsGridWidth = 703;
constexpr int kResultsRowHeight = 40;
constexpr int kDefaultColumnWidth = 64;
constexpr int kGroupIndent = 17;

// One grid column: the object name given to its GridColumn, the table item it shows, and its
// starting width.
struct ColumnPlacement
{
    const char *name;
    int item;
    int width; // 0: the default width
};

// The order here is the order in which GridColumns are created; widths go to header sections by
// item, so this order need not follow the table's.
constexpr ColumnPlacement kStatisticsColumns[] = {
    {"cxGrid1BandedTableView1Column13", StatisticsTable::Category, 122},
    {"cxGrid1BandedTableView1Column1", StatisticsTable::Name, 138},
    {"cxGrid1BandedTableView1Column2", StatisticsTable::Implemented, 82},
    {"cxGrid1BandedTableView1Column3", StatisticsTable::Usage, 137},
    {"cxGrid1BandedTableView1Column4", StatisticsTable::Ratio, 80},
    {"cxGrid1BandedTableView1Column5", StatisticsTable::PartTotal, 87},
    {"cxGrid1BandedTableView1Column6", StatisticsTable::Score, 50},
    {"cxGrid1BandedTableView1Column7", StatisticsTable::IndicatorUnit, 0},
    {"cxGrid1BandedTableView1Column8", StatisticsTable::Coefficient, 0},
    {"cxGrid1BandedTableView1Column10", StatisticsTable::WorkQuantity, 0},
    {"cxGrid1BandedTableView1Column11", StatisticsTable::PriceDifference, 0},
    {"cxGrid1BandedTableView1Column12", StatisticsTable::Increment, 0},
};

constexpr ColumnPlacement kSelectionColumns[] = {
    {"cxGrid2TableView1Column1", SelectionTable::Category, 41},
    {"cxGrid2TableView1Column2", SelectionTable::SubItem, 136},
    {"cxGrid2TableView1Column3", SelectionTable::Enabled, 76},
    {"cxGrid2TableView1Column4", SelectionTable::Ratio, 89},
};

// With the defaults filled in, the ten widths add up to 700 pixels (64 + 60 + 64 + 64 + 64 + 87 +
// 64 + 64 + 105 + 64), inside the results grid's fixed 703.
constexpr ColumnPlacement kResultsColumns[] = {
    {"cxGrid3TableView1Column1", ResultsTable::ScoreLabel, 0},
    {"cxGrid3TableView1Column2", ResultsTable::Score, 60},
    {"cxGrid3TableView1Column3", ResultsTable::WeightLabel, 0},
    {"cxGrid3TableView1Column4", ResultsTable::Weight, 0},
    {"cxGrid3TableView1Column5", ResultsTable::Spacer1, 0},
    {"cxGrid3TableView1Column6", ResultsTable::WeightedLabel, 87},
    {"cxGrid3TableView1Column7", ResultsTable::Weighted, 0},
    {"cxGrid3TableView1Column8", ResultsTable::Spacer2, 0},
    {"cxGrid3TableView1Column9", ResultsTable::CostLabel, 105},
    {"cxGrid3TableView1Column10", ResultsTable::Cost, 0},
};

// Each call here passes the grid's model as view, so the GridColumns are children of the model. A
// width of 0 becomes kDefaultColumnWidth; for example, Weight in the results grid gets 64.
template <std::size_t N>
void addColumns(const ColumnPlacement (&columns)[N], QObject *view, QHeaderView *header)
{
    for (const ColumnPlacement &c : columns) {
        new GridColumn(QString::fromUtf8(c.name), c.item, view);
        header->resizeSection(c.item, c.width > 0 ? c.width : kDefaultColumnWidth);
    }
}

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

} // namespace

TForm_ZPS::TForm_ZPS(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("Form_ZPS"));
    setWindowTitle(QStringLiteral("装配式建筑"));
#ifdef Q_OS_WIN
    // A sizeable tool window; it quits the program when closed like a main window.
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_QuitOnClose, true);
#endif
    // Set on the form before any child widget exists, so each widget made below takes this font
    // from its parent.
    applyFont();

    // Where the screen is smaller than the form, the form scrolls. The
    // content is in its place before the panels are made in it: a widget
    // moved to a parent with another font makes every widget inside it take
    // the new font, and the content had the application's until placed.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the viewport, so scroll bars appear only when the viewport is
    // smaller than the content's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // not a stop of its own for Tab
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll->setWidget(content);
    // The window paints its background; the scroll area's viewport and the
    // content would paint the same colour over it again, on every paint.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    layout->addWidget(createTitlePanel(content));
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    layout->addLayout(body, 1);
    body->addWidget(createConfigurationPanel(content));
    // The configuration panel has a fixed width; the centre, with stretch 1, takes the rest.
    body->addWidget(createCentrePanel(content), 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The initial item indices are set before the change handlers are wired,
    // so loading them raises no event.
    connect(m_schemeMode, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires both for the button turned off and for the one turned on; acting on
        // checked alone runs the handler once per switch.
        if (checked)
            cxRadioGroup_AUTOPropertiesChange();
    });
    // Same filter for the levels. setSchemeControls sets or clears a level with the group's
    // signals blocked, so a restored level never reaches this handler.
    connect(m_levels, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            推荐装配式比例PropertiesEditValueChanged();
    });
    // A tick in the selection grid re-applies the enabled flags; SelectionFeedback, made later,
    // then sees the result and may open the ratio for typing.
    connect(m_selectionDelegate, &CellDelegate::checkToggled, this,
            &TForm_ZPS::cxGrid2TableView1Column3PropertiesChange);
    connect(m_selectionDelegate, &CellDelegate::valueCommitted, this,
            [this](const QModelIndex &index) {
                // Only the ratio spin's commit changes what is calculated; other commits in this
                // grid only mark the project changed.
                if (editorKindOf(index) == EditorKind::RatioSpin)
                    cxGrid2TableView1Column4PropertiesEditValueChanged();
                else
                    emit userChanged(); // a text no calculation reads
            });
    connect(m_statisticsDelegate, &CellDelegate::valueCommitted, this,
            [this](const QModelIndex &index) {
                // Number editors belong to the building's data items, which need a recalculation;
                // a committed Name only marks the project changed.
                if (editorKindOf(index) == EditorKind::Number)
                    dataValueEdited();
                else
                    emit userChanged();
            });
    m_selectionDelegate->commitPendingEditsFor(m_assessment.selection);
    m_statisticsDelegate->commitPendingEditsFor(m_assessment.statistics);

    // The scheme text until a level or a manual edit sets it; it goes into the calculation sheet.
    m_scheme = QStringLiteral("尚未配置");
    // After the handlers above, so each sees an action's operation done: the
    // feedback on a hand edit first, then the undo step holding all of it.
    new SelectionFeedback(m_assessment, m_selectionView, m_selectionDelegate, m_levels, this);
    m_undo = new UndoController(m_assessment, {m_schemeMode, m_levels, &m_scheme},
                                {m_selectionDelegate, m_statisticsDelegate}, this);
    // Undoing or redoing changes the project too.
    connect(m_undo->undoAction(), &QAction::triggered, this, &TForm_ZPS::userChanged);
    connect(m_undo->redoAction(), &QAction::triggered, this, &TForm_ZPS::userChanged);
    new CloseCommitter(this, {m_selectionDelegate, m_statisticsDelegate});
    m_printAction = new QAction(QStringLiteral("打印计算书…"), this);
    m_printAction->setObjectName(QStringLiteral("printCalculationSheet"));
    m_printAction->setShortcut(QKeySequence::Print);
    // A window shortcut: the platform's Print key works while the form's window is active, because
    // the action is added to the form itself.
    m_printAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_printAction, &QAction::triggered, this, &TForm_ZPS::showPrintPreview);
    addAction(m_printAction);
    m_optimiseAction = new QAction(optimiseCaption(), this);
    m_optimiseAction->setObjectName(QStringLiteral("optimiseAction"));
    connect(m_optimiseAction, &QAction::triggered, this, &TForm_ZPS::showOptimiser);
    addAction(m_optimiseAction);
    // After m_printAction exists, because addGridActions puts that action into each grid's context
    // menu.
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             m_statisticsView, m_selectionView, m_resultsView})
        addGridActions(view);
    new KeyboardNavigation(this, {m_selectionView, m_statisticsView, m_resultsView});

    m_project = new ProjectController(*this);
    m_exports = new ExportActions(*this);
    // The target comes from the project's details: the connection follows later changes, and the
    // call below takes the details present now.
    connect(m_project, &ProjectController::detailsChanged, this,
            [this](const ProjectDetails &details) { setTarget(details.targetRate); });
    setTarget(m_project->details().targetRate);
    auto *menu = new MainMenu(*this, *m_project);
    outer->setMenuBar(menu);
    // The area below the menu bar keeps its designed size where the screen has room.
    new ScreenFit(this, QSize(kClientWidth, kClientHeight + menu->sizeHint().height()));
    FormCreate();
}

void TForm_ZPS::applyFont()
{
    // "Segoe UI" where installed, else the system's UI font; the families
    // after it render the Chinese captions where the first one has no glyphs.
    const QString preferred = QStringLiteral("Segoe UI");
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString first = QFontDatabase::families().contains(preferred) ? preferred : font.family();
    font.setFamilies({first, QStringLiteral("Microsoft YaHei UI"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSize(9);
    setFont(font);
}

// A fixed-height strip with one centred label. Its font is a copy of the form's, so the fallback
// families stay and only the size changes to 24 pixels.
QWidget *TForm_ZPS::createTitlePanel(QWidget *parent)
{
    QFrame *title = panel(QStringLiteral("Varnholt"), parent);
    title->setFixedHeight(kTitleHeight);
    auto *label = new QLabel(QStringLiteral("Varnholt"), title);
    QFont big = font();
    big.setPixelSize(24);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(title);
    layout->addWidget(label);
    return title;
}

// Button ids are the item positions, which the handlers read back through checkedId. Checking the
// first button here runs no handler, because none is connected yet.
QGroupBox *TForm_ZPS::createRadioGroup(const QString &name, const QString &caption,
                                       const QStringList &items, int columns, QButtonGroup *group,
                                       QWidget *parent)
{
    auto *box = new GroupBox(caption, parent);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 0, 6, 2);
    grid->setVerticalSpacing(0);
    // Items fill each column from top to bottom.
    const int perColumn = (int(items.size()) + columns - 1) / columns;
    // Example: 5 items in 3 columns give perColumn 2, so items 0 and 1 fill column 0, items 2 and
    // 3 column 1, and item 4 starts column 2. The two mode buttons in 2 columns sit side by side.
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new RadioButton(items[i], box);
        group->addButton(button, i);
        grid->addWidget(button, i % perColumn, i / perColumn);
    }
    group->button(0)->setChecked(true);
    return box;
}

QWidget *TForm_ZPS::createConfigurationPanel(QWidget *parent)
{
    QFrame *configuration = panel(QStringLiteral("方案配置选项"), parent);
    configuration->setFixedWidth(kConfigurationWidth);
    auto *layout = new QVBoxLayout(configuration);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    m_schemeMode = new QButtonGroup(this);
    QGroupBox *mode =
        createRadioGroup(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("装配式方案："),
                         {QStringLiteral("采用推荐配置"), QStringLiteral("手动配置")}, 2,
                         m_schemeMode, configuration);
    mode->setFixedHeight(kSchemeModeHeight);
    layout->addWidget(mode);

    m_levels = new QButtonGroup(this);
    QStringList captions;
    // The captions are string_views, so their length is passed instead of relying on a terminating
    // null.
    for (const std::string_view caption : kLevelCaptions)
        captions << QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    m_levelGroup =
        createRadioGroup(QStringLiteral("推荐装配式比例"), QStringLiteral("推荐装配式比例："),
                         captions, 3, m_levels, configuration);
    m_levelGroup->setFixedHeight(kLevelsHeight);
    layout->addWidget(m_levelGroup);

    // The grid is made as a child of the form; adding it to this layout moves it into the panel.
    setUpSelectionView();
    layout->addWidget(m_selectionView, 1);
    return configuration;
}

// The statistics tree sits on top with all the spare height. Below it is the fixed-height results
// box: the fixed-width results grid, and beside it the target check, the optimiser button, a
// stretch and the cost unit at the bottom.
QWidget *TForm_ZPS::createCentrePanel(QWidget *parent)
{
    QFrame *centre = panel(QStringLiteral("cxGroupBox_Center"), parent);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    setUpStatisticsView();
    layout->addWidget(m_statisticsView, 1);

    auto *results = new GroupBox(QStringLiteral("计算成果"), centre);
    results->setObjectName(QStringLiteral("计算成果"));
    results->setFixedHeight(kResultsHeight);
    auto *resultsLayout = new QHBoxLayout(results);
    resultsLayout->setContentsMargins(2, 0, 2, 0);
    setUpResultsView();
    resultsLayout->addWidget(m_resultsView);
    auto *target = new QVBoxLayout;
    m_targetCheck = new TargetCheck(m_assessment.results, results);
    auto *optimise = new QPushButton(optimiseCaption(), results);
    optimise->setObjectName(QStringLiteral("optimiseButton"));
    connect(optimise, &QPushButton::clicked, this, &TForm_ZPS::showOptimiser);
    target->addWidget(new LayoutFence(m_targetCheck, results));
    target->addWidget(optimise, 0, Qt::AlignLeft);
    target->addStretch(1);
    auto *unit = new QLabel(QString::fromUtf8(CalculationSheet::kCostUnit), results);
    unit->setObjectName(QStringLiteral("costUnit"));
    target->addWidget(unit);
    resultsLayout->addLayout(target, 1);
    layout->addWidget(results);
    return centre;
}

void TForm_ZPS::setUpStatisticsView()
{
    m_statisticsView = new QTreeView(this);
    m_statisticsView->setObjectName(QStringLiteral("cxGrid1"));
    AccessibleGrid::attach(m_statisticsView, QStringLiteral("附录B 装配式建筑预制装配率统计表"));
    m_statisticsView->setHeader(new BandedHeaderView(m_statisticsView));
    m_statisticsModel = new StatisticsModel(m_assessment.statistics, m_statisticsView);
    m_statisticsModel->setObjectName(QStringLiteral("cxGrid1BandedTableView1"));
    m_statisticsModel->setToolTipSource(
        [this](int row, int item) { return statisticsTip(m_assessment.statistics, row, item); });
    m_statisticsView->setModel(m_statisticsModel);
    m_statisticsDelegate = new CellDelegate(m_statisticsView);
    m_statisticsView->setItemDelegate(m_statisticsDelegate);
    m_statisticsView->setIndentation(kGroupIndent);
    m_statisticsView->setUniformRowHeights(true);
    m_statisticsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_statisticsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_statisticsView->setSortingEnabled(false);
    m_statisticsView->setAlternatingRowColors(false);
    // No AnyKeyPressed, unlike the selection grid: typing on a selected row starts no edit here.
    m_statisticsView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::SelectedClicked);
    QHeaderView *header = m_statisticsView->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    addColumns(kStatisticsColumns, m_statisticsModel, header);
    // The tree's indent for the group level sits inside the first shown column.
    header->resizeSection(StatisticsTable::Name, 138 + kGroupIndent);
    // 50 pixels hold "100.00%" in Segoe UI; a wider fallback font gets room
    // for it rather than an elided score.
    const int scoreWidth =
        m_statisticsView->fontMetrics().horizontalAdvance(QStringLiteral("100.00%")) + 8;
    // Only ever widens: where the text fits in the 50 pixels set by addColumns, that width stays.
    if (scoreWidth > header->sectionSize(StatisticsTable::Score))
        header->resizeSection(StatisticsTable::Score, scoreWidth);
    // Hidden because each group row already names its category.
    m_statisticsView->setColumnHidden(StatisticsTable::Category, true);

    // Group rows span every column, so their category text is not clipped to the first column. The
    // connection repeats this after each model reset, when the groups are rebuilt. Expansion waits
    // for the first show, where FormShow expands the tree.
    const auto decorateGroups = [this] {
        for (int g = 0; g < m_statisticsModel->rowCount(); ++g)
            m_statisticsView->setFirstColumnSpanned(g, {}, true);
        if (m_shown)
            m_statisticsView->expandAll();
    };
    decorateGroups();
    connect(m_statisticsModel, &QAbstractItemModel::modelReset, this, decorateGroups);
}

void TForm_ZPS::setUpSelectionView()
{
    m_selectionView = new EntryTableView(this);
    m_selectionView->setObjectName(QStringLiteral("cxGrid2"));
    AccessibleGrid::attach(m_selectionView, QStringLiteral("技术配置"));
    m_selectionModel = new SelectionModel(m_assessment.selection, m_selectionView);
    m_selectionModel->setObjectName(QStringLiteral("cxGrid2TableView1"));
    m_selectionView->setModel(m_selectionModel);
    m_selectionDelegate = new CellDelegate(m_selectionView);
    m_selectionView->setCellDelegate(m_selectionDelegate);
    m_selectionView->verticalHeader()->hide();
    m_selectionView->setSortingEnabled(false);
    m_selectionView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No editor merely for moving onto a cell: arrow keys move between rows
    // and Ctrl+C copies the selected cells. Typing, F2 or a double click edit.
    m_selectionView->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_selectionView->horizontalHeader()->setStretchLastSection(false);
    addColumns(kSelectionColumns, m_selectionModel, m_selectionView->horizontalHeader());
    // Disabled to match mode 0, which createRadioGroup has just checked; the mode handler and
    // setSchemeControls enable it for mode 1.
    m_selectionView->setEnabled(false);
}

void TForm_ZPS::setUpResultsView()
{
    m_resultsView = new QTableView(this);
    m_resultsView->setObjectName(QStringLiteral("cxGrid3"));
    AccessibleGrid::attach(m_resultsView, QStringLiteral("计算成果"));
    m_resultsModel = new ResultsModel(m_assessment.results, m_resultsView);
    m_resultsModel->setObjectName(QStringLiteral("cxGrid3TableView1"));
    m_resultsModel->setToolTipSource([this](int row, int item) {
        return resultsTip(m_assessment.results, m_assessment.statistics, row, item);
    });
    m_resultsView->setModel(m_resultsModel);
    m_resultsView->setItemDelegate(new CellDelegate(m_resultsView));
    m_resultsView->horizontalHeader()->hide();
    m_resultsView->verticalHeader()->hide();
    // A hidden header still sizes the rows; with minimum, maximum and default all at 40, every row
    // stays at exactly that height.
    QHeaderView *rows = m_resultsView->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kResultsRowHeight);
    rows->setMaximumSectionSize(kResultsRowHeight);
    rows->setDefaultSectionSize(kResultsRowHeight);
    // Results are only calculated: no trigger opens an editor, but cells can still be selected and
    // copied.
    m_resultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_resultsView->setSortingEnabled(false);
    m_resultsView->setFixedWidth(kResultsGridWidth);
    // Four rows of 40 fill the box: no frame and no scroll bars to crowd them.
    m_resultsView->setFrameShape(QFrame::NoFrame);
    m_resultsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    addColumns(kResultsColumns, m_resultsModel, m_resultsView->horizontalHeader());
}

// Each grid gets its own copy and copy-all actions, parented to it. The Ctrl+C shortcut is limited
// to the grid and its children, so the grid with focus takes it. The print action is shared by the
// context menus of all the grids.
void TForm_ZPS::addGridActions(QAbstractItemView *view)
{
    auto *copy = new QAction(QStringLiteral("复制"), view);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // copyGrid hands !all to gridMimeData: true here, false for copy all.
    connect(copy, &QAction::triggered, view, [view] { copyGrid(*view, false); });
    auto *copyAll = new QAction(QStringLiteral("复制全部表格"), view);
    copyAll->setObjectName(QStringLiteral("copyAll"));
    connect(copyAll, &QAction::triggered, view, [view] { copyGrid(*view, true); });
    auto *separator = new QAction(view);
    separator->setSeparator(true);
    view->addActions({copy, copyAll, separator, m_printAction});
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TForm_ZPS::copyGrid(const QAbstractItemView &view, bool all)
{
    if (QMimeData *data = gridMimeData(view, !all))
        QApplication::clipboard()->setMimeData(data);
}

CalculationSheet TForm_ZPS::calculationSheet() const
{
    // Built fresh on each call from the assessment, the project details and m_scheme; the chart is
    // added only when the export actions' chart option is checked.
    CalculationSheet sheet(m_assessment, m_project->details(), m_scheme);
    if (m_exports->sheetChartAction()->isChecked()) {
        // A building the optimiser cannot work on gets its sheet without the
        // chart, as one whose chart module is missing does.
        try {
            sheet.setChart(featureModules::frontierChartImage(
                frontierChartData(m_assessment, m_targetCheck->target()),
                CalculationSheet::kChartSize));
        } catch (const std::exception &) {
        }
    }
    return sheet;
}

void TForm_ZPS::printCalculationSheet(QPagedPaintDevice &device) const
{
    calculationSheet().print(device);
}

void TForm_ZPS::showPrintPreview()
{
    // A value still being typed is committed first, as leaving the cell would,
    // so the sheet shows the figures the window is about to show; a refused
    // one keeps its editor, and there is no sheet of figures it is not in.
    if (!commitEdits())
        return;
    QString error;
    // A null module means printing is not available; the message written into error is shown and
    // no preview opens.
    PrintModule *printing = featureModules::print(&error);
    if (!printing) {
        openMessage(this, QMessageBox::Warning, QStringLiteral("无法打印"), error,
                    QStringLiteral("printMessage"));
        return;
    }
    // The sheet is drawn through the callback, which builds it through printCalculationSheet at
    // the time of drawing.
    printing->preview(this, QString::fromUtf8(CalculationSheet::kTitle),
                      CalculationSheet::pageLayout(),
                      [this](QPagedPaintDevice &device) { printCalculationSheet(device); });
}

void TForm_ZPS::setTarget(double target)
{
    m_targetCheck->setTarget(target);
}

void TForm_ZPS::showOptimiser()
{
    // The dialog starts from the figures the window is about to show.
    if (!commitEdits())
        return;
    // Takes the current target. The dialog deletes itself on close, and open() shows it
    // window-modal and returns at once.
    auto *dialog = new OptimiserDialog(m_assessment, m_targetCheck->target(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &OptimiserDialog::applyRequested, this, [this](const SchemeRatios &ratios) {
        // One step: the manual mode, the ratios, and the level still shown
        // only if the scheme is exactly that level.
        const int level = m_levels->checkedId();
        // A failed operation has already shown its error in perform, so nothing is recorded or
        // marked changed.
        if (!perform([&] { applyScheme(m_assessment, ratios); }))
            return;
        // Example: with level 2 checked and the applied ratios exactly those of level 2, level 2
        // stays; any other ratios give -1, which shows no level. Mode 1 enables the selection
        // grid.
        setSchemeControls({1, selectionIsLevel(m_assessment, level) ? level : -1});
        // Runs after setSchemeControls, so m_scheme and the buttons, which UndoController was
        // given, are already in their new state.
        m_undo->record();
        emit userChanged();
    });
    dialog->open();
}

void TForm_ZPS::setDisplayLocale(const QLocale &locale)
{
    m_statisticsModel->setLocale(locale);
    m_selectionModel->setLocale(locale);
    m_resultsModel->setLocale(locale);
}

void TForm_ZPS::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Only the first show runs FormShow and the taskbar change; later shows pass straight through.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
#ifdef Q_OS_WIN
    // A tool window has no taskbar button of its own: ask for one.
    const HWND hwnd = reinterpret_cast<HWND>(winId());
    // Hidden while the extended style changes and shown again, so the new style takes effect for
    // the taskbar.
    ShowWindow(hwnd, SW_HIDE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    ShowWindow(hwnd, SW_SHOW);
#endif
}

// Runs work and reports a std::exception in a critical message box with its what() text, decoded
// as UTF-8; the exception goes no further.
template <typename Work> void TForm_ZPS::guarded(Work &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void TForm_ZPS::showError(const QString &message)
{
    openMessage(this, QMessageBox::Critical, QStringLiteral("Tessora"), message,
                QStringLiteral("errorMessage"));
}

// maybeSave decides: accepting closes the window, and ignoring leaves it open.
void TForm_ZPS::closeEvent(QCloseEvent *event)
{
    // Open edits were committed before this, or kept the window open.
    if (m_project->maybeSave())
        event->accept();
    else
        event->ignore();
}

SchemeControls TForm_ZPS::schemeControls() const
{
    // checkedId is -1 for a group with no button checked, as with the levels after a hand edit.
    return {m_schemeMode->checkedId(), m_levels->checkedId()};
}

// Restores the mode and the level without running their handlers, so no table changes; the
// selection grid, the level box and the scheme text are updated by hand.
void TForm_ZPS::setSchemeControls(const SchemeControls &controls)
{
    const QSignalBlocker modeBlocker(m_schemeMode);
    const QSignalBlocker levelBlocker(m_levels);
    if (QAbstractButton *mode = m_schemeMode->button(controls.mode))
        mode->setChecked(true);
    // An id with no button, such as -1, takes the branch below and leaves no level checked.
    if (QAbstractButton *level = m_levels->button(controls.level)) {
        level->setChecked(true);
    } else if (QAbstractButton *checked = m_levels->checkedButton()) {
        // No level shown chosen: an exclusive group cannot uncheck its last button.
        m_levels->setExclusive(false);
        checked->setChecked(false);
        m_levels->setExclusive(true);
    }
    // The buttons are blocked: apply the mode's enabling by hand.
    m_selectionView->setEnabled(controls.mode == 1);
    m_levelGroup->setEnabled(controls.mode != 1);
    m_scheme = QString::fromStdString(schemeDescription(controls, isComputed(m_assessment)));
}

bool TForm_ZPS::commitEdits()
{
    // && stops at the first failure: when the selection grid's commit fails, the statistics grid's
    // commit is not tried and the caller gets false.
    return m_selectionDelegate->commitAndCloseEditor() &&
           m_statisticsDelegate->commitAndCloseEditor();
}

// Closes the editor at the current index of each editable grid, discarding what was typed; the
// results grid opens no editors.
void TForm_ZPS::closeEditors()
{
    for (QAbstractItemView *view :
         std::initializer_list<QAbstractItemView *>{m_statisticsView, m_selectionView}) {
        if (QWidget *editor = view->indexWidget(view->currentIndex()))
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

// True only when operation returned without throwing. After a std::exception the error has been
// shown, and false tells callers to skip userChanged and the undo record.
bool TForm_ZPS::perform(const std::function<void()> &operation)
{
    bool done = false;
    guarded([&] {
        operation();
        done = true;
    });
    return done;
}

void TForm_ZPS::copyCurrentGrid(bool all)
{
    QAbstractItemView *view = m_statisticsView;
    // The grid that has focus, or holds the focused widget such as an open editor, is copied; with
    // focus elsewhere the statistics grid is copied.
    for (QAbstractItemView *grid : std::initializer_list<QAbstractItemView *>{
             m_statisticsView, m_selectionView, m_resultsView})
        if (grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()))
            view = grid;
    copyGrid(*view, all);
}

void TForm_ZPS::dataValueEdited()
{
    // The project counts as changed only when the recalculation succeeded.
    if (perform([this] { Recalculate(m_assessment); }))
        emit userChanged();
}

void TForm_ZPS::FormCreate()
{
    m_assessment.nullConversion = NullConversion::Lenient;
}

void TForm_ZPS::FormShow()
{
    m_statisticsView->expandAll();
}

// Mode 0 disables the selection grid and enables the level box, and mode 1 does the reverse;
// neither touches the tables. Any other id, such as -1 with no mode checked, does nothing.
void TForm_ZPS::cxRadioGroup_AUTOPropertiesChange()
{
    switch (m_schemeMode->checkedId()) {
    case 0:
        m_selectionView->setEnabled(false);
        m_levelGroup->setEnabled(true);
        emit userChanged();
        break;
    case 1:
        m_selectionView->setEnabled(true);
        m_levelGroup->setEnabled(false);
        emit userChanged();
        break;
    default:
        break;
    }
}

void TForm_ZPS::推荐装配式比例PropertiesEditValueChanged()
{
    const int level = m_levels->checkedId();
    // The scheme text names the level by its caption; for example, level 1 uses kLevelCaptions[1].
    // An id outside 0 to kLevelCount - 1 leaves the text as it was. ApplyRecommendedLevel runs and
    // userChanged is emitted either way.
    if (level >= 0 && level < kLevelCount)
        m_scheme =
            QStringLiteral("采用推荐配置，推荐装配式比例 %1")
                .arg(QString::fromUtf8(kLevelCaptions[std::size_t(level)].data(),
                                       qsizetype(kLevelCaptions[std::size_t(level)].size())));
    guarded([this, level] { ApplyRecommendedLevel(m_assessment, level); });
    emit userChanged();
}

void TForm_ZPS::cxGrid2TableView1Column3PropertiesChange()
{
    // Any tick or untick makes the scheme manual; SelectionFeedback, connected after this handler,
    // then looks at the result.
    m_scheme = QStringLiteral("手动配置");
    guarded([this] { ApplyEnabledFlags(m_assessment); });
    emit userChanged();
}

void TForm_ZPS::cxGrid2TableView1Column4PropertiesEditValueChanged()
{
    m_scheme = QStringLiteral("手动配置");
    guarded([this] { PropagateSelection(m_assessment); });
    emit userChanged();
}

void TForm_ZPS::cxGrid1BandedTableView1Column4PropertiesEditValueChanged()
{
    // Recalculates with errors shown through guarded, but emits no userChanged, unlike
    // dataValueEdited.
    guarded([this] { Recalculate(m_assessment); });
}

} // namespace tessora
