// The path-tracer window's start screen: the rendering devices of the machine in a table
// (the one picked drives the next render thread) and the program's read-me text.
#pragma once

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

// One table row. The texts are formatted once by EnumerateDevices, units included, so they suit
// display but not sorting by number or arithmetic.
struct CudaDeviceInfo
{
    // The CUDA device index, equal to the row in the table; QHardwareWidget compares the two.
    int ID = 0;
    QString Model;
    QString Capability;
    QString GlobalMemory;
    QString MultiProcessors;
    QString ClockSpeed;
};

// Owns the device entries: removeRows and the destructor delete them.
class QCudaDevicesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QCudaDevicesModel(QObject* pParent = nullptr) : QAbstractTableModel(pParent) {}
    ~QCudaDevicesModel() override { qDeleteAll(Devices); }
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool insertRows(int Row, int Count, const QModelIndex& Parent = QModelIndex()) override;
    bool removeRows(int Row, int Count, const QModelIndex& Parent = QModelIndex()) override;
    // Fills the table from the device runtime; a failing query leaves what was read.
    void EnumerateDevices();

    // Public, and read directly by QHardwareWidget. Changing it from outside without the begin and
    // end calls for rows would leave an attached view out of step.
    QList<CudaDeviceInfo*> Devices;
};

// "9020" -> "9.20", "10010" -> "10.10", "9000" -> "9.0".
QString CudaVersionText(int Version);

// Constructing one queries the CUDA runtime and sets gCudaDeviceId, even if the widget is never
// shown.
class QHardwareWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit QHardwareWidget(QWidget* pParent = nullptr);
    QGridLayout GridLayout;
    // Declared before DevicesView and therefore destroyed after it, so the view does not outlive
    // its model.
    QCudaDevicesModel CudaDevices;
    QTableView DevicesView;
    QPushButton OptimalDevice;

private slots:
    void OnOptimalDevice();
    void OnSelection(const QModelIndex& ModelIndex);
    void OnCudaDeviceChanged();
};

class QStartupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QStartupDialog(QWidget* pParent = nullptr);
    ~QStartupDialog() override;
    QSize sizeHint() const override { return QSize(600, 300); }

    QGridLayout MainLayout;
    // A member, not a heap child: it is destroyed before the QDialog base and by then has left the
    // base's child list, so Qt does not delete it again.
    QHardwareWidget HardwareWidget;
    QGroupBox NotesGroup;
    QTextEdit ReadMe;
    QDialogButtonBox ButtonBox;
    QCheckBox ShowAtStartup;

signals:
    void LoadDemo(const QString& FileName);

private:
    QGridLayout m_NotesLayout;
};
