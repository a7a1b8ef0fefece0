/*
 * Lists the CUDA devices in a table and stores the picked one in gCudaDeviceId. Building the
 * dialog is enough to choose a device: the constructor of its QHardwareWidget member fills the
 * model, attaches it to the view and selects the optimal row. Later clicks and the button end in
 * the same OnCudaDeviceChanged. The table's row number doubles as the device ID throughout. The
 * dialog adds the read-me text and saves its check box when it is destroyed.
 */
#include "StartupDialog.h"

#include "ArquivoIni.h"
#include "CStatus.h"
#include "CudaUtilities.h"
#include "PathTracerUi.h"
#include "QLogger.h"
#include "QRenderThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>

QString CudaVersionText(int Version)
{
    return QString::number(Version / 1000) + "." + QString::number(Version % 100);
}

int QCudaDevicesModel::rowCount(const QModelIndex&) const
{
    return Devices.size();
}

int QCudaDevicesModel::columnCount(const QModelIndex&) const
{
    // Has to agree with the cases in data and with the Headers array and its bound in headerData.
    return 6;
}

// Roles other than display get an empty value, which leaves fonts, colours and alignment to the
// view's defaults.
QVariant QCudaDevicesModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || Role != Qt::DisplayRole || Index.row() < 0 || Index.row() >= Devices.size())
        return QVariant();
    const CudaDeviceInfo& d = *Devices[Index.row()];
    switch (Index.column()) {
    case 0: return d.ID;
    case 1: return d.Model;
    case 2: return d.Capability;
    case 3: return d.GlobalMemory;
    case 4: return d.MultiProcessors;
    case 5: return d.ClockSpeed;
    default: return QVariant();
    }
}

QVariant QCudaDevicesModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    static const char* Headers[] = {"ID", "Model", "Capability", "Global Memory", "No. Multi Processors",
                                    "CPU Clock Speed"};
    // The upper bound protects the array access below and must grow with the array.
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section >= 6)
        return QVariant();
    return QString(Headers[Section]);
}

Qt::ItemFlags QCudaDevicesModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(Index) | Qt::ItemIsEditable;
}

bool QCudaDevicesModel::insertRows(int Row, int Count, const QModelIndex& Parent)
{
    beginInsertRows(Parent, Row, Row + Count - 1);
    endInsertRows();
    return true;
}

bool QCudaDevicesModel::removeRows(int Row, int Count, const QModelIndex& Parent)
{
    beginRemoveRows(Parent, Row, Row + Count - 1);
    // Taking an entry closes the gap, so the next one to delete is again at Row: Row 1 and Count 2
    // delete the devices first found at 1 and 2. Rows past the end are skipped.
    for (int i = 0; i < Count; ++i)
        if (Row >= 0 && Row < Devices.size())
            delete Devices.takeAt(Row);
    endRemoveRows();
    return true;
}

// Appends one row per device in the runtime's order, which makes the row equal to the ID. It does
// not clear the list first, so a second call would add the devices again.
void QCudaDevicesModel::EnumerateDevices()
{
    try {
        int count = 0;
        HandleCudaError(cudaGetDeviceCount(&count), "no. Cuda capable devices");
        for (int i = 0; i < count; ++i) {
            cudaDeviceProp p{};
            // Queried before the entry is allocated, so an exception here leaves no orphaned
            // object and no half-filled row.
            HandleCudaError(cudaGetDeviceProperties(&p, i));
            auto* d = new CudaDeviceInfo;
            d->ID = i;
            d->Model = QString::fromLatin1(p.name);
            d->Capability = QString::number(p.major) + "." + QString::number(p.minor);
            // Bytes to units of 2^20 with six significant digits: 8589934592 becomes 8192MB.
            d->GlobalMemory = QString::number(double(p.totalGlobalMem) / 1048576.0, 'g', 6) + "MB";
            d->MultiProcessors = QString::number(p.multiProcessorCount);
            // CUDA reports the clock in kHz, so 1770000 becomes 1.77GHz.
            d->ClockSpeed = QString::number(p.clockRate * 0.000001, 'f', 2) + "GHz";
            // The view has to be told before the list grows. First and last row are equal because
            // one row is added, at the end.
            beginInsertRows(QModelIndex(), Devices.size(), Devices.size());
            Devices.append(d);
            endInsertRows();
        }
    } catch (...) {
        // The error is logged by HandleCudaError; the table keeps the devices read so far.
    }
}

// The order matters at the end: the devices are read, the model is attached, and only then can
// OnOptimalDevice select a row.
QHardwareWidget::QHardwareWidget(QWidget* pParent) : QGroupBox(pParent)
{
    setTitle("Hardware Selection");
    setStatusTip("Hardware Selection");
    setToolTip("Hardware Selection");
    setLayout(&GridLayout);
    GridLayout.setColumnMinimumWidth(0, 75);

    // Starting at 0 makes a version the runtime does not supply read as 0.0.
    int driver = 0, runtime = 0;
    cudaDriverGetVersion(&driver);
    cudaRuntimeGetVersion(&runtime);
    const QString d = CudaVersionText(driver), r = CudaVersionText(runtime);
    emit gStatus.StatisticChanged("Graphics Card", "CUDA Driver Version", d, "", "");
    emit gStatus.StatisticChanged("Graphics Card", "CUDA Runtime Version", r, "", "");
    GridLayout.addWidget(new QLabel("CUDA Driver Version: " + d + ", CUDA Runtime Version: " + r, this), 0, 0, 1, 2);
    GridLayout.addWidget(&DevicesView, 1, 0, 1, 2);

    CudaDevices.EnumerateDevices();
    DevicesView.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DevicesView.horizontalHeader()->setStretchLastSection(true);
    DevicesView.horizontalHeader()->setDefaultSectionSize(1);
    DevicesView.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    DevicesView.horizontalHeader()->setHighlightSections(false);
    DevicesView.verticalHeader()->hide();
    DevicesView.verticalHeader()->setDefaultSectionSize(20);
    DevicesView.setSelectionMode(QAbstractItemView::SingleSelection);
    DevicesView.setSelectionBehavior(QAbstractItemView::SelectRows);
    DevicesView.setFixedHeight(75);
    DevicesView.setModel(&CudaDevices);

    OptimalDevice.setText("Optimal Device");
    OptimalDevice.setToolTip("Optimal Device");
    OptimalDevice.setStatusTip("Choose the most optimal device for rendering");
    OptimalDevice.setFixedWidth(90);
    // With a single device, or none, there is nothing to choose between. The row count is already
    // final here, as the devices were read above.
    OptimalDevice.setVisible(CudaDevices.rowCount() > 1);
    GridLayout.addWidget(&OptimalDevice, 2, 0);

    connect(&OptimalDevice, &QPushButton::clicked, this, &QHardwareWidget::OnOptimalDevice);
    connect(&DevicesView, &QTableView::clicked, this, &QHardwareWidget::OnSelection);
    OnOptimalDevice();
}

// Selects the row whose number is the device ID found. If the search throws, row 0 is taken.
void QHardwareWidget::OnOptimalDevice()
{
    int optimal = 0;
    try {
        optimal = GetOptimalCudaDevice();
    } catch (...) {
    }
    DevicesView.selectRow(optimal);
    DevicesView.setFocus();
    // Called directly because selecting a row from code does not emit the view's clicked signal.
    OnCudaDeviceChanged();
}

void QHardwareWidget::OnSelection(const QModelIndex&)
{
    OnCudaDeviceChanged();
}

void QHardwareWidget::OnCudaDeviceChanged()
{
    // Without a current row this is -1, which matches no device: gCudaDeviceId then keeps its
    // value and nothing is logged.
    const int row = DevicesView.currentIndex().row();
    for (CudaDeviceInfo* d : CudaDevices.Devices)
        if (d->ID == row) {
            gCudaDeviceId = d->ID;
            Log("Cuda device changed to " + d->Model, "graphic-card");
            return;
        }
}

// The hardware widget is a member and is built before this body runs, so a device has already been
// chosen by now.
QStartupDialog::QStartupDialog(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle("Welcome");
    setWindowIcon(GetIcon("star"));
    setLayout(&MainLayout);
    MainLayout.addWidget(&HardwareWidget, 2, 0, 1, 2);
    MainLayout.addWidget(&NotesGroup, 3, 0, 1, 2);
    MainLayout.addWidget(&ShowAtStartup, 4, 0);
    MainLayout.addWidget(&ButtonBox, 4, 1);

    NotesGroup.setTitle("Special Notes");
    NotesGroup.setToolTip("Special Notes");
    NotesGroup.setStatusTip("Special Notes");
    NotesGroup.setLayout(&m_NotesLayout);
    m_NotesLayout.addWidget(&ReadMe, 0, 0);
    ReadMe.setReadOnly(true);

    ButtonBox.setStandardButtons(QDialogButtonBox::Ok);
    connect(&ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    ShowAtStartup.setText(tr("Show this dialog at start up"));
    ShowAtStartup.setChecked(true);

    // Looked up beside the executable, not in the working directory. If it cannot be opened, the
    // text box stays empty and the dialog still works.
    QFile readMe(QCoreApplication::applicationDirPath() + "/Readme.txt");
    if (readMe.open(QIODevice::ReadOnly | QIODevice::Text))
        ReadMe.setPlainText(QString::fromUtf8(readMe.readAll()));
    else
        Log("Unable to open " + readMe.fileName(), 2);
}

// Saving here rather than in accept stores the choice however the dialog was closed. The members
// still exist while the body runs, so the check box can be read. A failed write is only logged, as
// a destructor has no caller to report to.
QStartupDialog::~QStartupDialog()
{
    const bool show = ShowAtStartup.isChecked();
    QString problem;
    if (!gravarIni(arquivoConfiguracaoUsuario(), [&](QSettings& settings) { settings.setValue("startup/dialog/show", show); },
                   &problem))
        Log(problem, 2);
}
