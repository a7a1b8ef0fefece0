// The path-tracer window: the render view in the middle, the appearance, lighting and
// camera docks on the right (log and statistics behind them in the advanced mode), a File
// and a View menu, two toolbars and a recent-files list. It starts and stops the render
// thread, saves the current picture into the study's folder and re-aims the film.
//
// The main window hands a volume over with AbrirRealistic (below).
#pragma once

#include "CVtkWidget.h"
#include "PathTracerDocks.h"
#include "QLogWidget.h"
#include "QStatisticsWidget.h"

#include <QLabel>
#include <QMainWindow>

class vtkImageData;

class CMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int MaxRecentFiles = 9;

    explicit CMainWindow(QWidget* pParent = nullptr);
    ~CMainWindow() override;

    QString NomeArq;
    QMenu* FileMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    CVtkWidget VtkWidget;
    QLogDockWidget LogDock;
    QLightingDockWidget LightingDock;
    QAppearanceDockWidget AppearanceDock;
    QStatisticsDockWidget StatisticsDock;
    QCameraDockWidget CameraDock;
    QLabel StatusLabel;
    QAction* RecentFileActions[MaxRecentFiles] = {};
    QAction* SaveImageAction = nullptr;

public slots:
    void Open();
    void Open(QString FilePath);
    void OpenRecentFile();
    void Close();
    void Exit();
    void OnStartupDialog();
    void OnRenderBegin();
    void OnRenderEnd();
    void OnSaveImage();
    void setData(vtkImageData* data);
    void SetNomeArq(const QString& FileName);
    void atualizarCams();
    void InicarCams();
    void Posicionar();
    void Expandir();
    // Frames the whole volume, centred, seen from the side the main 3-D view shows (from
    // the front without a study). Done when a render begins and on the first activation.
    void FrameVolume();
    // The render thread renders only while the window is shown and not minimised.
    void UpdateRenderVisibility();

public:
    // Whether the first activation's framing has run (it runs a moment after the window
    // first becomes active).
    bool FirstActivationFramed() const { return CamerasFramed; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent* bar) override;

private:
    void CreateMenus();
    void SetCurrentFile(const QString& Path);
    void UpdateRecentFileActions();
    bool CamerasStarted = false;
    bool CamerasFramed = false;
    bool DocksNarrowHidden = false;
};

// The one path-tracer window, null until it is first built.
extern CMainWindow* gMainWindow;

// Hand-over from the main window: builds the path-tracer window once (child of Parent),
// shows it, names the study's volume file (<ProjectFolder>/Volume.dvux) and restarts the
// render on Volume. Returns the window.
CMainWindow* AbrirRealistic(QWidget* Parent, vtkImageData* Volume, const QString& ProjectFolder);
