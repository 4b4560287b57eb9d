#include "uform_zps.h"

#include "bandedheaderview.h"
#include "calculationsheet.h"
#include "celldelegate.h"
#include "formulatips.h"
#include "gridcolumn.h"
#include "gridexport.h"
#include "itemroles.h"
#include "mergedcellstableview.h"
#include "recalculate.h"
#include "resultsmodel.h"
#include "scheme.h"
#include "selectionmodel.h"
#include "startupimages.h"
#include "statisticsmodel.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tessora {
namespace {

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

struct ColumnSpec
{
    const char *name;
    int item;
    int width; // 0: the default width
};

constexpr ColumnSpec kStatisticsColumns[] = {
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

constexpr ColumnSpec kSelectionColumns[] = {
    {"cxGrid2TableView1Column1", SelectionTable::Category, 41},
    {"cxGrid2TableView1Column2", SelectionTable::SubItem, 136},
    {"cxGrid2TableView1Column3", SelectionTable::Enabled, 76},
    {"cxGrid2TableView1Column4", SelectionTable::Ratio, 89},
};

constexpr ColumnSpec kResultsColumns[] = {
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

template <std::size_t N>
void addColumns(const ColumnSpec (&columns)[N], QObject *view, QHeaderView *header)
{
    for (const ColumnSpec &c : columns) {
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
    preloadGroupBoxFrame();
    setObjectName(QStringLiteral("Form_ZPS"));
    setWindowTitle(QStringLiteral("装配式建筑"));
#ifdef Q_OS_WIN
    // A sizeable tool window; it quits the program when closed like a main window.
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_QuitOnClose, true);
#endif
    applyFont();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTitlePanel());
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(createConfigurationPanel());
    body->addWidget(createCentrePanel(), 1);
    layout->addLayout(body, 1);

    // The initial item indices are set before the change handlers are wired,
    // so loading them raises no event.
    connect(m_schemeMode, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            cxRadioGroup_AUTOPropertiesChange();
    });
    connect(m_levels, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            推荐装配式比例PropertiesEditValueChanged();
    });
    connect(m_selectionDelegate, &CellDelegate::checkToggled, this,
            &TForm_ZPS::cxGrid2TableView1Column3PropertiesChange);
    connect(m_selectionDelegate, &CellDelegate::valueCommitted, this,
            [this](const QModelIndex &index) {
                if (static_cast<EditorKind>(index.data(EditorKindRole).toInt()) ==
                    EditorKind::RatioSpin)
                    cxGrid2TableView1Column4PropertiesEditValueChanged();
            });
    m_selectionDelegate->commitPendingEditsFor(m_assessment.selection);
    m_statisticsDelegate->commitPendingEditsFor(m_assessment.statistics);

    m_scheme = QStringLiteral("尚未配置");
    m_printAction = new QAction(QStringLiteral("打印计算书…"), this);
    m_printAction->setObjectName(QStringLiteral("printCalculationSheet"));
    m_printAction->setShortcut(QKeySequence::Print);
    m_printAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_printAction, &QAction::triggered, this, &TForm_ZPS::showPrintPreview);
    addAction(m_printAction);
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             m_statisticsView, m_selectionView, m_resultsView})
        addGridActions(view);

    resize(kClientWidth, kClientHeight);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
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

QWidget *TForm_ZPS::createTitlePanel()
{
    QFrame *title = panel(QStringLiteral("Varnholt"), this);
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

QGroupBox *TForm_ZPS::createRadioGroup(const QString &name, const QString &caption,
                                       const QStringList &items, int columns, QButtonGroup *group)
{
    auto *box = new QGroupBox(caption);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 0, 6, 2);
    grid->setVerticalSpacing(0);
    // Items fill each column from top to bottom.
    const int perColumn = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        group->addButton(button, i);
        grid->addWidget(button, i % perColumn, i / perColumn);
    }
    group->button(0)->setChecked(true);
    return box;
}

QWidget *TForm_ZPS::createConfigurationPanel()
{
    QFrame *configuration = panel(QStringLiteral("方案配置选项"), this);
    configuration->setFixedWidth(kConfigurationWidth);
    auto *layout = new QVBoxLayout(configuration);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    m_schemeMode = new QButtonGroup(this);
    QGroupBox *mode = createRadioGroup(
        QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("装配式方案："),
        {QStringLiteral("采用推荐配置"), QStringLiteral("手动配置")}, 2, m_schemeMode);
    mode->setFixedHeight(kSchemeModeHeight);
    layout->addWidget(mode);

    m_levels = new QButtonGroup(this);
    QStringList captions;
    for (const std::string_view caption : kLevelCaptions)
        captions << QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    m_levelGroup = createRadioGroup(QStringLiteral("推荐装配式比例"),
                                    QStringLiteral("推荐装配式比例："), captions, 3, m_levels);
    m_levelGroup->setFixedHeight(kLevelsHeight);
    layout->addWidget(m_levelGroup);

    setUpSelectionView();
    layout->addWidget(m_selectionView, 1);
    return configuration;
}

QWidget *TForm_ZPS::createCentrePanel()
{
    QFrame *centre = panel(QStringLiteral("cxGroupBox_Center"), this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    setUpStatisticsView();
    layout->addWidget(m_statisticsView, 1);

    auto *results = new QGroupBox(QStringLiteral("计算成果"), centre);
    results->setObjectName(QStringLiteral("计算成果"));
    results->setFixedHeight(kResultsHeight);
    auto *resultsLayout = new QHBoxLayout(results);
    resultsLayout->setContentsMargins(2, 0, 2, 0);
    setUpResultsView();
    resultsLayout->addWidget(m_resultsView);
    resultsLayout->addStretch(1);
    layout->addWidget(results);
    return centre;
}

void TForm_ZPS::setUpStatisticsView()
{
    m_statisticsView = new QTreeView(this);
    m_statisticsView->setObjectName(QStringLiteral("cxGrid1"));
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
    if (scoreWidth > header->sectionSize(StatisticsTable::Score))
        header->resizeSection(StatisticsTable::Score, scoreWidth);
    m_statisticsView->setColumnHidden(StatisticsTable::Category, true);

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
    m_selectionView = new MergedCellsTableView(this);
    m_selectionView->setObjectName(QStringLiteral("cxGrid2"));
    m_selectionModel = new SelectionModel(m_assessment.selection, m_selectionView);
    m_selectionModel->setObjectName(QStringLiteral("cxGrid2TableView1"));
    m_selectionView->setModel(m_selectionModel);
    m_selectionDelegate = new CellDelegate(m_selectionView);
    m_selectionView->setItemDelegate(m_selectionDelegate);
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
    m_selectionView->setEnabled(false);
}

void TForm_ZPS::setUpResultsView()
{
    m_resultsView = new QTableView(this);
    m_resultsView->setObjectName(QStringLiteral("cxGrid3"));
    m_resultsModel = new ResultsModel(m_assessment.results, m_resultsView);
    m_resultsModel->setObjectName(QStringLiteral("cxGrid3TableView1"));
    m_resultsModel->setToolTipSource([this](int row, int item) {
        return resultsTip(m_assessment.results, m_assessment.statistics, row, item);
    });
    m_resultsView->setModel(m_resultsModel);
    m_resultsView->setItemDelegate(new CellDelegate(m_resultsView));
    m_resultsView->horizontalHeader()->hide();
    m_resultsView->verticalHeader()->hide();
    QHeaderView *rows = m_resultsView->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kResultsRowHeight);
    rows->setMaximumSectionSize(kResultsRowHeight);
    rows->setDefaultSectionSize(kResultsRowHeight);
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

void TForm_ZPS::addGridActions(QAbstractItemView *view)
{
    auto *copy = new QAction(QStringLiteral("复制"), view);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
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

void TForm_ZPS::printCalculationSheet(QPrinter &printer) const
{
    CalculationSheet sheet;
    sheet.scheme = m_scheme;
    sheet.rate =
        m_resultsModel->index(ResultsTable::Totals, ResultsTable::Weighted).data().toString();
    sheet.statistics = m_statisticsView;
    sheet.results = m_resultsView;
    sheet.print(printer);
}

void TForm_ZPS::showPrintPreview()
{
    // A value still being typed is committed first, as leaving the cell would,
    // so the sheet shows the figures the window is about to show.
    m_selectionDelegate->commitAndCloseEditor();
    m_statisticsDelegate->commitAndCloseEditor();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromUtf8(CalculationSheet::kTitle));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("打印计算书"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { printCalculationSheet(*p); });
    preview.exec();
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
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
#ifdef Q_OS_WIN
    // A tool window has no taskbar button of its own: ask for one.
    const HWND hwnd = reinterpret_cast<HWND>(winId());
    ShowWindow(hwnd, SW_HIDE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    ShowWindow(hwnd, SW_SHOW);
#endif
}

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
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Tessora"), message,
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("errorMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TForm_ZPS::FormCreate()
{
    m_assessment.nullConversion = NullConversion::Lenient;
}

void TForm_ZPS::FormShow()
{
    m_statisticsView->expandAll();
}

void TForm_ZPS::cxRadioGroup_AUTOPropertiesChange()
{
    switch (m_schemeMode->checkedId()) {
    case 0:
        m_selectionView->setEnabled(false);
        m_levelGroup->setEnabled(true);
        break;
    case 1:
        m_selectionView->setEnabled(true);
        m_levelGroup->setEnabled(false);
        break;
    default:
        break;
    }
}

void TForm_ZPS::推荐装配式比例PropertiesEditValueChanged()
{
    const int level = m_levels->checkedId();
    if (level >= 0 && level < kLevelCount)
        m_scheme =
            QStringLiteral("采用推荐配置，推荐装配式比例 %1")
                .arg(QString::fromUtf8(kLevelCaptions[std::size_t(level)].data(),
                                       qsizetype(kLevelCaptions[std::size_t(level)].size())));
    guarded([this, level] { ApplyRecommendedLevel(m_assessment, level); });
}

void TForm_ZPS::cxGrid2TableView1Column3PropertiesChange()
{
    m_scheme = QStringLiteral("手动配置");
    guarded([this] { ApplyEnabledFlags(m_assessment); });
}

void TForm_ZPS::cxGrid2TableView1Column4PropertiesEditValueChanged()
{
    m_scheme = QStringLiteral("手动配置");
    guarded([this] { PropagateSelection(m_assessment); });
}

void TForm_ZPS::cxGrid1BandedTableView1Column4PropertiesEditValueChanged()
{
    guarded([this] { Recalculate(m_assessment); });
}

} // namespace tessora
